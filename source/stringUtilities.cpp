#include "stringUtilities.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "_utilities.h"
#include "report.h"

namespace nVELDRA100 {

namespace {
constexpr const char* kSourceFile = "stringUtilities";

// Room for the longest text: "-1.0000000000000000e-308" and the terminator, or a u64 in
// decimal.
constexpr int kTextSize = 32;

// The text widened straight into the string returned, its one allocation.
tWideString wideStringOf(const char* text, const char* end, nHALVEK100::tStatus2& status) {
  tWideString wide;
  wide.assignBytes(text, static_cast<u32>(end - text));
  checkContainer(wide, status, kSourceFile, __LINE__);
  return wide;
}

// std::to_chars in scientific form with a precision writes what printf writes for "%.16le"
// (exponent of at least two digits included) and is exact and much faster. Infinities and NaN
// are left to the C library's own printf, whose spelling differs between targets.
const char* writeScientific(char* text, f64 value) {
  if (std::isfinite(value)) {
    return std::to_chars(text, text + kTextSize, value, std::chars_format::scientific, 16).ptr;
  }
  const int length = std::snprintf(text, kTextSize, "%.16le", value);
  return text + (length > 0 ? length : 0);
}

}  // namespace

tWideString convertToWideString(i32 value, nHALVEK100::tStatus2& status) {
  char text[kTextSize];
  char* digits = text;
  if (value < 0) *digits++ = '-';
  const u32 magnitude = value < 0 ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
  return wideStringOf(text, itoa(digits, magnitude, 10), status);
}

tWideString convertToWideString(u32 value, nHALVEK100::tStatus2& status) {
  char text[kTextSize];
  return wideStringOf(text, xitoa(text, value, 10), status);
}

tWideString convertToWideString(u64 value, nHALVEK100::tStatus2& status) {
  char text[kTextSize];
  return wideStringOf(text, xitoa(text, value, 10), status);
}

tWideString convertToWideString(f64 value, nHALVEK100::tStatus2& status) {
  char text[kTextSize];
  return wideStringOf(text, writeScientific(text, value), status);
}

}  // namespace nVELDRA100
