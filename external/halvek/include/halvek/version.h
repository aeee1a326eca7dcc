// The status library's version check: whether the installed library suits the range of its
// versions a caller wants.
#ifndef HALVEK_VERSION_H_
#define HALVEK_VERSION_H_

#include "halvek/export.h"
#include "qel/types.h"
#include "qel/version.h"

namespace nHALVEK100 {

// Checks the wanted range [oldest, newest] against the installed library's range by
// qelVersionRangeFit. Does nothing when `status` is negative on entry; a negative result is
// stored in `status`, a fit leaves it as it was. `componentName` names the caller, or is null; the
// library keeps no record of it.
HALVEK_EXPORT void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                                  const char* componentName);

}  // namespace nHALVEK100

#endif  // HALVEK_VERSION_H_
