// Recording: set(usage, i32) N times into a new generic description, beside
// std::vector<int32_t>::push_back N times into a new vector without reserve. Each set appends a
// control element and a value and checks both containers. The "std_vectors_behind_call"
// baseline does a set's work with two standard vectors behind a shared library's call, as the
// component's set is called.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/call_boundary.h"
#include "bench/entry_counts.h"
#include "zudirod/tGenericStatusDescription.h"

namespace zudirodBench {
namespace {

using nVELDRA100::tGenericStatusDescription;

// Measures recording one i32 at a time into a description, a plain vector and a pair of standard
// vectors behind a call. registerRecording enters one check and three timed variants for each of
// three sizes. The checks and timings draw their input from randomI32s and record it under the
// same usage, so what is compared is also what is timed. Input is generated before the timed loop,
// and each iteration starts with an empty container, so growth is part of the cost.
constexpr auto kUsage = static_cast<nVELDRA100::tUsageType>(17);

// The fixed seed makes equal counts give equal values, so the check and the three variants work on
// the same input. The generator yields unsigned 32-bit numbers and the cast makes the upper half
// negative: 0xFFFFFFFF becomes -1.
std::vector<i32> randomI32s(std::size_t count) {
  std::mt19937 random(19);
  std::vector<i32> values(count);
  for (i32& value : values) value = static_cast<i32>(random());
  return values;
}

void recordInto(tGenericStatusDescription& description, const std::vector<i32>& values) {
  for (i32 value : values) description.set(kUsage, value);
}

// Returns an empty string on agreement, otherwise the first difference found. Validity is tested
// before the contents are looked at.
std::string compareRecorded(const std::vector<i32>& values) {
  tGenericStatusDescription description;
  recordInto(description, values);
  const std::vector<i32> baseline(values.begin(), values.end());
  if (!description.isValid()) return "description invalid after recording";
  const auto& recorded = description.getI32Vector();
  if (std::vector<i32>(recorded.begin(), recorded.end()) != baseline) return "values differ";
  const auto& control = description.getUsageAndDataTypeVector();
  if (control.size() != values.size()) return "wrong number of control elements";
  // Repeated sets under one usage must not be merged: 1000 values have to leave 1000 control
  // elements, each with count 1.
  for (const auto& element : control) {
    if (element.usage != kUsage || element.dataType != nVELDRA100::kDataTypeI32 ||
        element.count != 1) {
      return "wrong control element";
    }
  }
  tStdRecording byHand;
  for (i32 value : values) recordBehindCall(byHand, kUsage, value);
  if (byHand.values != baseline || byHand.control.size() != values.size()) {
    return "the standard vectors behind a call recorded other values";
  }
  return std::string();
}

void timeOurs(benchmark::State& state) {
  const std::vector<i32> values = randomI32s(static_cast<std::size_t>(state.range(0)));
  // One run covers constructing, filling and destroying a description. The same lambda is handed
  // to reportEntryCounts and used in the timed loop, so both concern identical work.
  auto once = [&values] {
    tGenericStatusDescription description;
    recordInto(description, values);
    // Makes the result count as used, so the compiler cannot discard the recording.
    benchmark::DoNotOptimize(description.getI32Vector().begin());
  };
  reportEntryCounts(state, static_cast<double>(values.size()), once);
  for (auto _ : state) once();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void timeVector(benchmark::State& state) {
  const std::vector<i32> values = randomI32s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::int32_t> recorded;
    // As a user writes it: push_back with the vector's own growth, which recording matches.
    // NOLINTNEXTLINE(performance-inefficient-vector-operation)
    for (i32 value : values) recorded.push_back(value);
    benchmark::DoNotOptimize(recorded.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void timeBehindCall(benchmark::State& state) {
  const std::vector<i32> values = randomI32s(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    tStdRecording recording;
    for (i32 value : values) recordBehindCall(recording, kUsage, value);
    benchmark::DoNotOptimize(recording.values.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void registerRecording() {
  for (long count : {1000L, 10000L, 100000L}) {
    // The check runs later, from runChecks, when the loop variable is gone, so count is captured
    // by value.
    registerCheck("record_i32:vector_push_back/" + std::to_string(count),
                  [count] { return compareRecorded(randomI32s(static_cast<std::size_t>(count))); });
  }
  atSizes(registerCase("record_i32", "ours", timeOurs), 1000, 10000, 100000);
  atSizes(registerCase("record_i32", "vector_push_back", timeVector), 1000, 10000, 100000);
  atSizes(registerCase("record_i32", "std_vectors_behind_call", timeBehindCall), 1000, 10000,
          100000);
}

const tRegistration kRegistration(registerRecording);

}  // namespace
}  // namespace zudirodBench
