/*
 * Formats integers with std::to_chars and appends to a recording of standard vectors, in a library
 * of its own so that a caller pays for a real call. Both integer widths share one digit writer;
 * the prefixed forms write the prefix first and pass its end on as the start of the digits.
 */
#include "bench/call_boundary.h"

#include <charconv>
#include <cstring>

namespace zudirodBench {

namespace {

// `out` needs room for 65 bytes: 64 digits for a 64-bit value in base 2, and the zero byte.
template <class Unsigned>
char* writeDigits(char* out, Unsigned value, std::uint32_t base) {
  char* end;
  switch (base) {
    case 10:
      end = std::to_chars(out, out + 64, value).ptr;
      break;
    case 16:
      end = std::to_chars(out, out + 64, value, 16).ptr;
      break;
    default:
      end = std::to_chars(out, out + 64, value, static_cast<int>(base)).ptr;
      break;
  }
  *end = 0;
  return end;
}

char* writePrefix(char* out, std::uint32_t base) {
  if (base == 16) {
    std::memcpy(out, "0x", 2);
    return out + 2;
  }
  if (base == 10) return out;
  char* end = std::to_chars(out, out + 4, base).ptr;
  *end = '#';
  return end + 1;
}

}  // namespace

char* toCharsBehindCall(char* out, std::uint32_t value, std::uint32_t base) {
  return writeDigits(out, value, base);
}

char* toCharsBehindCall(char* out, std::uint64_t value, std::uint32_t base) {
  return writeDigits(out, value, base);
}

char* prefixedToCharsBehindCall(char* out, std::uint32_t value, std::uint32_t base) {
  return writeDigits(writePrefix(out, base), value, base);
}

char* prefixedToCharsBehindCall(char* out, std::uint64_t value, std::uint32_t base) {
  return writeDigits(writePrefix(out, base), value, base);
}

void recordBehindCall(tStdRecording& recording, std::int32_t usage, std::int32_t value) {
  if (recording.status < 0) return;
  recording.control.push_back({usage, 0, 1});
  recording.values.push_back(value);
}

}  // namespace zudirodBench
