#include "zudirod/stringUtilities.h"

#include <cstdint>
#include <cstdio>

#include "source/report.h"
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

constexpr u32 kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(u32 unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(u32 unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character that begins at units[at], a lone surrogate as U+FFFD; `at` moves past it.
u32 takeCharacter(const char16_t* units, u32 size, u32& at) {
  const u32 unit = units[at++];
  if (isHighSurrogate(unit) && at < size && isLowSurrogate(units[at])) {
    const u32 low = units[at++];
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  if (isHighSurrogate(unit) || isLowSurrogate(unit)) return kReplacementCharacter;
  return unit;
}

u32 utf8LengthOf(u32 character) {
  if (character < 0x80) return 1;
  if (character < 0x800) return 2;
  if (character < 0x10000) return 3;
  return 4;
}

// Writes the UTF-8 bytes of `character` at `out` and returns the position after them.
char* writeUTF8(u32 character, char* out) {
  const u32 length = utf8LengthOf(character);
  if (length == 1) {
    *out++ = static_cast<char>(character);
    return out;
  }
  static const u8 kLeadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
  *out++ = static_cast<char>(kLeadBits[length] | (character >> (6 * (length - 1))));
  for (u32 shift = 6 * (length - 1); shift > 0; shift -= 6) {
    *out++ = static_cast<char>(0x80 | ((character >> (shift - 6)) & 0x3F));
  }
  return out;
}

}  // namespace

tNarrowString convertToUTF8(const tWideString& text) {
  std::uint64_t length = 0;
  for (u32 at = 0; at < text.size();)
    length += utf8LengthOf(takeCharacter(text.data(), text.size(), at));
  tNarrowString utf8;
  // A form longer than a narrow string can hold fails as a shortage of storage does.
  if (!utf8.resize(length > UINT32_MAX ? UINT32_MAX : static_cast<u32>(length))) return utf8;
  char* out = utf8.begin();
  for (u32 at = 0; at < text.size();)
    out = writeUTF8(takeCharacter(text.data(), text.size(), at), out);
  return utf8;
}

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
