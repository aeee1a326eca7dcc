/*
 * Turns numbers, GUIDs and narrow or wide strings into printable ASCII. Small writers in the
 * unnamed namespace fill a caller's buffer from a given position and return the new end, so they
 * chain and never check for space themselves. The string-returning functions run them on a local
 * array. The put functions ask the output for room, write straight into it and commit the end
 * reached, then ask again for the next piece. Each buffer must therefore be sized for the longest
 * text its writer can produce before the writer is called.
 */
#include "tools/zudirod/valueText.h"

#include <charconv>
#include <cmath>

namespace zudirodTool {

namespace {

constexpr unsigned kReplacementCharacter = 0xFFFD;
constexpr char kHexDigits[] = "0123456789ABCDEF";
// The most bytes one unit takes quoted (\uXXXX) or escaped (\xNN).
constexpr std::size_t kMaxUnitText = 6;
// A GUID in registry form, with its braces.
constexpr std::size_t kGuidText = 38;

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes `digits` hexadecimal digits of `value` at `at`, the most significant first.
char* writeHex(char* at, unsigned value, int digits) {
  for (int i = digits - 1; i >= 0; --i) at[digits - 1 - i] = kHexDigits[(value >> (4 * i)) & 0xF];
  return at + digits;
}

// Writes the quoted form of one unit, without the quotes, at `at`; returns its end.
char* writeUnit(char* at, unsigned unit) {
  if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
    *at = static_cast<char>(unit);
    return at + 1;
  }
  char escape = '\0';
  switch (unit) {
    case '"':
      escape = '"';
      break;
    case '\\':
      escape = '\\';
      break;
    case '\b':
      escape = 'b';
      break;
    case '\f':
      escape = 'f';
      break;
    case '\n':
      escape = 'n';
      break;
    case '\r':
      escape = 'r';
      break;
    case '\t':
      escape = 't';
      break;
    // Four digits hold any unit up to 0xFFFF; larger code points must be split into surrogates
    // first, as writeCodePoint does.
    default:
      at[0] = '\\';
      at[1] = 'u';
      return writeHex(at + 2, unit, 4);
  }
  at[0] = '\\';
  at[1] = escape;
  return at + 2;
}

// Writes one outside byte as escapeText shows it, at `at`; returns its end.
char* writeEscapedByte(char* at, unsigned char byte) {
  // Doubling the backslash keeps the text unambiguous: an input that literally spells \x41 comes
  // out as \\x41, while a real newline byte comes out as \x0A.
  if (byte == '\\') {
    at[0] = '\\';
    at[1] = '\\';
    return at + 2;
  }
  if (byte >= 0x20 && byte < 0x7F) {
    *at = static_cast<char>(byte);
    return at + 1;
  }
  at[0] = '\\';
  at[1] = 'x';
  return writeHex(at + 2, byte, 2);
}

// The units from `index` on of `wide` that make one code point: two for a surrogate pair, else
// one.
u32 codePointLength(const tDecodedValue& wide, u32 index) {
  // The bound is tested before the next unit is read, so a high surrogate at the very end counts
  // as one unit. `index` itself must be below unitCount.
  const bool pair = isHighSurrogate(wide.unit(index)) && index + 1 < wide.unitCount &&
                    isLowSurrogate(wide.unit(index + 1));
  return pair ? 2 : 1;
}

// Writes each byte of `text` through `write` into the output's room, a piece at a time.
template <class tWrite>
void putBytes(tOutput& out, std::string_view text, tWrite write) {
  std::size_t i = 0;
  while (i < text.size()) {
    char* at = out.room(tOutput::kMaxRoom);
    // The last position from which a longest unit still fits. `write` may therefore produce at
    // most kMaxUnitText bytes a call, and kMaxRoom must be no smaller than that, or the outer loop
    // would make no progress.
    const char* const last = at + tOutput::kMaxRoom - kMaxUnitText;
    for (; i < text.size() && at <= last; ++i) at = write(at, static_cast<unsigned char>(text[i]));
    out.commit(at);
  }
}

char* writeGuid(char* at, const u32 (&words)[4]) {
  *at++ = '{';
  at = writeHex(at, words[0], 8);
  *at++ = '-';
  // The low half of the word comes first: 0x56781234 prints as 1234-5678.
  at = writeHex(at, words[1] & 0xFFFF, 4);
  *at++ = '-';
  at = writeHex(at, words[1] >> 16, 4);
  *at++ = '-';
  // These bytes print from the least significant up, with a dash after the second: 0x44332211 in
  // words[2] gives 1122-3344.
  for (int byte = 0; byte < 8; ++byte) {
    if (byte == 2) *at++ = '-';
    at = writeHex(at, (words[2 + byte / 4] >> (8 * (byte % 4))) & 0xFF, 2);
  }
  *at++ = '}';
  return at;
}

// The code point of the UTF-8 sequence at `at` of `text`, and its length in `length`; false,
// with a length of 1, for a byte that starts no well-formed sequence (an overlong form, a
// surrogate, a code point past U+10FFFF, a cut or stray byte).
bool decodeUtf8(std::string_view text, std::size_t at, unsigned& codePoint, std::size_t& length) {
  // The cast matters where char is signed: without it a byte from 0x80 up would turn into a huge
  // unsigned value and match none of the lead ranges.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned lead = byte(0);
  // Stays 1 until the whole sequence has passed, so after a failure a caller steps over one byte
  // and tries again at the next. `codePoint` may then hold a partial value and must not be used.
  length = 1;
  codePoint = lead;
  if (lead < 0x80) return true;
  std::size_t size = 0;
  unsigned least = 0;
  // C0 and C1 could only start overlong forms, and F5 and up only code points past U+10FFFF, so
  // they are refused here along with stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, least = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, least = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, least = 0x10000, codePoint = lead & 0x07;
  } else {
    return false;
  }
  if (text.size() - at < size) return false;
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    codePoint = codePoint << 6 | (byte(i) & 0x3F);
  }
  // `least` catches the overlong forms the lead byte can't reveal, such as E0 80 80, which decodes
  // to 0.
  if (codePoint < least || codePoint > 0x10FFFF || isHighSurrogate(codePoint) ||
      isLowSurrogate(codePoint)) {
    return false;
  }
  length = size;
  return true;
}

// Writes a code point quoted as writeUnit does, past U+FFFF as a surrogate pair.
char* writeCodePoint(char* at, unsigned codePoint) {
  if (codePoint < 0x10000) return writeUnit(at, codePoint);
  const unsigned offset = codePoint - 0x10000;
  return writeUnit(writeUnit(at, 0xD800 + (offset >> 10)), 0xDC00 + (offset & 0x3FF));
}

}  // namespace

std::string formatF64(f64 value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char text[32];
  // to_chars adds no terminating null, so the string is built from the returned end. The shortest
  // form of a double takes at most 24 characters, so 32 are enough.
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string formatGuid(const u32 (&words)[4]) {
  char text[kGuidText];
  return std::string(text, writeGuid(text, words));
}

std::string escapeText(std::string_view text) {
  std::string escaped;
  char room[kMaxUnitText];
  for (const char byte : text) {
    escaped.append(room, writeEscapedByte(room, static_cast<unsigned char>(byte)));
  }
  return escaped;
}

void putEscaped(tOutput& out, std::string_view text) { putBytes(out, text, writeEscapedByte); }

std::string quote(const std::u16string& text) {
  std::string quoted = "\"";
  char room[kMaxUnitText];
  for (const char16_t unit : text) quoted.append(room, writeUnit(room, unit));
  return quoted + "\"";
}

void putQuoted(tOutput& out, std::string_view text) {
  out.put('"');
  putBytes(out, text, [](char* at, unsigned char byte) { return writeUnit(at, byte); });
  out.put('"');
}

bool isUtf8(std::string_view text) {
  unsigned codePoint = 0;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); i += length) {
    if (!decodeUtf8(text, i, codePoint, length)) return false;
  }
  return true;
}

void putQuotedUtf8(tOutput& out, std::string_view text) {
  out.put('"');
  std::size_t i = 0;
  while (i < text.size()) {
    char* at = out.room(tOutput::kMaxRoom);
    // One code point can take two escapes, so twelve bytes must remain, and a pair is never split
    // between two pieces.
    const char* const last = at + tOutput::kMaxRoom - 2 * kMaxUnitText;
    while (i < text.size() && at <= last) {
      unsigned codePoint = 0;
      std::size_t length = 0;
      if (!decodeUtf8(text, i, codePoint, length)) codePoint = kReplacementCharacter;
      at = writeCodePoint(at, codePoint);
      i += length;
    }
    out.commit(at);
  }
  out.put('"');
}

bool isWellFormed(const tDecodedValue& wide) {
  for (u32 i = 0; i < wide.unitCount;) {
    const u32 length = codePointLength(wide, i);
    // A surrogate with length 1 has no partner: either a high one not followed by a low one, or a
    // low one met first.
    if (length == 1 && (isHighSurrogate(wide.unit(i)) || isLowSurrogate(wide.unit(i)))) {
      return false;
    }
    i += length;
  }
  return true;
}

void putQuoted(tOutput& out, const tDecodedValue& wide, bool replaceLoneSurrogates) {
  out.put('"');
  u32 i = 0;
  while (i < wide.unitCount) {
    char* at = out.room(tOutput::kMaxRoom);
    const char* const last = at + tOutput::kMaxRoom - 2 * kMaxUnitText;
    while (i < wide.unitCount && at <= last) {
      const u32 length = codePointLength(wide, i);
      const unsigned unit = wide.unit(i);
      const bool lone = length == 1 && (isHighSurrogate(unit) || isLowSurrogate(unit));
      at = writeUnit(at, lone && replaceLoneSurrogates ? kReplacementCharacter : unit);
      if (length == 2) at = writeUnit(at, wide.unit(i + 1));
      i += length;
    }
    out.commit(at);
  }
  out.put('"');
}

void putGuid(tOutput& out, const u32 (&words)[4]) {
  out.commit(writeGuid(out.room(kGuidText), words));
}

// A kind outside the cases listed puts nothing.
void putScalar(tOutput& out, const tDecodedValue& value) {
  switch (value.kind) {
    case tValueKind::kI32:
      out.putDecimal(std::int64_t{value.i32Value});
      break;
    case tValueKind::kU32:
      out.putDecimal(std::uint64_t{value.u32Value});
      break;
    case tValueKind::kU64:
      out.putDecimal(value.u64Value);
      break;
    case tValueKind::kF64:
      if (std::isfinite(value.f64Value)) {
        char* at = out.room(32);
        out.commit(std::to_chars(at, at + 32, value.f64Value).ptr);
      } else {
        out.put(formatF64(value.f64Value));
      }
      break;
    case tValueKind::kWideString:
      putQuoted(out, value, false);
      break;
    case tValueKind::kGuid:
      putGuid(out, value.guidWords);
      break;
  }
}

std::string_view kindName(tValueKind kind) {
  switch (kind) {
    case tValueKind::kI32:
      return "i32";
    case tValueKind::kU32:
      return "u32";
    case tValueKind::kU64:
      return "u64";
    case tValueKind::kF64:
      return "f64";
    case tValueKind::kWideString:
      return "wide string";
    case tValueKind::kGuid:
      return "GUID";
  }
  return "";
}

}  // namespace zudirodTool
