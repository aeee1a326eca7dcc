// Sweeps an operation through every allocation it makes: runs it with its 1st allocation
// failing, then its 2nd, and so on, until a run completes without reaching the failure. Every
// run must give back all the allocations it took. The sweep of clone, which every broker object
// of the component has, comes ready-made.
#ifndef ZUDIROD_TESTS_ALLOCATION_SWEEP_H_
#define ZUDIROD_TESTS_ALLOCATION_SWEEP_H_

#include <string>

#include <gtest/gtest.h>

#include "kaplo/object.h"
#include "objectCast.h"
#include "qel/testing.h"

namespace zudirodTest {

// One run of a sweep. The run builds what the operation needs, then calls arm() right before
// the operation and disarm() right after it, so that only the operation's own allocations count.
class tAllocationFailure {
 public:
  explicit tAllocationFailure(u32 nth) : nth_(nth) {}

  // The allocation of the operation that fails, from 1.
  u32 nth() const { return nth_; }

  void arm() const { qelTestFailAllocation(nth_, false); }

  // Lets allocations succeed again; returns whether the armed failure was reached.
  bool disarm() {
    reached_ = qelTestInjectedFailureReached();
    qelTestStopFailingAllocations();
    return reached_;
  }

  bool reached() const { return reached_; }

 private:
  u32 nth_;
  bool reached_ = false;
};

// Calls run(failure) for nth = 1, 2, ... until a run no longer reaches its failure or a fatal
// failure ends the test, and checks after each run that it gave back what it took.
template <class tRunOnce>
void failEachAllocationInTurn(const tRunOnce& run) {
  for (u32 nth = 1;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    const i32 live = qelTestLiveAllocations();
    tAllocationFailure failure(nth);
    run(failure);
    qelTestStopFailingAllocations();
    EXPECT_EQ(qelTestLiveAllocations(), live) << "allocations left behind";
    if (!failure.reached() || ::testing::Test::HasFatalFailure()) return;
  }
}

// Clones `source` with each allocation failing in turn. A clone that got no object is null with
// a negative status; one that did is of tClass, goes to check(clone, status) and is destroyed.
template <class tClass, class tCheck>
void expectCloneSurvivesEveryAllocationFailing(const tClass& source, const tCheck& check) {
  failEachAllocationInTurn([&](tAllocationFailure& failure) {
    i32 status = 0;
    failure.arm();
    nKAPLO100::iCloneable* cloned = source.clone(status);
    failure.disarm();
    if (cloned == nullptr) {
      EXPECT_LT(status, 0);
      return;
    }
    const tClass* clone = nVELDRA100::objectCast<tClass>(cloned);
    EXPECT_NE(clone, nullptr) << "the clone is of another class";
    if (clone != nullptr) check(*clone, status);
    delete cloned;
  });
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_ALLOCATION_SWEEP_H_
