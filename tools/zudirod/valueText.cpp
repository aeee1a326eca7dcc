#include "valueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace zudirodTool {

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

namespace {

template <class tText>
std::string quoteUnits(const tText& text) {
  std::string quoted = "\"";
  for (auto unit : text) {
    const unsigned code =
        static_cast<unsigned>(static_cast<std::make_unsigned_t<decltype(unit)>>(unit));
    switch (code) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (code >= 0x20 && code < 0x7F) {
          quoted += static_cast<char>(code);
        } else {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", code);
          quoted += escape;
        }
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string quote(const std::u16string& text) { return quoteUnits(text); }

std::string quote(const std::string& text) { return quoteUnits(text); }

std::string formatScalar(const tDecodedValue& value) {
  switch (value.kind) {
    case tValueKind::kI32:
      return std::to_string(value.i32Value);
    case tValueKind::kU32:
      return std::to_string(value.u32Value);
    case tValueKind::kU64:
      return std::to_string(value.u64Value);
    case tValueKind::kF64:
      return formatF64(value.f64Value);
    case tValueKind::kWideString:
      return quote(value.text);
    case tValueKind::kGuid:
      return formatGuid(value.guidWords);
    default:
      return "";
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
    case tValueKind::kObject:
      return "object";
    default:
      return "";
  }
}

}  // namespace zudirodTool
