// Names and one-line texts for status codes: every code the component raises (statusCodes.h)
// and every code of the outside libraries that reaches a client through it (the object broker's
// kaplo/status_codes.h, the platform layer's qel/memory.h and qel/version.h, the status library's
// halvek/status.h).
#ifndef ZUDIROD_STATUSCODETEXT_H_
#define ZUDIROD_STATUSCODETEXT_H_

#include "qel/types.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

struct _tStatusCodeText {
  const char* name;  // the constant's name, such as "kStatusContainerFailure"
  const char* text;  // one line of plain ASCII, without a final full stop
};

// The name and text of `code`. A code that two libraries share (the version checks' codes of the
// component and of the platform layer) has the component's name. 0 gives "success", a code
// that nothing raises "unknown error" or "unknown warning", each with a text that says so. The
// texts are static: they never change and are never freed. Nothing is allocated.
ZUDIROD_EXPORT _tStatusCodeText getStatusCodeText(i32 code);

}  // namespace nVELDRA100

#endif  // ZUDIROD_STATUSCODETEXT_H_
