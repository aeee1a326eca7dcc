#include "halvek/version.h"

#include "halvek/testing_version.h"

namespace {

constexpr u32 kCurrentVersion = 0x0140C000;           // 1.4.0f0
constexpr u32 kOldestCompatibleVersion = 0x01004000;  // 1.0.0a0

// The installed range; tests may replace it. Constant-initialised, so it is ready for modules
// that check it while they load.
struct tInstalledRange {
  u32 current;
  u32 oldestCompatible;
};

tInstalledRange gInstalled = {kCurrentVersion, kOldestCompatibleVersion};

}  // namespace

namespace nHALVEK100 {

void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                    const char* /*componentName*/) {
  if (status < 0) return;
  const i32 result = qelVersionRangeFit(newest, oldest, tSSVersion(gInstalled.oldestCompatible),
                                        tSSVersion(gInstalled.current));
  if (result < 0) status = result;
}

}  // namespace nHALVEK100

void halvekTestSetVersion(tSSVersion current, tSSVersion oldestCompatible) {
  gInstalled = {current.getPacked(), oldestCompatible.getPacked()};
}

void halvekTestRestoreVersion() { gInstalled = {kCurrentVersion, kOldestCompatibleVersion}; }
