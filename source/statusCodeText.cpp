/*
 * Finds a code's text by searching kStatusCodeTable; a code not listed is answered by its sign:
 * zero success, negative unknown error, positive unknown warning.
 */
#include "zudirod/statusCodeText.h"

#include "source/statusCodeTable.h"

namespace nVELDRA100 {

_tStatusCodeText getStatusCodeText(i32 code) {
  for (const _tStatusCodeEntry& entry : kStatusCodeTable) {
    if (entry.code == code) return entry.text;
  }
  if (code == 0) return {"success", "no error and no warning"};
  constexpr const char* kUnknown = "a code that neither zudirod nor the libraries it uses raise";
  return {code < 0 ? "unknown error" : "unknown warning", kUnknown};
}

}  // namespace nVELDRA100
