// The benchmark program: checks every case's output against its baseline's first, and times
// nothing when any differs (exit status 1).
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/bench_support.h"

namespace zudirodBench {

namespace {

// Keeps the registered checks in a function-local static, built on first use, so registering works
// whatever order the files' static initialisers run in. main parses the flags, then runs the
// checks, and goes on to the timings only when runChecks found no mismatch.
std::vector<std::pair<std::string, tCheck>>& checks() {
  static std::vector<std::pair<std::string, tCheck>> registered;
  return registered;
}

}  // namespace

void registerCheck(const std::string& name, tCheck check) {
  checks().emplace_back(name, std::move(check));
}

// An empty string from a check means agreement; a mismatch is printed and counted, and the
// remaining checks still run.
bool runChecks() {
  unsigned failures = 0;
  for (const auto& [name, check] : checks()) {
    const std::string mismatch = check();
    if (!mismatch.empty()) {
      std::fprintf(stderr, "zudirod_bench: %s: %s\n", name.c_str(), mismatch.c_str());
      ++failures;
    }
  }
  std::fprintf(stderr, "zudirod_bench: %zu output checks, %u mismatches\n", checks().size(),
               failures);
  return failures == 0;
}

}  // namespace zudirodBench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  const bool agree = zudirodBench::runChecks();
  if (agree) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return agree ? 0 : 1;
}
