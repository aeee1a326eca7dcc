// Conversions shared by the descriptions and the driver components.
#ifndef ZUDIROD__UTILITIES_H_
#define ZUDIROD__UTILITIES_H_

#include "halvek/status.h"
#include "tString.h"
#include "zudirodExport.h"

namespace nVELDRA100 {

// Replaces `target` with one 16-bit unit per byte of `source`, in order. Bytes are widened as
// unsigned values (0x80 becomes 0x0080); no code page is applied. A failure flag set on `source`,
// or storage `target` cannot get, is recorded as -50352 in `status`.
ZUDIROD_EXPORT void convertNarrowToWideString(const tNarrowString& source, tWideString& target,
                                              nHALVEK100::tStatus2& status);

}  // namespace nVELDRA100

#endif  // ZUDIROD__UTILITIES_H_
