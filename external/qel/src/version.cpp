#include "qel/version.h"

#include <cstdio>

#include "qel/testing_lifecycle.h"

namespace {

constexpr u32 kCurrentVersion = 0x0180C000;           // 1.8.0f0
constexpr u32 kOldestCompatibleVersion = 0x0160C000;  // 1.6.0f0

// The installed range; tests may replace it. Constant-initialised, so it is ready for modules
// that check it while they load.
struct tInstalledRange {
  u32 current;
  u32 oldestCompatible;
};

tInstalledRange gInstalled = {kCurrentVersion, kOldestCompatibleVersion};

constexpr char kPhaseLetters[4] = {'d', 'a', 'b', 'f'};

}  // namespace

void tSSVersion::toString(char (&buffer)[kSSVersionTextSize]) const {
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u%c%u", static_cast<unsigned>(packed_ >> 24),
                static_cast<unsigned>((packed_ >> 20) & 0xF),
                static_cast<unsigned>((packed_ >> 16) & 0xF), kPhaseLetters[(packed_ >> 14) & 0x3],
                static_cast<unsigned>(packed_ & 0x3FFF));
}

tSSVersion qelGetCurrentVersion() { return tSSVersion(gInstalled.current); }

tSSVersion qelGetOldestCompatibleVersion() { return tSSVersion(gInstalled.oldestCompatible); }

i32 qelCompareVersion(tSSVersion newest, tSSVersion oldest) {
  return qelVersionRangeFit(newest, oldest, qelGetOldestCompatibleVersion(),
                            qelGetCurrentVersion());
}

void qelTestSetVersion(tSSVersion current, tSSVersion oldestCompatible) {
  gInstalled = {current.getPacked(), oldestCompatible.getPacked()};
}

void qelTestRestoreVersion() { gInstalled = {kCurrentVersion, kOldestCompatibleVersion}; }
