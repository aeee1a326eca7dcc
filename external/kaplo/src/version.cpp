/*
 * Checks a client's wanted version range against one installed range, which test-control builds
 * can replace and restore.
 */
#include "kaplo/version.h"

#include "external/kaplo/src/entry_counts.h"
#include "kaplo/testing_version.h"

namespace {

// 1.4.0f0, serving clients back to 1.0.0f0.
tInstalledVersionRange gInstalled(0x0140C000, 0x0100C000);

}  // namespace

namespace nKAPLO100 {

void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                    const char* /*componentName*/) {
  const tEntry counted;
  if (status < 0) return;
  // Wanting only 0x0150C000 gives kQelStatusVersionTooNew, as it lies above 0x0140C000.
  const i32 result = gInstalled.fit(newest, oldest);
  // A fitting range leaves the caller's status untouched, even a positive one.
  if (result < 0) status = result;
}

}  // namespace nKAPLO100

#if defined(ZUDIROD_TEST_CONTROL)

void kaploTestSetVersion(tSSVersion current, tSSVersion oldestCompatible) {
  gInstalled.replace(current, oldestCompatible);
}

void kaploTestRestoreVersion() { gInstalled.restore(); }

#endif  // ZUDIROD_TEST_CONTROL
