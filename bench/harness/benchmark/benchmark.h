// The part of Google Benchmark's interface the benchmark program uses, for the targets Google
// Benchmark is not built for (the win32 DLLs under Wine): cases registered by name with their
// arguments, timed by the wall clock over as many iterations as fill the minimum time, repeated,
// and reported on the console and as Google Benchmark's JSON (each run, and the mean, median and
// standard deviation of the repetitions), so that bench/ratio_table.py reads it unchanged.
//
// Flags: --benchmark_filter=REGEX, --benchmark_min_time=SECONDS, --benchmark_repetitions=N,
// --benchmark_enable_random_interleaving=BOOL, --benchmark_report_aggregates_only=BOOL,
// --benchmark_out=FILE and --benchmark_out_format=json. Every run is timed by the wall clock.
#ifndef ZUDIROD_BENCH_HARNESS_BENCHMARK_H_
#define ZUDIROD_BENCH_HARNESS_BENCHMARK_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// A value a case reports beside its time, as it is.
struct Counter {
  Counter(double v = 0) : value(v) {}  // NOLINT(google-explicit-constructor): as Google's
  double value;
};

class State {
 public:
  State(std::int64_t iterations, std::vector<std::int64_t> arguments)
      : iterations_(iterations), arguments_(std::move(arguments)) {}

  class Iterator {
   public:
    // What the loop variable holds: nothing, and with a destructor of its own so that an
    // unused loop variable draws no warning.
    struct Value {
      ~Value() {}  // NOLINT(modernize-use-equals-default)
    };

    explicit Iterator(State* state) : state_(state) {}
    Value operator*() const { return Value(); }
    Iterator& operator++() {
      ++done_;
      return *this;
    }
    bool operator!=(const Iterator&) {
      if (done_ < state_->iterations_) return true;
      state_->stop();
      return false;
    }

   private:
    State* state_;
    std::int64_t done_ = 0;
  };

  Iterator begin() {
    start_ = std::chrono::steady_clock::now();
    return Iterator(this);
  }
  Iterator end() { return Iterator(this); }

  std::int64_t range(std::size_t index) const { return arguments_.at(index); }
  std::int64_t iterations() const { return iterations_; }
  void SetItemsProcessed(std::int64_t items) { items_ = items; }
  void SetBytesProcessed(std::int64_t bytes) { bytes_ = bytes; }

  std::map<std::string, Counter> counters;

  // What the run measured, for the runner.
  double seconds() const { return seconds_; }
  std::int64_t items() const { return items_; }
  std::int64_t bytes() const { return bytes_; }

 private:
  void stop() {
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  std::int64_t iterations_;
  std::vector<std::int64_t> arguments_;
  std::chrono::steady_clock::time_point start_;
  double seconds_ = 0;
  std::int64_t items_ = 0;
  std::int64_t bytes_ = 0;
};

// Keeps the compiler from discarding `value` or the work that made it.
template <class T>
inline void DoNotOptimize(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

namespace internal {

class Benchmark {
 public:
  Benchmark(std::string name, std::function<void(State&)> function)
      : name_(std::move(name)), function_(std::move(function)) {}

  Benchmark* Arg(std::int64_t argument) {
    arguments_.push_back(argument);
    return this;
  }
  // Every run is timed by the wall clock already; the name says so as Google's does.
  Benchmark* UseRealTime() { return this; }

  const std::string& name() const { return name_; }
  const std::vector<std::int64_t>& arguments() const { return arguments_; }
  const std::function<void(State&)>& function() const { return function_; }

 private:
  std::string name_;
  std::function<void(State&)> function_;
  std::vector<std::int64_t> arguments_;
};

Benchmark* registerBenchmark(const std::string& name, std::function<void(State&)> function);

}  // namespace internal

template <class tFunction>
internal::Benchmark* RegisterBenchmark(const char* name, tFunction&& function) {
  return internal::registerBenchmark(name, std::forward<tFunction>(function));
}

// Takes the flags above out of argv.
void Initialize(int* argc, char** argv);
// Prints the arguments Initialize left and returns true when there are any.
bool ReportUnrecognizedArguments(int argc, char** argv);
void RunSpecifiedBenchmarks();
void Shutdown();

}  // namespace benchmark

#endif  // ZUDIROD_BENCH_HARNESS_BENCHMARK_H_
