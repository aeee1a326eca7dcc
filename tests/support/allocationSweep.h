// The out-of-memory sweep. A row names an operation and states, for a state of its own: a setup,
// run with every allocation succeeding; the operation, run with an allocation failing, which
// returns the code it gave; how many allocations the operation makes; the code it gives for each
// allocation that fails; and a check of the outcome.
//
// sweep(row) runs the operation with its 1st allocation failing, then its 2nd, and so on until a
// run completes without reaching the failure; each allocation fails once alone and once with
// every later one. It fails the test when the operation makes more or fewer allocations than the
// row states, gives a code other than the one stated for the allocation that failed (or for a
// run without failure), or leaves an allocation behind.
#ifndef ZUDIROD_TESTS_ALLOCATION_SWEEP_H_
#define ZUDIROD_TESTS_ALLOCATION_SWEEP_H_

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "qel/testing.h"
#include "qel/types.h"

namespace zudirodTest {

// The operation gives `code` when an allocation from the `from`th on fails, up to the `from` of
// the next entry.
struct tCodeFrom {
  u32 from;
  i32 code;
};

// The codes an operation gives, by the allocation that fails: the entry with the greatest `from`
// not above that allocation's number holds.
class tCodes {
 public:
  explicit tCodes(std::vector<tCodeFrom> alone) : alone_(std::move(alone)) {}

  // The codes when every allocation after the failing one fails too, where they differ.
  tCodes withEveryLater(std::vector<tCodeFrom> codes) const {
    tCodes changed = *this;
    changed.withEveryLater_ = std::move(codes);
    return changed;
  }

  // The code of a run that reaches no failure (0 unless stated).
  tCodes whenComplete(i32 code) const {
    tCodes changed = *this;
    changed.complete_ = code;
    return changed;
  }

  i32 forFailing(u32 nth, bool andEveryLater) const {
    const std::vector<tCodeFrom>& codes =
        andEveryLater && !withEveryLater_.empty() ? withEveryLater_ : alone_;
    i32 code = codes.front().code;
    for (const tCodeFrom& entry : codes) {
      if (entry.from <= nth) code = entry.code;
    }
    return code;
  }

  i32 complete() const { return complete_; }

 private:
  std::vector<tCodeFrom> alone_;
  std::vector<tCodeFrom> withEveryLater_;
  i32 complete_ = 0;
};

// `code` whichever allocation fails.
inline tCodes gives(i32 code) { return tCodes({{1, code}}); }
// The code by the allocation that fails: {{1, a}, {3, b}} is a for allocations 1 and 2, b later.
inline tCodes gives(std::initializer_list<tCodeFrom> codes) { return tCodes(codes); }

// What one run of a row gave, handed to its check.
struct tRun {
  u32 nth;             // the allocation of the operation that was made to fail, from 1
  bool andEveryLater;  // every later allocation failed too
  bool reached;        // the failure was injected
  i32 code;            // what the operation returned
  i32 liveAfterSetup;  // live allocations when the operation started
};

struct tSweepRow {
  std::string name;
  u32 allocations;  // the allocations the operation makes when none fails
  tCodes codes;
  // Sets up a state, runs the operation with the nth allocation failing (and every later one
  // with andEveryLater), checks the outcome and destroys the state.
  std::function<tRun(u32 nth, bool andEveryLater)> run;
};

inline void PrintTo(const tSweepRow& row, std::ostream* out) { *out << row.name; }

template <class tState>
tSweepRow sweepRow(std::string name, u32 allocations, tCodes codes,
                   std::function<void(tState&)> setup, std::function<i32(tState&)> operation,
                   std::function<void(tState&, const tRun&)> check) {
  auto run = [setup, operation, check](u32 nth, bool andEveryLater) {
    tRun run{nth, andEveryLater, false, 0, 0};
    tState state;
    setup(state);
    run.liveAfterSetup = qelTestLiveAllocations();
    qelTestFailAllocation(nth, andEveryLater);
    run.code = operation(state);
    run.reached = qelTestInjectedFailureReached();
    qelTestStopFailingAllocations();
    check(state, run);
    return run;
  };
  return {std::move(name), allocations, std::move(codes), run};
}

// More allocations than any one operation makes: a sweep that gets here never ends.
constexpr u32 kMostAllocations = 10000;

// Whether the sweep checks the live allocations after each run. They are the whole process's:
// a sweep on one thread while others allocate leaves the check to its caller, once the others
// have stopped (kByCaller).
enum class tLeakCheck { kEachRun, kByCaller };

namespace sweepDetail {

// Codes by allocation in the form a row states them: {{1, a}, {3, b}}.
inline std::string codeTable(const std::vector<i32>& codes) {
  std::string table;
  for (u32 i = 0; i < codes.size(); ++i) {
    if (i > 0 && codes[i] == codes[i - 1]) continue;
    table += (table.empty() ? "{" : ", ") + std::string("{") + std::to_string(i + 1) + ", " +
             std::to_string(codes[i]) + "}";
  }
  return table.empty() ? "{}" : table + "}";
}

inline std::string describeRun(u32 nth, bool andEveryLater) {
  return "allocation " + std::to_string(nth) +
         (andEveryLater ? " failing with every later one" : " failing alone");
}

// One run: every allocation must come back, and a run that reaches no failure must give the
// code of a complete run. The code of a run that reached its failure goes to `codes`.
inline bool runChecked(const tSweepRow& row, tLeakCheck leakCheck, u32 nth, bool andEveryLater,
                       std::vector<i32>& codes) {
  SCOPED_TRACE(describeRun(nth, andEveryLater));
  const i32 liveAtStart = qelTestLiveAllocations();
  const tRun run = row.run(nth, andEveryLater);
  if (leakCheck == tLeakCheck::kEachRun) {
    EXPECT_EQ(qelTestLiveAllocations(), liveAtStart) << "allocations left behind";
  }
  if (run.reached) {
    codes.push_back(run.code);
  } else {
    EXPECT_EQ(run.code, row.codes.complete()) << "the code of a run without failure";
  }
  return run.reached;
}

inline std::vector<i32> statedCodes(const tCodes& codes, u32 allocations, bool andEveryLater) {
  std::vector<i32> stated;
  for (u32 nth = 1; nth <= allocations; ++nth) {
    stated.push_back(codes.forFailing(nth, andEveryLater));
  }
  return stated;
}

}  // namespace sweepDetail

// Sweeps `row`; returns the number of allocations swept.
inline u32 sweep(const tSweepRow& row, tLeakCheck leakCheck = tLeakCheck::kEachRun) {
  SCOPED_TRACE(row.name);
  std::vector<i32> alone;
  std::vector<i32> withLater;
  u32 swept = 0;
  for (u32 nth = 1; nth <= kMostAllocations && !::testing::Test::HasFatalFailure(); ++nth) {
    const bool reachedAlone = sweepDetail::runChecked(row, leakCheck, nth, false, alone);
    const bool reachedWithLater = sweepDetail::runChecked(row, leakCheck, nth, true, withLater);
    EXPECT_EQ(reachedAlone, reachedWithLater) << "allocation " << nth;
    if (!reachedAlone) break;
    swept = nth;
  }
  if (::testing::Test::HasFatalFailure()) return swept;
  EXPECT_GT(row.allocations, 0u) << row.name << ": a row of an operation that allocates nothing";
  EXPECT_EQ(swept, row.allocations)
      << row.name << " makes " << swept << " allocations; the row states " << row.allocations;
  using sweepDetail::codeTable;
  using sweepDetail::statedCodes;
  EXPECT_EQ(codeTable(alone), codeTable(statedCodes(row.codes, swept, false)))
      << "the codes of " << row.name << " with each allocation failing alone";
  EXPECT_EQ(codeTable(withLater), codeTable(statedCodes(row.codes, swept, true)))
      << "the codes of " << row.name << " with each allocation failing with every later one";
  return swept;
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_ALLOCATION_SWEEP_H_
