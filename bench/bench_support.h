// What the benchmark files share: case registration under the names the ratio table reads, and
// the output checks that run before anything is timed.
//
// A case is named "<case>:<implementation>", followed by "/<size>" for a case that scales;
// the component's own implementation is "ours", every other one is a baseline for the same case
// and size. Every case reports the units it handles per iteration (values formatted, calls,
// devices examined) as items, and the bytes it moves as bytes where that means something.
#ifndef ZUDIROD_BENCH_SUPPORT_H_
#define ZUDIROD_BENCH_SUPPORT_H_

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace zudirodBench {

// Compares one case's output with its baseline's: returns an empty string when they agree,
// otherwise the first difference found.
typedef std::function<std::string()> tCheck;

void registerCheck(const std::string& name, tCheck check);

// Runs every registered check and prints each mismatch; true when all agree.
bool runChecks();

// Registers a case timed by the wall clock.
template <class Function>
benchmark::internal::Benchmark* registerCase(const std::string& caseName,
                                             const std::string& implementation,
                                             Function&& function) {
  const std::string name = caseName + ":" + implementation;
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Function>(function))
      ->UseRealTime();
}

// The sizes of every case that scales with its work.
inline benchmark::internal::Benchmark* atSizes(benchmark::internal::Benchmark* bench, long small,
                                               long middle, long large) {
  return bench->Arg(small)->Arg(middle)->Arg(large);
}

// Registers `body` to run once, at start-up before main, in the file that defines it.
struct tRegistration {
  explicit tRegistration(void (*body)()) { body(); }
};

}  // namespace zudirodBench

#endif  // ZUDIROD_BENCH_SUPPORT_H_
