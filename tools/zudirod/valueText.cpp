#include "valueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zudirodTool {

namespace {

constexpr unsigned kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The quoted form of one unit, without the quotes, written into `room`.
std::string_view unitText(unsigned unit, char (&room)[8]) {
  switch (unit) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      if (unit >= 0x20 && unit < 0x7F) {
        room[0] = static_cast<char>(unit);
        return std::string_view(room, 1);
      }
      std::snprintf(room, sizeof room, "\\u%04X", unit);
      return std::string_view(room, 6);
  }
}

// The units from `index` on of `wide` that make one code point: two for a surrogate pair, else
// one.
u32 codePointLength(const tDecodedValue& wide, u32 index) {
  const bool pair = isHighSurrogate(wide.unit(index)) && index + 1 < wide.unitCount &&
                    isLowSurrogate(wide.unit(index + 1));
  return pair ? 2 : 1;
}

}  // namespace

std::string formatF64(f64 value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string formatGuid(const u32 (&words)[4]) {
  char text[40];
  std::snprintf(
      text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
      static_cast<unsigned>(words[0]), static_cast<unsigned>(words[1] & 0xFFFF),
      static_cast<unsigned>(words[1] >> 16), static_cast<unsigned>(words[2] & 0xFF),
      static_cast<unsigned>((words[2] >> 8) & 0xFF), static_cast<unsigned>((words[2] >> 16) & 0xFF),
      static_cast<unsigned>(words[2] >> 24), static_cast<unsigned>(words[3] & 0xFF),
      static_cast<unsigned>((words[3] >> 8) & 0xFF), static_cast<unsigned>((words[3] >> 16) & 0xFF),
      static_cast<unsigned>(words[3] >> 24));
  return text;
}

std::string escapeText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      escaped += character;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(byte));
      escaped += hex;
    }
  }
  return escaped;
}

std::string quote(const std::u16string& text) {
  std::string quoted = "\"";
  char room[8];
  for (const char16_t unit : text) quoted += unitText(unit, room);
  return quoted + "\"";
}

std::string quote(std::string_view text) {
  std::string quoted = "\"";
  char room[8];
  for (const char byte : text) quoted += unitText(static_cast<unsigned char>(byte), room);
  return quoted + "\"";
}

bool isWellFormed(const tDecodedValue& wide) {
  for (u32 i = 0; i < wide.unitCount;) {
    const u32 length = codePointLength(wide, i);
    if (length == 1 && (isHighSurrogate(wide.unit(i)) || isLowSurrogate(wide.unit(i)))) {
      return false;
    }
    i += length;
  }
  return true;
}

void putQuoted(tOutput& out, const tDecodedValue& wide, bool replaceLoneSurrogates) {
  char room[8];
  out.put('"');
  for (u32 i = 0; i < wide.unitCount;) {
    const u32 length = codePointLength(wide, i);
    const unsigned unit = wide.unit(i);
    const bool lone = length == 1 && (isHighSurrogate(unit) || isLowSurrogate(unit));
    out.put(unitText(lone && replaceLoneSurrogates ? kReplacementCharacter : unit, room));
    if (length == 2) out.put(unitText(wide.unit(i + 1), room));
    i += length;
  }
  out.put('"');
}

void putScalar(tOutput& out, const tDecodedValue& value) {
  switch (value.kind) {
    case tValueKind::kI32:
      out.put(std::to_string(value.i32Value));
      break;
    case tValueKind::kU32:
      out.put(std::to_string(value.u32Value));
      break;
    case tValueKind::kU64:
      out.put(std::to_string(value.u64Value));
      break;
    case tValueKind::kF64:
      out.put(formatF64(value.f64Value));
      break;
    case tValueKind::kWideString:
      putQuoted(out, value, false);
      break;
    case tValueKind::kGuid:
      out.put(formatGuid(value.guidWords));
      break;
  }
}

const char* kindName(tValueKind kind) {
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
