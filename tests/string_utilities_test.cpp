// Numbers to wide strings: the text against the C library (snprintf "%.16le" for f64) and, for
// infinities and NaN, against the texts each target's C library writes; bytes to units; storage
// failures reported as -50352 with nothing leaked, and the merge rule on a status that already
// holds a code.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qel/testing.h"
#include "zudirod/_utilities.h"
#include "zudirod/statusCodes.h"
#include "zudirod/stringUtilities.h"

namespace {

using nHALVEK100::tStatus2;
using nVELDRA100::convertNarrowToWideString;
using nVELDRA100::convertToWideString;
using nVELDRA100::kStatusContainerFailure;
using nVELDRA100::tWideString;

std::u16string widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string unitsOf(const tWideString& wide) {
  return std::u16string(wide.c_str(), wide.size());
}

std::string printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.16le", value);
  return text;
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Converts on a fresh status and checks that nothing was reported.
template <class Value>
::testing::AssertionResult convertsTo(Value value, const std::string& expected) {
  tStatus2 status;
  const tWideString wide = convertToWideString(value, status);
  if (status.getCode() != 0 || wide.failed()) {
    return ::testing::AssertionFailure() << "status " << status.getCode() << ", flag "
                                         << wide.failed() << " for \"" << expected << "\"";
  }
  if (unitsOf(wide) != widened(expected)) {
    std::string got(wide.begin(), wide.end());
    return ::testing::AssertionFailure()
           << "got \"" << got << "\", expected \"" << expected << "\"";
  }
  return ::testing::AssertionSuccess();
}

// Every byte becomes the unit of the same value, read as unsigned: 0xE9 is U+00E9, not 0xFFE9.
TEST(ConvertNarrowToWideString, WidensEveryByteAsUnsigned) {
  std::string bytes;
  std::u16string units;
  for (int b = 0; b <= 0xFF; ++b) {
    bytes.push_back(static_cast<char>(b));
    units.push_back(static_cast<char16_t>(b));
  }
  const nVELDRA100::tNarrowString source(bytes.data(), static_cast<u32>(bytes.size()));
  tWideString target(u"replaced");
  tStatus2 status;
  convertNarrowToWideString(source, target, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(unitsOf(target), units);
}

TEST(ConvertToWideString, Integers) {
  EXPECT_TRUE(convertsTo(i32{0}, "0"));
  EXPECT_TRUE(convertsTo(i32{-5}, "-5"));
  EXPECT_TRUE(convertsTo(i32{-1}, "-1"));
  EXPECT_TRUE(convertsTo(std::numeric_limits<i32>::max(), "2147483647"));
  EXPECT_TRUE(convertsTo(std::numeric_limits<i32>::min(), "-2147483648"));
  EXPECT_TRUE(convertsTo(u32{0}, "0"));
  EXPECT_TRUE(convertsTo(u32{4000000000u}, "4000000000"));
  EXPECT_TRUE(convertsTo(UINT32_MAX, "4294967295"));
  EXPECT_TRUE(convertsTo(u64(0), "0"));
  EXPECT_TRUE(convertsTo(u64(std::uint64_t{UINT32_MAX} + 1), "4294967296"));
  EXPECT_TRUE(convertsTo(u64(UINT64_MAX), "18446744073709551615"));
}

TEST(ConvertToWideString, F64AsPrintfWritesIt) {
  const std::vector<double> values = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.1,
      1.0 / 3.0,
      123456.789,
      -2.5e-5,
      1e100,
      9.999999999999999e22,
      DBL_MIN,
      -DBL_MIN,
      DBL_MAX,
      -DBL_MAX,
      DBL_EPSILON,
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      fromBits(0x000FFFFFFFFFFFFF),  // the largest subnormal
      fromBits(0x0000000000001234),
  };
  for (double value : values) EXPECT_TRUE(convertsTo(value, printed(value)));

  std::mt19937_64 random(4711);
  for (int i = 0; i < 4000; ++i) {
    std::uint64_t bits = random();
    if (i % 8 == 0) bits &= 0x800FFFFFFFFFFFFF;  // subnormals
    const double value = fromBits(bits);
    if (!std::isfinite(value)) continue;  // the C library's own text: see below
    ASSERT_TRUE(convertsTo(value, printed(value))) << std::hex << bits;
  }
}

// Infinities and NaN come from the C library's own "%.16le", whose spelling is the target's:
// these are the texts it writes on each. glibc shows the sign of a NaN, the printf of
// mingw-w64 does not.
#ifdef _WIN32
constexpr const char* kNegativeNaN = "nan";
#else
constexpr const char* kNegativeNaN = "-nan";
#endif

TEST(ConvertToWideString, F64InfinitiesAndNaNAsTheTargetSpellsThem) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    const char* text;
  } rows[] = {
      {infinity, "inf"},
      {-infinity, "-inf"},
      {nan, "nan"},
      {-nan, kNegativeNaN},
      {fromBits(0x7FF0000000000001), "nan"},  // signalling
      {fromBits(0xFFF8000000000123), kNegativeNaN},
  };
  for (const auto& row : rows) EXPECT_TRUE(convertsTo(row.value, row.text));
}

TEST(ConvertToWideString, F64TextHasTheFixedShape) {
  // One digit, a point, 16 digits, 'e', a sign and at least two exponent digits.
  const tWideString wide = [] {
    tStatus2 status;
    return convertToWideString(5.0, status);
  }();
  EXPECT_EQ(unitsOf(wide), u"5.0000000000000000e+00");
}

TEST(ConvertToWideString, RunsWhateverTheStatusHolds) {
  tStatus2 status;
  status.setCode(-7, "other", "elsewhere", 1);
  EXPECT_EQ(unitsOf(convertToWideString(-42, status)), u"-42");
  EXPECT_EQ(status.getCode(), -7);

  // An error already held is not replaced by a storage failure.
  qelTestFailAllocation(1, true);
  const tWideString wide = convertToWideString(1.5, status);
  qelTestStopFailingAllocations();
  EXPECT_TRUE(wide.empty());
  EXPECT_EQ(status.getCode(), -7);
  EXPECT_STREQ(status.getImplementationObject()->file, "elsewhere");

  // A warning gives way to it.
  tStatus2 warned;
  warned.setCode(5, "other", "elsewhere", 1);
  qelTestFailAllocation(1, false);
  convertToWideString(4000000000u, warned);
  qelTestStopFailingAllocations();
  EXPECT_EQ(warned.getCode(), kStatusContainerFailure);
}

}  // namespace
