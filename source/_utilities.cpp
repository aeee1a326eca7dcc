#include "zudirod/_utilities.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "source/report.h"

namespace nVELDRA100 {

namespace {
constexpr const char* kSourceFile = "_utilities";

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Digits beyond 'Z' occur only in bases above 36; they continue at code 55 + value.
char digitCharacter(u32 digit) {
  return digit < 36 ? kDigits[digit] : static_cast<char>(55 + digit);
}

u32 effectiveBase(u32 base) { return base < 2 ? 10 : base; }

// Every two-digit text of a base, "00" to "99" for base 10, so that digits go out in pairs.
template <u32 kBase>
struct tDigitPairs {
  char text[2 * kBase * kBase];
  constexpr tDigitPairs() : text() {
    for (u32 i = 0; i < kBase * kBase; ++i) {
      text[2 * i] = kDigits[i / kBase];
      text[2 * i + 1] = kDigits[i % kBase];
    }
  }
};
template <u32 kBase>
constexpr tDigitPairs<kBase> kDigitPairs{};

// Significant bits of a value, and 1 for 0 so that it still gets one digit.
u32 bitWidth(u32 value) { return 32 - static_cast<u32>(__builtin_clz(value | 1)); }
u32 bitWidth(std::uint64_t value) { return 64 - static_cast<u32>(__builtin_clzll(value | 1)); }

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

// From the bit width: 1233 / 4096 is just above log10(2), so the estimate is the digit count
// or one more. `value | 1` has the same count as `value` and gives 0 one digit.
template <class Unsigned>
u32 decimalDigitCount(Unsigned value) {
  const u32 estimate = (bitWidth(value) * 1233) >> 12;
  return estimate + 1 - ((value | 1) < kPowersOfTen[estimate]);
}

// Four digits per step while the fourth power of the base fits in 32 bits, one otherwise.
template <class Unsigned>
u32 digitCount(Unsigned value, u32 base) {
  u32 count = 1;
  if (base <= 255) {
    const u32 square = base * base;
    const u32 cube = square * base;
    const Unsigned fourth = Unsigned{cube} * base;
    for (;; value /= fourth, count += 4) {
      if (value < base) return count;
      if (value < square) return count + 1;
      if (value < cube) return count + 2;
      if (value < fourth) return count + 3;
    }
  }
  for (; value >= base; value /= base) ++count;
  return count;
}

// Every formatter knows the digit count before it writes, so the digits go straight to their
// places, least significant first, and need no reversal. The "...Before" helpers write digits
// that end just before `end` and return where they begin.

// Inlined into each formatter: for a short value the call would cost as much as the digits.
template <u32 kBase, class Unsigned>
inline char* writePairsBefore(char* end, Unsigned value) {
  constexpr Unsigned kSquare = kBase * kBase;
  for (; value >= kSquare; value /= kSquare) {
    end -= 2;
    std::memcpy(end, kDigitPairs<kBase>.text + 2 * (value % kSquare), 2);
  }
  if (value >= kBase) {
    end -= 2;
    std::memcpy(end, kDigitPairs<kBase>.text + 2 * value, 2);
  } else {
    *--end = kDigits[value];
  }
  return end;
}

char* writeDecimalDigits(char* out, u32 value) {
  char* const end = out + decimalDigitCount(value);
  writePairsBefore<10>(end, value);
  *end = 0;
  return end;
}

// Eight digits at a time while the value needs 64 bits, so that a 32-bit processor makes one
// 64-bit division per eight digits instead of one per two.
char* writeDecimalDigits(char* out, std::uint64_t value) {
  char* const end = out + decimalDigitCount(value);
  char* digits = end;
  for (; value > UINT32_MAX; value /= 100000000) {
    u32 block = static_cast<u32>(value % 100000000);
    for (int i = 0; i < 4; ++i, block /= 100) {
      digits -= 2;
      std::memcpy(digits, kDigitPairs<10>.text + 2 * (block % 100), 2);
    }
  }
  writePairsBefore<10>(digits, static_cast<u32>(value));
  *end = 0;
  return end;
}

// Bases 2, 8 and 16: the digit count follows from the bit width.
template <u32 kBitsPerDigit, class Unsigned>
char* writePowerOfTwoDigits(char* out, Unsigned value) {
  char* const end = out + (bitWidth(value) + kBitsPerDigit - 1) / kBitsPerDigit;
  writePairsBefore<1u << kBitsPerDigit>(end, value);
  *end = 0;
  return end;
}

// Any base, one digit per division.
char* writeDigitsBefore(char* end, u32 value, u32 base) {
  for (; value >= base; value /= base) *--end = digitCharacter(value % base);
  *--end = digitCharacter(value);
  return end;
}

// Exactly `count` digits, zero-padded on the left.
char* writeDigitsBefore(char* end, u32 value, u32 base, u32 count) {
  for (u32 i = 0; i < count; ++i, value /= base) *--end = digitCharacter(value % base);
  return end;
}

char* writeGeneralDigits(char* out, u32 value, u32 base) {
  char* const end = out + digitCount(value, base);
  writeDigitsBefore(end, value, base);
  *end = 0;
  return end;
}

// A value beyond 32 bits is cut into parts of as many digits as the largest power of the base
// that fits in 32 bits, so that one or two 64-bit divisions are made and every other division
// is a 32-bit one, much cheaper on a 32-bit processor. Two parts always suffice: the power is
// above 2^32 / base, so what is left after two is below base^2, or below 2^32 for a base of
// 2^16 or more.
char* writeGeneralDigits(char* out, std::uint64_t value, u32 base) {
  u32 power = base;
  u32 digitsPerPart = 1;
  for (; power <= UINT32_MAX / base; power *= base) ++digitsPerPart;
  u32 parts[2];  // least significant first
  u32 partCount = 0;
  for (; value > UINT32_MAX; value /= power) parts[partCount++] = static_cast<u32>(value % power);
  const u32 top = static_cast<u32>(value);
  char* const end = out + digitCount(top, base) + partCount * digitsPerPart;
  char* digits = end;
  for (u32 i = 0; i < partCount; ++i) {
    digits = writeDigitsBefore(digits, parts[i], base, digitsPerPart);
  }
  writeDigitsBefore(digits, top, base);
  *end = 0;
  return end;
}

template <class Unsigned>
char* writeDigitsInBase(char* out, Unsigned value, u32 base) {
  switch (base) {
    case 10:
      return writeDecimalDigits(out, value);
    case 16:
      return writePowerOfTwoDigits<4>(out, value);
    case 8:
      return writePowerOfTwoDigits<3>(out, value);
    case 2:
      return writePowerOfTwoDigits<1>(out, value);
    default:
      return writeGeneralDigits(out, value, base);
  }
}

// A 64-bit value that fits in 32 bits is written as one.
char* writeDigits(char* out, std::uint64_t value, u32 base) {
  if (value <= UINT32_MAX) return writeDigitsInBase(out, static_cast<u32>(value), base);
  return writeDigitsInBase(out, value, base);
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
  return writeDigitsInBase(buffer, value, effectiveBase(base));
}

char* itoa(char* buffer, u64 value, u32 base) {
  return writeDigits(buffer, value.value(), effectiveBase(base));
}

char* itoa(char* buffer, i64 value, u32 base) {
  return writeDigits(writeSign(buffer, value), magnitudeOf(value), effectiveBase(base));
}

char* xitoa(char* buffer, u32 value, u32 base) {
  base = effectiveBase(base);
  return writeDigitsInBase(writeBasePrefix(buffer, base), value, base);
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
  target.assignBytes(source.data(), source.size());
  checkContainer(target, status, kSourceFile, __LINE__);
}

}  // namespace nVELDRA100
