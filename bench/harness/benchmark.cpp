// The runner of the harness: flags, the choice of iterations, repetitions and the reports.
#include "bench/harness/benchmark/benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <regex>
#include <thread>

namespace benchmark {

namespace {

// The defaults stand for each flag not given. The filter "." matches any non-empty name, so all
// cases run, and an empty `out` means no JSON is written.
struct tFlags {
  std::string filter = ".";
  double minTime = 0.5;
  int repetitions = 1;
  bool interleave = false;
  bool aggregatesOnly = false;
  std::string out;
};

// takeFlag fills this and the functions below read it, so Initialize has to run before
// RunSpecifiedBenchmarks for the command line to take effect.
tFlags gFlags;

// Built on the first call, so a case registered during static initialisation finds the list ready
// whatever the order of the translation units. Each case sits behind a unique_ptr, so pointers to
// it stay valid while the vector grows.
std::vector<std::unique_ptr<internal::Benchmark>>& registered() {
  static std::vector<std::unique_ptr<internal::Benchmark>> benchmarks;
  return benchmarks;
}

// One case at one argument.
struct tInstance {
  std::string name;
  const internal::Benchmark* benchmark;
  std::vector<std::int64_t> arguments;
};

// What one repetition of an instance measured.
struct tRun {
  // Points into the instance list held by RunSpecifiedBenchmarks and serves there as the key that
  // gathers an instance's runs.
  const tInstance* instance;
  int repetition;
  std::int64_t iterations;
  double nanoseconds;  // per iteration
  double itemsPerSecond;
  double bytesPerSecond;
  std::map<std::string, Counter> counters;
};

bool isTrue(const char* text) {
  return std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}

// Takes one flag; false when `argument` is none of the harness's.
bool takeFlag(const char* argument) {
  // Gives the text after `flag`, or null when the argument does not start with it. The '=' is part
  // of each flag, so "--benchmark_out=" does not match "--benchmark_out_format=json".
  auto value = [argument](const char* flag) -> const char* {
    const std::size_t length = std::strlen(flag);
    return std::strncmp(argument, flag, length) == 0 ? argument + length : nullptr;
  };
  if (const char* v = value("--benchmark_filter=")) {
    gFlags.filter = v;
  } else if (const char* v = value("--benchmark_min_time=")) {
    // strtod stops at the first character that is no part of a number, hence the optional "s".
    // Text with no number gives 0, and then a single iteration already satisfies the minimum time.
    gFlags.minTime = std::strtod(v, nullptr);  // "0.1" or "0.1s"
  } else if (const char* v = value("--benchmark_repetitions=")) {
    // atoi gives 0 for text that is no number; the lower bound keeps at least one repetition.
    gFlags.repetitions = std::max(1, std::atoi(v));
  } else if (const char* v = value("--benchmark_enable_random_interleaving=")) {
    gFlags.interleave = isTrue(v);
  } else if (const char* v = value("--benchmark_report_aggregates_only=")) {
    gFlags.aggregatesOnly = isTrue(v);
  } else if (const char* v = value("--benchmark_out=")) {
    gFlags.out = v;
  } else if (const char* v = value("--benchmark_out_format=")) {
    if (std::strcmp(v, "json") != 0) std::fprintf(stderr, "only json output is written\n");
  } else {
    return false;
  }
  return true;
}

std::vector<tInstance> instances() {
  // A malformed pattern makes the constructor throw std::regex_error.
  const std::regex filter(gFlags.filter);
  std::vector<tInstance> found;
  for (const auto& benchmark : registered()) {
    std::vector<std::vector<std::int64_t>> argumentSets;
    for (std::int64_t argument : benchmark->arguments()) argumentSets.push_back({argument});
    // A case without arguments gets one empty set; otherwise the loop below would drop it.
    if (argumentSets.empty()) argumentSets.emplace_back();
    for (const auto& arguments : argumentSets) {
      std::string name = benchmark->name();
      for (std::int64_t argument : arguments) name += "/" + std::to_string(argument);
      // The suffix is added before the filter is applied, so a pattern anchored with '$' has to
      // include it. A case "copy" with argument 8 is matched as "copy/8/real_time".
      name += "/real_time";
      if (std::regex_search(name, filter)) found.push_back({name, benchmark.get(), arguments});
    }
  }
  return found;
}

// Runs the instance with more iterations until a run lasts the minimum time, as Google
// Benchmark grows them, and reports that run.
tRun runOnce(const tInstance& instance, int repetition) {
  std::int64_t iterations = 1;
  for (;;) {
    // Each attempt gets a new State, so items, bytes and counters of a shorter attempt don't reach
    // the result. The case's function runs whole each time, including its setup outside the timed
    // loop.
    State state(iterations, instance.arguments);
    instance.benchmark->function()(state);
    const double seconds = state.seconds();
    // The cap on iterations ends the search for a case too short to fill the minimum time.
    if (seconds >= gFlags.minTime || iterations >= 1000000000) {
      // Keeps the two rates below from dividing by zero; the time per iteration uses the measured
      // seconds.
      const double safe = std::max(seconds, 1e-12);
      return {&instance,
              repetition,
              iterations,
              seconds * 1e9 / static_cast<double>(iterations),
              static_cast<double>(state.items()) / safe,
              static_cast<double>(state.bytes()) / safe,
              state.counters};
    }
    // Aims 40% past the minimum so that the next run likely suffices. With a minimum of 0.5 s,
    // 1000 iterations in 0.1 s give 0.7 / 0.1 = 7, so 7000 iterations follow.
    double multiplier = gFlags.minTime * 1.4 / std::max(seconds, 1e-9);
    // A run of at most a tenth of the minimum is too short to extrapolate from, so growth is held
    // to tenfold: 0.02 s of 0.5 s would otherwise give 35.
    if (seconds / gFlags.minTime <= 0.1) multiplier = 10.0;
    // The conversion truncates: one iteration lasting 0.45 s of 0.5 s gives 1.55, cut to 1. Taking
    // at least one more iteration keeps the loop advancing.
    iterations = std::max(static_cast<std::int64_t>(multiplier * static_cast<double>(iterations)),
                          iterations + 1);
    iterations = std::min<std::int64_t>(iterations, 1000000000);
  }
}

// Sorts a copy, as the caller's order must stay. An even count averages the middle two: 3, 1, 2,
// 10 gives 2.5. `unsorted` must not be empty.
double median(const std::vector<double>& unsorted) {
  std::vector<double> values = unsorted;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

// The sample standard deviation, dividing by n - 1: 2, 4, 6 gives sqrt(8 / 2) = 2. A single value
// returns 0 early, since its divisor would be zero.
double deviation(const std::vector<double>& values) {
  if (values.size() < 2) return 0;
  const double average = mean(values);
  double squares = 0;
  for (double value : values) squares += (value - average) * (value - average);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// One line of the report: a run, or an aggregate of an instance's runs.
struct tLine {
  std::string name;
  const tRun* run;  // the run, or the instance's first run for an aggregate
  // Empty for a single run; writeJson tells the two kinds of line apart by this.
  std::string aggregate;
  double iterations;
  double nanoseconds;
  double itemsPerSecond;
  double bytesPerSecond;
  std::map<std::string, double> counters;
};

// The line keeps the address of `run`, so the run must outlive it and stay in place.
tLine lineOf(const tRun& run) {
  tLine line{run.instance->name,
             &run,
             "",
             static_cast<double>(run.iterations),
             run.nanoseconds,
             run.itemsPerSecond,
             run.bytesPerSecond,
             {}};
  for (const auto& [name, counter] : run.counters) line.counters[name] = counter.value;
  return line;
}

// `runs` must hold at least one run, as the first supplies the name and the counter names.
std::vector<tLine> aggregatesOf(const std::vector<const tRun*>& runs) {
  struct tStatistic {
    const char* name;
    double (*of)(const std::vector<double>&);
  };
  const tStatistic kStatistics[] = {{"mean", mean}, {"median", median}, {"stddev", deviation}};
  std::vector<tLine> lines;
  for (const tStatistic& statistic : kStatistics) {
    // Collects one field from all the runs and reduces it with the current statistic, so a
    // "stddev" line holds the deviation of its iterations and rates too.
    auto over = [&runs, &statistic](auto field) {
      std::vector<double> values;
      values.reserve(runs.size());
      for (const tRun* run : runs) values.push_back(field(*run));
      return statistic.of(values);
    };
    tLine line{runs.front()->instance->name + "_" + statistic.name,
               runs.front(),
               statistic.name,
               over([](const tRun& r) { return static_cast<double>(r.iterations); }),
               over([](const tRun& r) { return r.nanoseconds; }),
               over([](const tRun& r) { return r.itemsPerSecond; }),
               over([](const tRun& r) { return r.bytesPerSecond; }),
               {}};
    for (const auto& entry : runs.front()->counters) {
      const std::string& counter = entry.first;
      // at() throws std::out_of_range if a later run lacks a counter the first one set, so a case
      // has to set the same counters in each repetition.
      line.counters[counter] =
          over([&counter](const tRun& r) { return r.counters.at(counter).value; });
    }
    lines.push_back(line);
  }
  return lines;
}

void printLine(const tLine& line) {
  std::printf("%-60s %14.0f ns %12.0f", line.name.c_str(), line.nanoseconds, line.iterations);
  // A rate of zero means the case set no items, so it is left out; bytes are treated alike.
  if (line.itemsPerSecond > 0) std::printf(" items_per_second=%g/s", line.itemsPerSecond);
  if (line.bytesPerSecond > 0) std::printf(" bytes_per_second=%g/s", line.bytesPerSecond);
  for (const auto& [name, value] : line.counters) std::printf(" %s=%g", name.c_str(), value);
  std::printf("\n");
}

void writeJson(const std::vector<tLine>& lines) {
  std::FILE* out = std::fopen(gFlags.out.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", gFlags.out.c_str());
    return;
  }
  std::fprintf(out, "{\n  \"context\": {\"harness\": \"zudirod\", \"num_cpus\": %u},\n",
               std::thread::hardware_concurrency());
  std::fprintf(out, "  \"benchmarks\": [");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const tLine& line = lines[i];
    const bool aggregate = !line.aggregate.empty();
    // The comma goes before each entry but the first, which leaves none trailing after the last.
    std::fprintf(out, "%s\n    {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"%s\",",
                 i == 0 ? "" : ",", line.name.c_str(), line.run->instance->name.c_str(),
                 aggregate ? "aggregate" : "iteration");
    if (aggregate) {
      std::fprintf(out, " \"aggregate_name\": \"%s\",", line.aggregate.c_str());
    } else {
      std::fprintf(out, " \"repetition_index\": %d,", line.run->repetition);
    }
    // 17 significant digits let a reader recover each double exactly. Only wall time is measured,
    // so it fills both real_time and cpu_time.
    std::fprintf(out,
                 " \"repetitions\": %d, \"threads\": 1, \"iterations\": %.17g, \"real_time\": "
                 "%.17g, \"cpu_time\": %.17g, \"time_unit\": \"ns\"",
                 gFlags.repetitions, line.iterations, line.nanoseconds, line.nanoseconds);
    if (line.itemsPerSecond > 0)
      std::fprintf(out, ", \"items_per_second\": %.17g", line.itemsPerSecond);
    if (line.bytesPerSecond > 0)
      std::fprintf(out, ", \"bytes_per_second\": %.17g", line.bytesPerSecond);
    for (const auto& [name, value] : line.counters) {
      std::fprintf(out, ", \"%s\": %.17g", name.c_str(), value);
    }
    std::fprintf(out, "}");
  }
  std::fprintf(out, "\n  ]\n}\n");
  std::fclose(out);
}

}  // namespace

namespace internal {

// The list keeps ownership; the returned pointer is for chaining calls such as Arg.
Benchmark* registerBenchmark(const std::string& name, std::function<void(State&)> function) {
  registered().push_back(std::make_unique<Benchmark>(name, std::move(function)));
  return registered().back().get();
}

}  // namespace internal

void Initialize(int* argc, char** argv) {
  // Starts past the program name. Arguments not taken are moved down in place, in their order;
  // `kept` never passes `i`, so none is overwritten unread.
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (!takeFlag(argv[i])) argv[kept++] = argv[i];
  }
  *argc = kept;
}

bool ReportUnrecognizedArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    std::fprintf(stderr, "%s: unrecognized argument '%s'\n", argv[0], argv[i]);
  return argc > 1;
}

void RunSpecifiedBenchmarks() {
  const std::vector<tInstance> found = instances();
  std::vector<std::pair<const tInstance*, int>> order;
  // Goes round all instances once per repetition: A and B repeated twice run as A, B, A, B, which
  // spreads each one's runs over the session.
  for (int repetition = 0; repetition < gFlags.repetitions; ++repetition) {
    for (const tInstance& instance : found) order.emplace_back(&instance, repetition);
  }
  // The fixed seed gives the same shuffled order each time the same program runs the same cases.
  if (gFlags.interleave) std::shuffle(order.begin(), order.end(), std::mt19937(29));
  std::vector<tRun> runs;
  runs.reserve(order.size());
  for (const auto& [instance, repetition] : order) runs.push_back(runOnce(*instance, repetition));

  // Lines take pointers into `runs`, which no longer grows from here on.
  std::vector<tLine> lines;
  for (const tInstance& instance : found) {
    std::vector<const tRun*> mine;
    for (const tRun& run : runs) {
      if (run.instance == &instance) mine.push_back(&run);
    }
    // Puts the repetitions back in order after a shuffle.
    std::sort(mine.begin(), mine.end(),
              [](const tRun* a, const tRun* b) { return a->repetition < b->repetition; });
    // A single repetition yields no aggregates, so its run is reported even when only aggregates
    // were asked for.
    if (!gFlags.aggregatesOnly || gFlags.repetitions == 1) {
      for (const tRun* run : mine) lines.push_back(lineOf(*run));
    }
    if (gFlags.repetitions > 1) {
      for (const tLine& line : aggregatesOf(mine)) lines.push_back(line);
    }
  }
  for (const tLine& line : lines) printLine(line);
  if (!gFlags.out.empty()) writeJson(lines);
}

void Shutdown() {}

}  // namespace benchmark
