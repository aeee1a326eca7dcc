/*
 * Checks wanted version ranges against one process-wide installed range, which tests can replace
 * and later restore when ZUDIROD_TEST_CONTROL is defined.
 */
#include "halvek/version.h"

#include "external/halvek/src/entry_counts.h"
#include "halvek/testing_version.h"

namespace {

// 1.4.0f0, serving clients back to 1.0.0a0.
tInstalledVersionRange gInstalled(0x0140C000, 0x01004000);

}  // namespace

namespace nHALVEK100 {

void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                    const char* /*componentName*/) {
  const tEntry counted;
  if (status < 0) return;
  const i32 result = gInstalled.fit(newest, oldest);
  // A result of zero or more is dropped, so a positive `status` of 3 is still 3 afterwards.
  if (result < 0) status = result;
}

}  // namespace nHALVEK100

#if defined(ZUDIROD_TEST_CONTROL)

void halvekTestSetVersion(tSSVersion current, tSSVersion oldestCompatible) {
  gInstalled.replace(current, oldestCompatible);
}

void halvekTestRestoreVersion() { gInstalled.restore(); }

#endif  // ZUDIROD_TEST_CONTROL
