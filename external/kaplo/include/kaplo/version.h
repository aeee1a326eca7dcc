// The object broker's version check: whether the installed broker suits the range of broker
// versions a caller wants.
#ifndef KAPLO_VERSION_H_
#define KAPLO_VERSION_H_

#include "kaplo/export.h"
#include "qel/types.h"
#include "qel/version.h"

namespace nKAPLO100 {

// Checks the wanted range [oldest, newest] against the installed broker's range by
// qelVersionRangeFit. Does nothing when `status` is negative on entry; a negative result is
// stored in `status`, a fit leaves it as it was. `componentName` names the caller, or is null; the
// broker keeps no record of it.
KAPLO_EXPORT void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                                 const char* componentName);

}  // namespace nKAPLO100

#endif  // KAPLO_VERSION_H_
