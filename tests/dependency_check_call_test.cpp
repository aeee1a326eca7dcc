// checkDependencyVersions called as a client calls it, through the library's export table:
// with every dependency fitting it traces nothing, and with one misfitting it traces that one
// alone, each time it is called, and changes nothing else.
#include <vector>

#include <gtest/gtest.h>

#include "halvek/testing_trace.h"
#include "kaplo/testing.h"
#include "kaplo/testing_version.h"
#include "tests/support/tracedChecks.h"
#include "zudirod/version.h"

namespace {

using zudirodTest::tracedChecks;
using zudirodTest::tTracedCheck;

class DependencyCheckCallTest : public ::testing::Test {
 protected:
  void SetUp() override { halvekTestCaptureTrace(true); }
  void TearDown() override {
    halvekTestCaptureTrace(false);
    kaploTestRestoreVersion();
  }
};

TEST_F(DependencyCheckCallTest, AClientRunsTheChecksOfTheLoadAgain) {
  nVELDRA100::checkDependencyVersions();
  EXPECT_TRUE(tracedChecks().empty());

  kaploTestSetVersion(tSSVersion(0x00F0C000),
                      tSSVersion(0x00100000));  // older than the component wants
  const u32 registered = kaploTestRegisteredClassCount();
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    halvekTestCaptureTrace(true);
    nVELDRA100::checkDependencyVersions();
    const std::vector<tTracedCheck> checks = tracedChecks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].traceText,
              "version check against dependency 'kaplo' failed with status = -50252");
  }
  EXPECT_EQ(kaploTestRegisteredClassCount(), registered);
}

}  // namespace
