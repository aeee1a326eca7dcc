#include "zudirod/version.h"

#include "halvek/check.h"
#include "halvek/trace.h"
#include "halvek/version.h"
#include "kaplo/status_codes.h"
#include "kaplo/version.h"
#include "source/report.h"

namespace nVELDRA100 {

namespace {

constexpr const char* kSourceFile = "version";
constexpr const char* kSeverity = "warning";
constexpr u32 kCheckVersion = 0;
constexpr u32 kTraceLevel = 105;
constexpr nHALVEK100::tTraceType kTraceType = 0;

// The ranges the component wants of its dependencies.
constexpr u32 kWantedQelOldest = 0x01628007;
constexpr u32 kWantedQelNewest = 0x01B1C000;
constexpr u32 kWantedKaploOldest = 0x0100C001;
constexpr u32 kWantedKaploNewest = 0x0150C000;
constexpr u32 kWantedHalvekOldest = 0x01014000;
constexpr u32 kWantedHalvekNewest = 0x0150C000;

// The text form of a version, held for one trace line.
class tVersionText {
 public:
  explicit tVersionText(tSSVersion version) { version.toString(text_); }
  const char* c_str() const { return text_; }

 private:
  char text_[kSSVersionTextSize];
};

// Runs the status library's check sequence for a failed check at `line` and, if the library
// acts on it, writes one trace line of `format` with the values.
template <class... tValues>
void reportFailedCheck(u32 line, const char* checkText, const char* format, tValues... values) {
  if (!nHALVEK100::evalCheck(kSeverity, kComponentName, kCheckVersion, line, kSourceFile)) return;
  nHALVEK100::notificationAction(kSeverity, kComponentName, kCheckVersion, line, kSourceFile,
                                 checkText);
  nHALVEK100::continuationAction(kSeverity, kComponentName, kCheckVersion, line, kSourceFile);
  nHALVEK100::tTrace& trace = nHALVEK100::tTrace::getInstance(nullptr);
  trace.putPrefix(kComponentName, kCheckVersion, line, kSourceFile, kTraceLevel, kTraceType);
  trace.putf(format, values...);
  trace.endl();
}

constexpr const char* kDependencyCheckText = "CHECK(qelStatusIsNonfatal(versionCheckStatus))";

// A library's own version comparison: it merges its verdict on the range into `status`.
typedef void (*tLibraryVersionCheck)(const tSSVersion& newest, const tSSVersion& oldest,
                                     i32& status, const char* componentName);

// Asks the broker or the status library whether it serves the range wanted, and reports a
// refusal at `line`. Their message names only the library and the status: unlike the platform
// layer's, their check is told the component's name and reports the ranges itself.
void checkLibraryDependency(tLibraryVersionCheck check, const char* library, u32 wantedNewest,
                            u32 wantedOldest, u32 line) {
  i32 versionCheckStatus = 0;
  check(tSSVersion(wantedNewest), tSSVersion(wantedOldest), versionCheckStatus, kComponentName);
  if (versionCheckStatus >= 0) return;
  reportFailedCheck(line, kDependencyCheckText,
                    "version check against dependency '%s' failed with status = %d", library,
                    versionCheckStatus);
}

}  // namespace

tSSVersion getCurrentVersion(i32&) { return tSSVersion(kCurrentVersion); }

tSSVersion getOldestCompatibleVersion(i32&) { return tSSVersion(kOldestCompatibleVersion); }

void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status,
                    const char* componentName) {
  if (status < 0) return;
  i32 result = 0;
  if (newest.getPacked() < oldest.getPacked()) {
    result = kStatusVersionRangeReversed;
  } else if (newest.getPacked() < kOldestCompatibleVersion) {
    result = kStatusVersionTooOld;
  } else if (oldest.getPacked() > kCurrentVersion) {
    result = kStatusVersionTooNew;
  }
  nKAPLO100::mergeStatus(status, result);
  if (result >= 0) return;

  const tVersionText newestText(newest);
  const tVersionText oldestText(oldest);
  const tVersionText currentText{tSSVersion(kCurrentVersion)};
  const tVersionText oldestCompatibleText{tSSVersion(kOldestCompatibleVersion)};
  constexpr const char* kCheckText = "CHECK(qelStatusIsNonfatal(status))";
  if (componentName == nullptr) {
    reportFailedCheck(__LINE__, kCheckText,
                      "version check failed with status = %d. The calling component desires the "
                      "range %s - %s however the installed range is %s - %s",
                      status, oldestText.c_str(), newestText.c_str(), oldestCompatibleText.c_str(),
                      currentText.c_str());
  } else {
    reportFailedCheck(__LINE__, kCheckText,
                      "version check failed with status = %d. Component '%s' desires the range "
                      "%s - %s however the installed range is %s - %s",
                      status, componentName, oldestText.c_str(), newestText.c_str(),
                      oldestCompatibleText.c_str(), currentText.c_str());
  }
}

void checkDependencyVersions() {
  i32 versionCheckStatus = 0;

  nKAPLO100::mergeStatus(versionCheckStatus, qelCompareVersion(tSSVersion(kWantedQelNewest),
                                                               tSSVersion(kWantedQelOldest)));
  if (versionCheckStatus < 0) {
    const tVersionText wantedOldest{tSSVersion(kWantedQelOldest)};
    const tVersionText wantedNewest{tSSVersion(kWantedQelNewest)};
    const tVersionText installedOldest(qelGetOldestCompatibleVersion());
    const tVersionText installedCurrent(qelGetCurrentVersion());
    reportFailedCheck(__LINE__, kDependencyCheckText,
                      "version check against dependency 'QEL' failed with status = %d. This "
                      "component desires the range %s - %s however the installed QEL supports "
                      "the range %s - %s",
                      versionCheckStatus, wantedOldest.c_str(), wantedNewest.c_str(),
                      installedOldest.c_str(), installedCurrent.c_str());
  }

  checkLibraryDependency(&nKAPLO100::compareVersion, "kaplo", kWantedKaploNewest,
                         kWantedKaploOldest, __LINE__);
  checkLibraryDependency(&nHALVEK100::compareVersion, "halvek", kWantedHalvekNewest,
                         kWantedHalvekOldest, __LINE__);
}

}  // namespace nVELDRA100
