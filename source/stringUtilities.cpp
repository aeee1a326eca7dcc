#include "zudirod/stringUtilities.h"

#include <cstdio>

#include "report.h"
#include "zudirod/_utilities.h"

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

// The C library's formatted printing, as the component's dependencies name it. On win32 the C++
// headers route std::snprintf to mingw-w64's own C99 printf, which every DLL of that toolchain
// carries for its start-up already; libstdc++'s floating-point std::to_chars would bring its
// tables, locale code and the threading library into the DLL. The exponent takes at least two
// digits on both targets; infinities and NaN are spelled as each target's printf spells them.
const char* writeScientific(char* text, f64 value) {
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
