// What one run of a case's work asks of the outside libraries, reported per unit beside its
// time: calls into the broker, the platform layer and the status library, the atomic operations
// of all three, and allocations (qel/testing_entry_counting.h says what counts). The run is an
// extra one before the timed loop, with the libraries' counting on; a count is the same on every
// machine and under any load. Against the libraries as they ship, which count nothing, no
// counts are reported.
#ifndef ZUDIROD_BENCH_ENTRY_COUNTS_H_
#define ZUDIROD_BENCH_ENTRY_COUNTS_H_

#include <benchmark/benchmark.h>

#if defined(ZUDIROD_TEST_CONTROL)
#include "halvek/testing_counts.h"
#include "kaplo/testing_counts.h"
#include "qel/testing.h"
#include "qel/testing_counts.h"
#endif

namespace zudirodBench {

#if !defined(ZUDIROD_TEST_CONTROL)

template <class tWork>
void reportEntryCounts(benchmark::State&, double, tWork&&) {}

#else

// Runs `work` once with counting on and sets the case's counters to its counts over `units`.
template <class tWork>
void reportEntryCounts(benchmark::State& state, double units, tWork&& work) {
  kaploTestCountEntries(true);
  qelTestCountEntries(true);
  halvekTestCountEntries(true);
  const tTestEntryCounts kaplo = kaploTestEntryCounts();
  const tTestEntryCounts qel = qelTestEntryCounts();
  const tTestEntryCounts halvek = halvekTestEntryCounts();
  const u32 allocations = qelTestAllocationRequests();
  work();
  const tTestEntryCounts kaploAfter = kaploTestEntryCounts();
  const tTestEntryCounts qelAfter = qelTestEntryCounts();
  const tTestEntryCounts halvekAfter = halvekTestEntryCounts();
  const u32 allocationsAfter = qelTestAllocationRequests();
  kaploTestCountEntries(false);
  qelTestCountEntries(false);
  halvekTestCountEntries(false);
  auto perUnit = [units](u32 count) { return benchmark::Counter(count / units); };
  state.counters["broker_calls"] = perUnit(kaploAfter.calls - kaplo.calls);
  state.counters["platform_calls"] = perUnit(qelAfter.calls - qel.calls);
  state.counters["status_calls"] = perUnit(halvekAfter.calls - halvek.calls);
  state.counters["atomics"] =
      perUnit((kaploAfter.atomics - kaplo.atomics) + (qelAfter.atomics - qel.atomics) +
              (halvekAfter.atomics - halvek.atomics));
  state.counters["allocations"] = perUnit(allocationsAfter - allocations);
}

#endif  // ZUDIROD_TEST_CONTROL

}  // namespace zudirodBench

#endif  // ZUDIROD_BENCH_ENTRY_COUNTS_H_
