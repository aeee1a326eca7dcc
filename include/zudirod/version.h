// The component's version identity, the check of a wanted version range against it, and the
// checks of its dependencies' versions made at load.
//
// Versions are the platform layer's packed tSSVersion values, ordered as whole unsigned numbers.
// The installed range runs from the oldest compatible version 0x01004C00 ("1.0.0a3072") to the
// current version, the build's ZUDIROD_VERSION_PACKED (zudirodVersion.h), both ends included. A
// failed check is traced through the status library's check sequence, naming the component
// "zudirod" and the source file "version".
#ifndef ZUDIROD_VERSION_H_
#define ZUDIROD_VERSION_H_

#include "qel/types.h"
#include "qel/version.h"
#include "zudirod/zudirodExport.h"
#include "zudirod/zudirodVersion.h"

namespace nVELDRA100 {

constexpr u32 kCurrentVersion = ZUDIROD_VERSION_PACKED;
constexpr u32 kOldestCompatibleVersion = 0x01004C00;  // 1.0.0a3072

// The current version and the oldest version whose clients the component still serves.
// `status` is neither read nor written.
ZUDIROD_EXPORT tSSVersion getCurrentVersion(i32& status);
ZUDIROD_EXPORT tSSVersion getOldestCompatibleVersion(i32& status);

// Checks the range [oldest, newest] of component versions a caller wants. Does nothing when
// `status` is negative on entry. Otherwise the result is, tested in this order:
// kStatusVersionRangeReversed when newest is below oldest, kStatusVersionTooOld when newest is
// below the oldest compatible version, kStatusVersionTooNew when oldest is above the current
// version, else 0 (the ranges overlap). A negative result is stored in `status` and traced, naming
// `componentName` when it is not null; a fit leaves `status` as it came in.
ZUDIROD_EXPORT void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                                   const char* componentName);

// Checks the versions of the platform layer, the object broker and the status library against
// the ranges the component wants, in that order, and traces each misfit. Nothing else comes of a
// misfit: the caller goes on. The module runs it at load; a client may run it again to have the
// misfits of the libraries it runs with traced once more.
ZUDIROD_EXPORT void checkDependencyVersions();

}  // namespace nVELDRA100

#endif  // ZUDIROD_VERSION_H_
