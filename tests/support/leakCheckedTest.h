// A fixture that checks that a test gives back every allocation it made through the platform
// layer, and never leaves fault injection armed.
#ifndef ZUDIROD_TESTS_LEAK_CHECKED_TEST_H_
#define ZUDIROD_TESTS_LEAK_CHECKED_TEST_H_

#include <gtest/gtest.h>

#include "qel/testing.h"

namespace zudirodTest {

class tLeakCheckedTest : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = qelTestLiveAllocations(); }
  void TearDown() override {
    qelTestStopFailingAllocations();
    EXPECT_EQ(qelTestLiveAllocations(), liveAtStart_) << "allocations leaked";
  }

 private:
  i32 liveAtStart_ = 0;
};

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_LEAK_CHECKED_TEST_H_
