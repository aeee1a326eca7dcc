// The platform layer's scalar types. u64 and i64 are two 32-bit words, low word first, passed
// by value; they convert to and from the built-in 64-bit integers.
#ifndef QEL_TYPES_H_
#define QEL_TYPES_H_

#include <cstdint>

typedef std::int32_t i32;
typedef std::uint32_t u32;
typedef std::uint16_t u16;
typedef std::uint8_t u8;
typedef double f64;

class u64 {
 public:
  u64() = default;
  constexpr u64(u32 low, u32 high) : low_(low), high_(high) {}
  // 0x0000000100000002 splits into low 2 and high 1. Being explicit, it keeps built-in integers
  // from converting silently.
  constexpr explicit u64(std::uint64_t value)
      : low_(static_cast<u32>(value)), high_(static_cast<u32>(value >> 32)) {}

  constexpr u32 low() const { return low_; }
  constexpr u32 high() const { return high_; }
  // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  constexpr std::uint64_t value() const { return (std::uint64_t{high_} << 32) | low_; }

  friend constexpr bool operator==(u64 a, u64 b) { return a.low_ == b.low_ && a.high_ == b.high_; }
  friend constexpr bool operator!=(u64 a, u64 b) { return !(a == b); }

 private:
  u32 low_ = 0;
  u32 high_ = 0;
};

class i64 {
 public:
  i64() = default;
  constexpr i64(u32 low, u32 high) : low_(low), high_(high) {}
  // The high half is taken from the unsigned form, so the shift brings in zeros rather than copies
  // of the sign. For -1 both words become 0xFFFFFFFF.
  constexpr explicit i64(std::int64_t value)
      : low_(static_cast<u32>(value)),
        high_(static_cast<u32>(static_cast<std::uint64_t>(value) >> 32)) {}

  constexpr u32 low() const { return low_; }
  constexpr u32 high() const { return high_; }
  constexpr std::int64_t value() const {
    return static_cast<std::int64_t>((std::uint64_t{high_} << 32) | low_);
  }
  // The sign is the top bit of the high word, so the low word never matters: low 0x80000000 with
  // high 0 is positive.
  constexpr bool isNegative() const { return (high_ & 0x80000000u) != 0; }

  friend constexpr bool operator==(i64 a, i64 b) { return a.low_ == b.low_ && a.high_ == b.high_; }
  friend constexpr bool operator!=(i64 a, i64 b) { return !(a == b); }

 private:
  u32 low_ = 0;
  u32 high_ = 0;
};

// Padding or an added member would break the two-word layout, so it stops the build.
static_assert(sizeof(u64) == 8 && sizeof(i64) == 8, "two 32-bit words");

#endif  // QEL_TYPES_H_
