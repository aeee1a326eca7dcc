#include "_utilities.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "report.h"

namespace nVELDRA100 {

namespace {
constexpr const char* kSourceFile = "_utilities";

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Digits of value 36 and more only occur in bases beyond 36; they continue at code 55 + value.
char digitCharacter(u32 digit) { return static_cast<char>(digit < 10 ? '0' + digit : 55 + digit); }

u32 effectiveBase(u32 base) { return base < 2 ? 10 : base; }

// The number of bits per digit of a base that is a power of two up to 32, else 0.
u32 bitsPerDigit(u32 base) {
  switch (base) {
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    case 16:
      return 4;
    case 32:
      return 5;
    default:
      return 0;
  }
}

// Significant bits of a value, and 1 for 0 so that it still gets one digit.
u32 bitWidth(u32 value) { return 32 - __builtin_clz(value | 1); }
u32 bitWidth(std::uint64_t value) { return 64 - __builtin_clzll(value | 1); }

// The digit count follows from the bit width, so the digits go straight to their places.
template <class Unsigned>
char* writeShiftedDigits(char* out, Unsigned value, u32 shift) {
  char* const end = out + (bitWidth(value) + shift - 1) / shift;
  const Unsigned mask = (Unsigned{1} << shift) - 1;
  char* digit = end;
  do {
    *--digit = kDigits[value & mask];
    value >>= shift;
  } while (digit != out);
  *end = 0;
  return end;
}

template <class Unsigned>
char* writeDecimalDigits(char* out, Unsigned value) {
  char* const end =
      std::to_chars(out, out + std::numeric_limits<Unsigned>::digits10 + 1, value).ptr;
  *end = 0;
  return end;
}

// Any base: digits from the least significant one into scratch space, then copied in order.
// Once the value fits in 32 bits the loop goes on with 32-bit division, which is much cheaper
// on a 32-bit processor.
char* writeDividedDigits(char* out, std::uint64_t value, u32 base) {
  char scratch[64];
  char* digit = scratch + sizeof scratch;
  while (value > UINT32_MAX) {
    const std::uint64_t quotient = value / base;
    *--digit = digitCharacter(static_cast<u32>(value - quotient * base));
    value = quotient;
  }
  u32 rest = static_cast<u32>(value);
  do {
    const u32 quotient = rest / base;
    *--digit = digitCharacter(rest - quotient * base);
    rest = quotient;
  } while (rest != 0);
  const std::size_t count = static_cast<std::size_t>(scratch + sizeof scratch - digit);
  std::memcpy(out, digit, count);
  out[count] = 0;
  return out + count;
}

char* writeDigits(char* out, u32 value, u32 base) {
  if (base == 10) return writeDecimalDigits(out, value);
  if (const u32 shift = bitsPerDigit(base)) return writeShiftedDigits(out, value, shift);
  return writeDividedDigits(out, value, base);
}

char* writeDigits(char* out, std::uint64_t value, u32 base) {
  if (value <= UINT32_MAX) return writeDigits(out, static_cast<u32>(value), base);
  if (base == 10) return writeDecimalDigits(out, value);
  if (const u32 shift = bitsPerDigit(base)) return writeShiftedDigits(out, value, shift);
  return writeDividedDigits(out, value, base);
}

// "0x" for base 16, nothing for base 10, "<base>#" for any other base. Returns where the digits
// go.
char* writeBasePrefix(char* out, u32 base) {
  if (base == 16) {
    out[0] = '0';
    out[1] = 'x';
    return out + 2;
  }
  if (base == 10) return out;
  out = writeDecimalDigits(out, base);
  *out = '#';
  return out + 1;
}

// The magnitude as a 64-bit two's complement negation, so the most negative value gives 2^63.
std::uint64_t magnitudeOf(i64 value) {
  const std::uint64_t bits = (std::uint64_t{value.high()} << 32) | value.low();
  return value.isNegative() ? 0 - bits : bits;
}

char* writeSign(char* out, i64 value) {
  if (value.isNegative()) *out++ = '-';
  return out;
}

bool isWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <class Char>
Char* skipWhitespace(Char* text) {
  while (isWhitespace(*text)) ++text;
  return text;
}

template <class Char>
Char* plainTokenEnd(Char* token) {
  while (*token != 0 && !isWhitespace(*token)) ++token;
  return token;
}

}  // namespace

char* itoa(char* buffer, u32 value, u32 base) {
  return writeDigits(buffer, value, effectiveBase(base));
}

char* itoa(char* buffer, u64 value, u32 base) {
  return writeDigits(buffer, value.value(), effectiveBase(base));
}

char* itoa(char* buffer, i64 value, u32 base) {
  return writeDigits(writeSign(buffer, value), magnitudeOf(value), effectiveBase(base));
}

char* xitoa(char* buffer, u32 value, u32 base) {
  base = effectiveBase(base);
  return writeDigits(writeBasePrefix(buffer, base), value, base);
}

char* xitoa(char* buffer, u64 value, u32 base) {
  base = effectiveBase(base);
  return writeDigits(writeBasePrefix(buffer, base), value.value(), base);
}

char* xitoa(char* buffer, i64 value, u32 base) {
  base = effectiveBase(base);
  return writeDigits(writeBasePrefix(writeSign(buffer, value), base), magnitudeOf(value), base);
}

char* paditoa(char* buffer, u32 value, u32 width, u32 base) {
  base = effectiveBase(base);
  char* const end = buffer + width;
  char* digit = end;
  while (digit != buffer && value != 0) {
    *--digit = digitCharacter(value % base);
    value /= base;
  }
  std::memset(buffer, '0', static_cast<std::size_t>(digit - buffer));
  *end = 0;
  return end;
}

char* xstrrncpy(char* destination, const char* source, u32 length) {
  const std::size_t sourceLength = source != nullptr ? std::strlen(source) : 0;
  const std::size_t copied = sourceLength < length ? sourceLength : length;
  if (copied > 0) std::memmove(destination, source + (sourceLength - copied), copied);
  std::memset(destination + copied, 0, length - copied + 1);
  return destination + length;
}

u32 getTokenCount(const char* text) {
  if (text == nullptr) return 0;
  u32 count = 0;
  for (const char* token = skipWhitespace(text); *token != 0; token = skipWhitespace(token)) {
    ++count;
    if (*token == '"') {
      token = std::strchr(token + 1, '"');
      if (token == nullptr) break;
      ++token;
    } else {
      token = plainTokenEnd(token);
    }
  }
  return count;
}

void tokenizeString(u32 tokenCount, char* text, char** tokens) {
  if (text == nullptr || tokens == nullptr || tokenCount == 0) return;
  char* token = skipWhitespace(text);
  for (u32 stored = 0; stored < tokenCount && *token != 0; ++stored) {
    char* end;
    if (*token == '"') {
      tokens[stored] = token + 1;
      end = std::strchr(token + 1, '"');
      if (end == nullptr) return;
    } else {
      tokens[stored] = token;
      end = plainTokenEnd(token);
      if (*end == 0) return;
    }
    *end = 0;
    token = skipWhitespace(end + 1);
  }
}

void convertNarrowToWideString(const tNarrowString& source, tWideString& target,
                               nHALVEK100::tStatus2& status) {
  checkContainer(source, status, kSourceFile, __LINE__);
  target.clear();
  const bool room = target.reserve(source.size());
  checkContainer(target, status, kSourceFile, __LINE__);
  if (!room) return;
  for (unsigned char byte : source) target.push_back(static_cast<char16_t>(byte));
}

}  // namespace nVELDRA100
