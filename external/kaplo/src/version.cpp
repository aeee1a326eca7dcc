#include "kaplo/version.h"

#include "kaplo/testing_version.h"

namespace {

constexpr u32 kCurrentVersion = 0x0140C000;           // 1.4.0f0
constexpr u32 kOldestCompatibleVersion = 0x0100C000;  // 1.0.0f0

// The installed range; tests may replace it. Constant-initialised, so it is ready for modules
// that check it while they load.
struct tInstalledRange {
  u32 current;
  u32 oldestCompatible;
};

tInstalledRange gInstalled = {kCurrentVersion, kOldestCompatibleVersion};

}  // namespace

namespace nKAPLO100 {

void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                    const char* /*componentName*/) {
  if (status < 0) return;
  const i32 result = qelVersionRangeFit(newest, oldest, tSSVersion(gInstalled.oldestCompatible),
                                        tSSVersion(gInstalled.current));
  if (result < 0) status = result;
}

}  // namespace nKAPLO100

void kaploTestSetVersion(tSSVersion current, tSSVersion oldestCompatible) {
  gInstalled = {current.getPacked(), oldestCompatible.getPacked()};
}

void kaploTestRestoreVersion() { gInstalled = {kCurrentVersion, kOldestCompatibleVersion}; }
