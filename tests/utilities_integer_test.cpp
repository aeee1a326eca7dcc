// Integer formatting checked against std::to_chars (upper-cased), with the bytes behind the
// expected terminator watched so that a write past the end shows.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zudirod/_utilities.h"

namespace {

using nVELDRA100::itoa;
using nVELDRA100::paditoa;
using nVELDRA100::xitoa;

// The longest text in these tests takes 68 bytes with its terminator, which leaves at least 28
// guard bytes behind it.
constexpr std::size_t kBufferSize = 96;
// The guard must not be zero, since the end of the written text is found by looking for the first
// zero byte.
constexpr char kGuard = '\xA5';

// A call to one formatting function with its value and base already bound. It takes the buffer and
// returns the pointer that function returned, so one checker serves every overload.
typedef std::function<char*(char*)> tFormat;

// Runs `format` on a guarded buffer and checks the text, the end pointer and that nothing was
// written behind the terminator.
::testing::AssertionResult writes(const std::string& expected, const tFormat& format) {
  char buffer[kBufferSize];
  std::memset(buffer, kGuard, sizeof buffer);
  const char* end = format(buffer);
  // The search is bounded by the buffer. If no terminator was written, the text becomes all 96
  // bytes and fails the comparison instead of being read past the end.
  const std::string written(buffer, std::find(buffer, buffer + kBufferSize, '\0'));
  if (written != expected) {
    return ::testing::AssertionFailure()
           << "wrote \"" << written << "\", expected \"" << expected << "\"";
  }
  // The formatters return the address of the terminator, not the one after it: "0xFF" must give
  // buffer + 4.
  if (end != buffer + expected.size()) {
    return ::testing::AssertionFailure()
           << "end pointer at offset " << (end - buffer) << ", expected " << expected.size();
  }
  // The comparison above has already placed the terminator at expected.size(), so the guard bytes
  // start one later.
  for (std::size_t i = expected.size() + 1; i < kBufferSize; ++i) {
    if (buffer[i] != kGuard) {
      return ::testing::AssertionFailure() << "byte " << i << " written behind the terminator";
    }
  }
  return ::testing::AssertionSuccess();
}

// The longest result is UINT64_MAX in base 2 with 64 digits, so 65 characters are enough.
// std::to_chars writes no terminator, hence the string is built from the returned end. It takes
// bases 2 to 36 only, so larger bases need expected texts written out by hand.
std::string referenceDigits(std::uint64_t value, int base) {
  char text[65];
  char* end = std::to_chars(text, text + sizeof text, value, base).ptr;
  std::string digits(text, end);
  // The cast to unsigned char comes first because std::toupper is undefined for negative values
  // other than EOF.
  for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return digits;
}

// The prefix names the base in decimal, so base 8 gives "8#". Only 16 and 10 have forms of their
// own.
std::string referencePrefix(u32 base) {
  if (base == 16) return "0x";
  if (base == 10) return "";
  return std::to_string(base) + "#";
}

// The value is negated after the conversion to unsigned, where wrapping is defined. Negating
// INT64_MIN as signed would overflow; here 0 - 2^63 wraps to 2^63, which is the right magnitude.
std::uint64_t magnitudeOf(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Checks every formatting function that can take `value`: the u32 forms when it fits, the u64
// forms, and the i64 forms on the same bits read as signed.
void checkAllForms(std::uint64_t value, u32 base) {
  const std::string context =
      " (value " + std::to_string(value) + ", base " + std::to_string(base) + ")";
  const std::string digits = referenceDigits(value, static_cast<int>(base));
  const std::string prefix = referencePrefix(base);
  // A value above UINT32_MAX would be cut by the conversion and no longer match the reference
  // digits, so the u32 forms are left out for it.
  if (value <= UINT32_MAX) {
    const u32 small = static_cast<u32>(value);
    ASSERT_TRUE(writes(digits, [&](char* b) { return itoa(b, small, base); })) << "u32" << context;
    ASSERT_TRUE(writes(prefix + digits, [&](char* b) { return xitoa(b, small, base); }))
        << "u32" << context;
  }
  ASSERT_TRUE(writes(digits, [&](char* b) { return itoa(b, u64(value), base); }))
      << "u64" << context;
  ASSERT_TRUE(writes(prefix + digits, [&](char* b) { return xitoa(b, u64(value), base); }))
      << "u64" << context;

  // The same bits give different texts when signed. UINT64_MAX in base 16 is sixteen F digits as
  // u64, but "-1" as i64.
  const std::int64_t signedValue = static_cast<std::int64_t>(value);
  const std::string sign = signedValue < 0 ? "-" : "";
  const std::string magnitude = referenceDigits(magnitudeOf(signedValue), static_cast<int>(base));
  ASSERT_TRUE(writes(sign + magnitude, [&](char* b) { return itoa(b, i64(signedValue), base); }))
      << "i64" << context;
  // The sign stands before the base prefix: -255 in base 16 is "-0xFF".
  ASSERT_TRUE(
      writes(sign + prefix + magnitude, [&](char* b) { return xitoa(b, i64(signedValue), base); }))
      << "i64" << context;
}

// Some entries repeat, such as 1 for base 2, where it is also base - 1. That costs only a second
// check, as each value is checked on its own.
std::vector<std::uint64_t> boundaryValues(u32 base) {
  std::vector<std::uint64_t> values = {0,
                                       1,
                                       base - 1,
                                       base,
                                       base + 1,
                                       0x7FFFFFFF,
                                       0x80000000,
                                       UINT32_MAX,
                                       std::uint64_t{UINT32_MAX} + 1,
                                       0x7FFFFFFFFFFFFFFF,
                                       0x8000000000000000,
                                       0x8000000000000001,
                                       UINT64_MAX,
                                       UINT64_MAX - 1};
  // Every power of the base and its neighbours: the places where the digit count changes.
  for (std::uint64_t power = base; power <= UINT64_MAX / base; power *= base) {
    // The loop condition guarantees that power * base fits in 64 bits. In base 10 the first round
    // adds 99, 100 and 101; the last has power at 10^18 and adds the neighbours of 10^19, after
    // which the condition ends the loop.
    values.insert(values.end(), {power * base - 1, power * base, power * base + 1});
  }
  return values;
}

TEST(IntegerFormatting, KnownTexts) {
  const std::string ones32(32, '1');
  // INT64_MIN has the magnitude 2^63, in binary a one followed by 63 zeros.
  const std::string int64MinBase2 = "1" + std::string(63, '0');
  struct tCase {
    std::string expected;
    tFormat format;
  };
  // Two of the less obvious rows: 159744000036 is 39 * 40^6 + 36, so base 40 gives digit 39, five
  // zeros and digit 36, with codes 94 '^' and 91 '['. UINT32_MAX is (255 + 1)^4 - 1, which expands
  // in base 255 to the digits 1, 4, 6, 4, 0.
  const std::vector<tCase> cases = {
      {"0", [](char* b) { return itoa(b, 0u, 2); }},
      {"0", [](char* b) { return itoa(b, 0u, 36); }},
      {"0", [](char* b) { return itoa(b, u64(0), 7); }},
      {"0", [](char* b) { return itoa(b, i64(0), 10); }},
      {"0x0", [](char* b) { return xitoa(b, 0u, 16); }},
      {"36#Z", [](char* b) { return xitoa(b, 35u, 36); }},
      {"FF", [](char* b) { return itoa(b, 255u, 16); }},
      {"0xFF", [](char* b) { return xitoa(b, 255u, 16); }},
      {"8#377", [](char* b) { return xitoa(b, 255u, 8); }},
      {"2#101", [](char* b) { return xitoa(b, 5u, 2); }},
      {"255", [](char* b) { return xitoa(b, 255u, 10); }},
      {"-1", [](char* b) { return itoa(b, i64(-1), 10); }},
      {"-0xFF", [](char* b) { return xitoa(b, i64(-255), 16); }},
      {"-9223372036854775808", [](char* b) { return itoa(b, i64(INT64_MIN), 10); }},
      {"9223372036854775807", [](char* b) { return itoa(b, i64(INT64_MAX), 10); }},
      {"18446744073709551615", [](char* b) { return xitoa(b, u64(UINT64_MAX), 10); }},
      {"0xFFFFFFFFFFFFFFFF", [](char* b) { return xitoa(b, u64(UINT64_MAX), 16); }},
      {"4294967295", [](char* b) { return itoa(b, UINT32_MAX, 10); }},
      {"3W5E11264SGSF", [](char* b) { return itoa(b, u64(UINT64_MAX), 36); }},
      // The largest outputs: 33, 35 and 68 bytes with the terminator.
      {ones32, [](char* b) { return itoa(b, UINT32_MAX, 2); }},
      {"2#" + ones32, [](char* b) { return xitoa(b, UINT32_MAX, 2); }},
      {"-2#" + int64MinBase2, [](char* b) { return xitoa(b, i64(INT64_MIN), 2); }},
      // Digits beyond 'Z' continue at code 55 + value.
      {"[", [](char* b) { return itoa(b, 36u, 37); }},
      {"37#1[", [](char* b) { return xitoa(b, 73u, 37); }},
      {"^00000[", [](char* b) { return itoa(b, u64(159744000036), 40); }},
      {"255#5", [](char* b) { return xitoa(b, 5u, 255); }},
      // Bases whose powers overflow 32 bits early; 55 + 255 and 55 + 65535 wrap to '6' in a byte.
      {"14640", [](char* b) { return itoa(b, UINT32_MAX, 255); }},
      {"6666", [](char* b) { return itoa(b, UINT32_MAX, 256); }},
      {"66", [](char* b) { return itoa(b, UINT32_MAX, 65536); }},
      {"10", [](char* b) { return itoa(b, 0x80000000u, 0x80000000u); }},
      {"10", [](char* b) { return itoa(b, UINT32_MAX, UINT32_MAX); }},
      // Bases 0 and 1 are taken as 10.
      {"123", [](char* b) { return itoa(b, 123u, 0); }},
      {"-123", [](char* b) { return xitoa(b, i64(-123), 1); }},
  };
  for (const tCase& c : cases) EXPECT_TRUE(writes(c.expected, c.format));
}

TEST(IntegerFormatting, BoundariesInEveryBase) {
  for (u32 base = 2; base <= 36; ++base) {
    for (std::uint64_t value : boundaryValues(base)) {
      checkAllForms(value, base);
      // A failed ASSERT inside checkAllForms leaves only that function. Without this return the
      // loops would go on and report the same fault for many more values.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(IntegerFormatting, RandomValuesInEveryBase) {
  // The seed is fixed and the standard defines the engine's output, so a failure comes back with
  // the same values on the next run.
  std::mt19937_64 random(20240611);
  for (u32 base = 2; base <= 36; ++base) {
    for (int i = 0; i < 400; ++i) {
      // The shift is at most 63, since shifting a 64-bit value by 64 or more is undefined.
      const std::uint64_t bits = random();
      // Full-range values, and values of every bit length so short texts are covered too.
      const std::uint64_t value = i % 2 == 0 ? bits : bits >> (random() % 64);
      checkAllForms(value, base);
      // The low 32 bits are checked again on their own, because about half of the values are
      // full-range and would hardly ever reach the u32 forms.
      checkAllForms(static_cast<u32>(value), base);
      if (HasFatalFailure()) return;
    }
  }
}

// The width is the exact number of digits written, not a minimum. A short number is filled with
// zeros (5 in width 3 gives "005"), a long one keeps its lowest digits (987 in width 2 gives
// "87"), and width 0 writes only the terminator.
TEST(PaddedFormatting, KnownTexts) {
  struct tCase {
    u32 value, width, base;
    std::string expected;
  };
  const std::vector<tCase> cases = {
      {5, 3, 10, "005"},
      {987, 2, 10, "87"},
      {987, 0, 10, ""},
      {0, 1, 10, "0"},
      {0, 5, 2, "00000"},
      {100, 2, 10, "00"},
      {255, 4, 16, "00FF"},
      {0xABCDEF, 4, 16, "CDEF"},
      {UINT32_MAX, 8, 16, "FFFFFFFF"},
      {UINT32_MAX, 9, 16, "0FFFFFFFF"},
      {UINT32_MAX, 12, 10, "004294967295"},
      {UINT32_MAX, 40, 2, std::string(8, '0') + std::string(32, '1')},
      {35, 3, 36, "00Z"},
  };
  for (const tCase& c : cases) {
    EXPECT_TRUE(writes(c.expected, [&](char* b) { return paditoa(b, c.value, c.width, c.base); }))
        << c.value << " width " << c.width << " base " << c.base;
  }
}

TEST(PaddedFormatting, MatchesTheLowestDigitsOfTheZeroPaddedText) {
  std::mt19937 random(77);
  for (int i = 0; i < 20000; ++i) {
    const u32 value = i % 2 == 0 ? random() : random() >> (random() % 32);
    // This gives bases 2 to 36, the range the reference can format.
    const u32 base = 2 + random() % 35;
    // Widths run from 0 to 40. A u32 has at most 32 digits, so both cutting and padding occur,
    // even in base 2.
    const u32 width = random() % 41;
    std::string digits = referenceDigits(value, static_cast<int>(base));
    // Padding comes before the cut, so that digits.size() - width below can't wrap under zero. For
    // 987 in width 2 nothing is inserted and the text from offset 1, "87", is kept.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    const std::string expected = digits.substr(digits.size() - width);
    ASSERT_TRUE(writes(expected, [&](char* b) { return paditoa(b, value, width, base); }))
        << value << " width " << width << " base " << base;
  }
}

}  // namespace
