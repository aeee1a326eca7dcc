// convertToWideString of f64 beside what a user would write instead: snprintf with "%.16le"
// into a character buffer, widened unit by unit into a std::u16string. Both make a new string
// of 16-bit units per value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/entry_counts.h"
#include "zudirod/stringUtilities.h"

namespace zudirodBench {
namespace {

// Compares and times the conversion of f64 to 16-bit text against snprintf plus widening. Two sets
// of values, arbitrary finite ones and short readings, are both checked and timed; a third set of
// special values is checked only. The sets are built once at registration and shared by reference
// with the checks and timings. The timed functions convert a whole set per iteration, so items
// processed is iterations times the set's size.
constexpr std::size_t kValuesPerIteration = 1024;

// Finite values with random bit patterns: every exponent, subnormals included.
std::vector<f64> anyFiniteValues() {
  std::mt19937_64 random(13);
  std::vector<f64> values;
  while (values.size() < kValuesPerIteration) {
    const std::uint64_t bits = random();
    f64 value;
    std::memcpy(&value, &bits, sizeof value);
    // Patterns whose exponent bits are all ones are infinities or NaNs and are dropped, hence a
    // loop until the set is full rather than a fixed number of draws.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

// Readings as a driver reports them: a few significant digits around 1.
std::vector<f64> readingValues() {
  std::mt19937_64 random(17);
  std::uniform_int_distribution<int> mantissa(-99999, 99999);
  std::uniform_int_distribution<int> exponent(-6, 3);
  std::vector<f64> values(kValuesPerIteration);
  // A mantissa of 12345 with exponent -4 gives about 1.2345; a mantissa of 0 gives zero.
  for (f64& value : values) value = mantissa(random) * std::pow(10.0, exponent(random));
  return values;
}

// Values whose text is spelled out specially, or sits at the ends of the range; only checked.
std::vector<f64> specialValues() {
  return {0.0,
          -0.0,
          1.0,
          -1.0,
          0.1,
          std::numeric_limits<f64>::max(),
          -std::numeric_limits<f64>::max(),
          std::numeric_limits<f64>::min(),
          std::numeric_limits<f64>::denorm_min(),
          std::numeric_limits<f64>::infinity(),
          -std::numeric_limits<f64>::infinity(),
          std::numeric_limits<f64>::quiet_NaN(),
          -std::numeric_limits<f64>::quiet_NaN()};
}

std::u16string viaSnprintf(f64 value) {
  // The longest finite text has 24 characters: sign, digit, point, 16 decimals, 'e', exponent sign
  // and three exponent digits, as in -1.7976931348623157e+308. With the terminator it fits easily.
  char text[40];
  const int length = std::snprintf(text, sizeof text, "%.16le", value);
  // A negative result from snprintf gives an empty string instead of a huge size.
  std::u16string wide(static_cast<std::size_t>(length > 0 ? length : 0), u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
  }
  return wide;
}

// Compares texts, not numbers, so -0.0 is told apart from 0.0 and NaN can be checked although it
// never equals itself. Stops at the first difference and names the expected text.
std::string compareWithSnprintf(const std::vector<f64>& values) {
  for (f64 value : values) {
    nHALVEK100::tStatus2 status;
    const nVELDRA100::tWideString ours = nVELDRA100::convertToWideString(value, status);
    const std::u16string baseline = viaSnprintf(value);
    if (status.getCode() != 0) return "status " + std::to_string(status.getCode());
    if (std::u16string(ours.data(), ours.size()) != baseline) {
      char text[40];
      std::snprintf(text, sizeof text, "%.16le", value);
      return std::string("text differs from snprintf's \"") + text + "\"";
    }
  }
  return std::string();
}

void timeOurs(benchmark::State& state, const std::vector<f64>& values) {
  auto once = [&values] {
    for (f64 value : values) {
      // A new status for each value, as in the check, so its construction is part of the measured
      // cost.
      nHALVEK100::tStatus2 status;
      nVELDRA100::tWideString text = nVELDRA100::convertToWideString(value, status);
      benchmark::DoNotOptimize(text.data());
    }
  };
  reportEntryCounts(state, static_cast<double>(values.size()), once);
  for (auto _ : state) once();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void timeSnprintf(benchmark::State& state, const std::vector<f64>& values) {
  for (auto _ : state) {
    for (f64 value : values) {
      std::u16string text = viaSnprintf(value);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

// The lambdas keep only a reference to values and run after registration has returned, so the
// caller must pass a vector that lives until the benchmarks are done.
void registerSet(const std::string& caseName, const std::vector<f64>& values) {
  registerCheck(caseName + ":snprintf_widened", [&values] { return compareWithSnprintf(values); });
  registerCase(caseName, "ours", [&values](benchmark::State& state) { timeOurs(state, values); });
  registerCase(caseName, "snprintf_widened",
               [&values](benchmark::State& state) { timeSnprintf(state, values); });
}

void registerWideString() {
  // Static because registerSet's lambdas refer to these vectors later; as plain locals they would
  // be gone by then.
  static const std::vector<f64> anyFinite = anyFiniteValues();
  static const std::vector<f64> readings = readingValues();
  static const std::vector<f64> special = specialValues();
  registerSet("convert_f64_any", anyFinite);
  registerSet("convert_f64_readings", readings);
  registerCheck("convert_f64_special:snprintf_widened",
                [] { return compareWithSnprintf(special); });
}

const tRegistration kRegistration(registerWideString);

}  // namespace
}  // namespace zudirodBench
