/*
 * Holds one installed version range for the whole program, answers version queries from it and
 * prints packed versions as text. Comparing is left to the range itself; test control can replace
 * the range and restore it.
 */
#include "qel/version.h"

#include <cstdio>

#include "external/qel/src/entry_counts.h"
#include "qel/testing_lifecycle.h"

namespace {

// 1.8.0f0, serving clients back to 1.6.0f0.
tInstalledVersionRange gInstalled(0x0180C000, 0x0160C000);

// Indexed by bits 14 and 15 of a packed version, so four entries cover every value.
constexpr char kPhaseLetters[4] = {'d', 'a', 'b', 'f'};

}  // namespace

void tSSVersion::toString(char (&buffer)[kSSVersionTextSize]) const {
  const nQelInternal::tEntry counted;
  // From the top: 8, 4 and 4 bits of numbers, 2 of phase, 14 of final number, so 0x01234005 prints
  // as 1.2.3a5.
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u%c%u", static_cast<unsigned>(packed_ >> 24),
                static_cast<unsigned>((packed_ >> 20) & 0xF),
                static_cast<unsigned>((packed_ >> 16) & 0xF), kPhaseLetters[(packed_ >> 14) & 0x3],
                static_cast<unsigned>(packed_ & 0x3FFF));
}

tSSVersion qelGetCurrentVersion() {
  const nQelInternal::tEntry counted;
  return gInstalled.current();
}

tSSVersion qelGetOldestCompatibleVersion() {
  const nQelInternal::tEntry counted;
  return gInstalled.oldestCompatible();
}

i32 qelCompareVersion(tSSVersion newest, tSSVersion oldest) {
  const nQelInternal::tEntry counted;
  return gInstalled.fit(newest, oldest);
}

#if defined(ZUDIROD_TEST_CONTROL)

void qelTestSetVersion(tSSVersion current, tSSVersion oldestCompatible) {
  gInstalled.replace(current, oldestCompatible);
}

void qelTestRestoreVersion() { gInstalled.restore(); }

#endif  // ZUDIROD_TEST_CONTROL
