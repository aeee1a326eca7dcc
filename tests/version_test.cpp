// Version identity: the packed versions' text form, the component's versions, the range check
// with its decision order and its trace, and the dependency checks run at load.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/testing_trace.h"
#include "halvek/testing_version.h"
#include "kaplo/testing.h"
#include "kaplo/testing_version.h"
#include "objects/codegen/veldra/ssMain.h"
#include "qel/testing_lifecycle.h"
#include "qel/version.h"
#include "tests/support/tracedChecks.h"
#include "zudirod/version.h"
#include "zudirod/zudirodVersion.h"

namespace {

using nVELDRA100::compareVersion;
using zudirodTest::tracedChecks;
using zudirodTest::tTracedCheck;

// The project's version as the build wrote it down, packed and as text.
constexpr u32 kCurrent = ZUDIROD_VERSION_PACKED;
const std::string kCurrentText = ZUDIROD_VERSION_TEXT;

std::string text(u32 packed) {
  char buffer[kSSVersionTextSize];
  tSSVersion(packed).toString(buffer);
  return buffer;
}

TEST(SSVersionTest, TextFormShowsFieldsPhaseAndBuild) {
  EXPECT_EQ(text(0x0230C000), "2.3.0f0");
  EXPECT_EQ(text(0x01004C00), "1.0.0a3072");
  EXPECT_EQ(text(0x01628007), "1.6.2b7");
  EXPECT_EQ(text(0x01B1C000), "1.11.1f0");
  EXPECT_EQ(text(0x00000000), "0.0.0d0");
  EXPECT_EQ(text(0xFFFFFFFF), "255.15.15f16383");  // the longest form fills the 16 bytes
}

// Captures the status library's calls and restores every library's version afterwards.
class VersionTest : public ::testing::Test {
 protected:
  void SetUp() override { halvekTestCaptureTrace(true); }
  void TearDown() override {
    halvekTestCaptureTrace(false);
    halvekTestSetEvalCheckAnswer(true);
    qelTestRestoreVersion();
    kaploTestRestoreVersion();
    halvekTestRestoreVersion();
  }
};

// Phase 0 runs the dependency checks every time; the phase 1 after it undoes its count.
std::vector<tTracedCheck> checksOfOnePhase0() {
  halvekTestCaptureTrace(true);
  EXPECT_EQ(ssMain(0), 0);
  std::vector<tTracedCheck> checks = tracedChecks();
  EXPECT_EQ(ssMain(1), 0);
  return checks;
}

// The five places that report a failed check: the range check without and with a component
// name, then the dependencies QEL, kaplo, halvek. Each is provoked once and its line read from
// its report, so that the tests hold each report to its own place whatever the source's layout.
enum tReport { kRangeUnnamed, kRangeNamed, kQel, kKaplo, kHalvek, kReports };

u32 lineOfOnlyCheck() {
  const std::vector<tTracedCheck> checks = tracedChecks();
  EXPECT_EQ(checks.size(), 1u);
  return checks.empty() ? 0 : checks[0].line;
}

std::vector<u32> reportingLines() {
  std::vector<u32> lines;
  halvekTestCaptureTrace(true);
  i32 status = 0;
  compareVersion(tSSVersion(0x01004C00), tSSVersion(kCurrent), status, nullptr);
  lines.push_back(lineOfOnlyCheck());
  halvekTestCaptureTrace(true);
  status = 0;
  compareVersion(tSSVersion(0x01004C00), tSSVersion(kCurrent), status, "client");
  lines.push_back(lineOfOnlyCheck());
  qelTestSetVersion(tSSVersion(0x0150C000), tSSVersion(0x01000000));
  kaploTestSetVersion(tSSVersion(0x0200C000), tSSVersion(0x01A00000));
  halvekTestSetVersion(tSSVersion(0x01010000), tSSVersion(0x01000000));
  for (const tTracedCheck& check : checksOfOnePhase0()) lines.push_back(check.line);
  qelTestRestoreVersion();
  kaploTestRestoreVersion();
  halvekTestRestoreVersion();
  halvekTestCaptureTrace(true);
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kReports));
  lines.resize(kReports);
  return lines;
}

TEST_F(VersionTest, OwnVersionsIgnoreStatus) {
  for (i32 status : {0, 7, -50000}) {
    i32 before = status;
    EXPECT_EQ(nVELDRA100::getCurrentVersion(status).getPacked(), kCurrent);
    // The build wrote the text from the project's numbers on its own; the packing must agree.
    EXPECT_EQ(text(nVELDRA100::getCurrentVersion(status).getPacked()), kCurrentText);
    EXPECT_EQ(nVELDRA100::getOldestCompatibleVersion(status).getPacked(), 0x01004C00u);
    EXPECT_EQ(status, before);
  }
}

struct tRangeCase {
  u32 newest;
  u32 oldest;
  i32 statusIn;
  i32 statusOut;
};

// The installed range is 0x01004C00 ("1.0.0a3072") to the current version.
const tRangeCase kRangeCases[] = {
    {kCurrent, 0x01004C00, 0, 0},             // exactly the installed range
    {kCurrent, 0x01004C00, 42, 42},           // a fit leaves a warning
    {0x01004C00, 0x01000000, 0, 0},           // touches the oldest compatible end
    {0x7F000000, kCurrent, 0, 0},             // touches the current end
    {0x01004BFF, 0x01000000, 0, -50253},      // just below the oldest compatible
    {0x01004BFF, 0x01004BFF, 0, -50253},      //
    {kCurrent + 1, kCurrent + 1, 0, -50252},  // just above the current
    {0x02000000, kCurrent + 1, 0, -50252},    //
    {0x01004C00, kCurrent, 0, -50000},        // reversed, though each end touches the range
    {0x01004BFF, kCurrent + 1, 0, -50000},    // reversed comes first of the three
    {0x01004BFF, 0x01000000, 42, -50253},     // an error replaces a warning
    {0x80000000, 0x01004C00, 0, 0},           // the top bit makes the newest of all
    {kCurrent, 0x80000000, 0, -50000},        //   so it cannot be the oldest of a range
    {0x80000000, 0x80000000, 0, -50252},      //   and lies above the current version
    {0xFFFFFFFF, 0x00000000, 0, 0},           // every version
    {0x01004C00, kCurrent, -7, -7},           // an error on entry suppresses the check
    {kCurrent, 0x01004C00, -7, -7},           //
};

TEST_F(VersionTest, CompareVersionDecidesInOrderOnUnsignedValues) {
  for (const tRangeCase& c : kRangeCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "newest 0x" << c.newest << " oldest 0x"
                                    << c.oldest << std::dec << " status " << c.statusIn);
    halvekTestCaptureTrace(true);
    i32 status = c.statusIn;
    compareVersion(tSSVersion(c.newest), tSSVersion(c.oldest), status, "client");
    EXPECT_EQ(status, c.statusOut);
    const bool traced = c.statusIn >= 0 && c.statusOut < 0;
    EXPECT_EQ(tracedChecks().size(), traced ? 1u : 0u);
  }
}

TEST_F(VersionTest, FailedCheckTracesWithoutComponentName) {
  i32 status = 0;
  compareVersion(tSSVersion(0x01004C00), tSSVersion(kCurrent), status, nullptr);
  EXPECT_EQ(status, -50000);
  const std::vector<tTracedCheck> checks = tracedChecks();
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].line, reportingLines()[kRangeUnnamed]);
  EXPECT_EQ(checks[0].checkText, "CHECK(qelStatusIsNonfatal(status))");
  EXPECT_EQ(checks[0].traceText,
            "version check failed with status = -50000. The calling component desires the range " +
                kCurrentText + " - 1.0.0a3072 however the installed range is 1.0.0a3072 - " +
                kCurrentText);
}

TEST_F(VersionTest, FailedCheckTracesWithComponentName) {
  i32 status = 3;
  compareVersion(tSSVersion(0x01000000), tSSVersion(0x00000001), status, "daqmx");
  EXPECT_EQ(status, -50253);
  const std::vector<tTracedCheck> checks = tracedChecks();
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].line, reportingLines()[kRangeNamed]);
  EXPECT_EQ(checks[0].checkText, "CHECK(qelStatusIsNonfatal(status))");
  EXPECT_EQ(checks[0].traceText,
            "version check failed with status = -50253. Component 'daqmx' desires the range "
            "0.0.0d1 - 1.0.0d0 however the installed range is 1.0.0a3072 - " +
                kCurrentText);
}

TEST_F(VersionTest, CheckNotActedOnStopsAfterEvalCheck) {
  const u32 namedLine = reportingLines()[kRangeNamed];
  halvekTestSetEvalCheckAnswer(false);
  i32 status = 0;
  compareVersion(tSSVersion(0x0170C000), tSSVersion(0x0170C000), status, "client");
  EXPECT_EQ(status, -50252);
  ASSERT_EQ(halvekTestCallCount(), 1u);
  zudirodTest::expectCheckArguments(halvekTestCall(0), kHalvekTestEvalCheck, namedLine);
}

TEST_F(VersionTest, EveryReportNamesALineOfItsOwn) {
  const std::vector<u32> lines = reportingLines();
  for (u32 i = 0; i < kReports; ++i) {
    EXPECT_NE(lines[i], 0u);
    for (u32 j = 0; j < i; ++j) EXPECT_NE(lines[i], lines[j]) << "reports " << j << " and " << i;
  }
}

TEST_F(VersionTest, FittingDependenciesTraceNothing) { EXPECT_TRUE(checksOfOnePhase0().empty()); }

TEST_F(VersionTest, EachMisfittingDependencyIsTracedAndTheNextStillChecked) {
  qelTestSetVersion(tSSVersion(0x0150C000), tSSVersion(0x01000000));     // too old for us
  kaploTestSetVersion(tSSVersion(0x0200C000), tSSVersion(0x01A00000));   // too new for us
  halvekTestSetVersion(tSSVersion(0x01010000), tSSVersion(0x01000000));  // too old for us
  const u32 registered = kaploTestRegisteredClassCount();

  const std::vector<tTracedCheck> checks = checksOfOnePhase0();
  ASSERT_EQ(checks.size(), 3u);
  const char* kCheckText = "CHECK(qelStatusIsNonfatal(versionCheckStatus))";
  for (const tTracedCheck& check : checks) EXPECT_EQ(check.checkText, kCheckText);
  EXPECT_EQ(checks[0].traceText,
            "version check against dependency 'QEL' failed with status = -50252. This component "
            "desires the range 1.6.2b7 - 1.11.1f0 however the installed QEL supports the range "
            "1.0.0d0 - 1.5.0f0");
  EXPECT_EQ(checks[1].traceText,
            "version check against dependency 'kaplo' failed with status = -50253");
  EXPECT_EQ(checks[2].traceText,
            "version check against dependency 'halvek' failed with status = -50252");
  const std::vector<u32> lines = reportingLines();
  EXPECT_EQ(checks[0].line, lines[kQel]);
  EXPECT_EQ(checks[1].line, lines[kKaplo]);
  EXPECT_EQ(checks[2].line, lines[kHalvek]);
  EXPECT_EQ(kaploTestRegisteredClassCount(), registered) << "the module stays as it was";
}

TEST_F(VersionTest, OneMisfitAmongFitsIsTheOnlyTrace) {
  kaploTestSetVersion(tSSVersion(0x00F0C000), tSSVersion(0x00100000));
  const std::vector<tTracedCheck> checks = checksOfOnePhase0();
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].line, reportingLines()[kKaplo]);
  EXPECT_EQ(checks[0].traceText,
            "version check against dependency 'kaplo' failed with status = -50252");
}

}  // namespace
