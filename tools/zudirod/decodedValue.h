// One scalar the dump decodes from a stream: an i32, u32, u64, f64 or wide string as the
// stream tags it, or a GUID (four u32 values shown as one), with where it starts and ends.
//
// A wide string is a view of its units in the stream's bytes, which outlive the value; nothing
// of it is copied. A value the decoder derives, such as a count of missing values, is no part
// of the stream and has no offset.
#ifndef ZUDIROD_TOOL_DECODEDVALUE_H_
#define ZUDIROD_TOOL_DECODEDVALUE_H_

#include <cstdint>

#include "qel/types.h"

namespace zudirodTool {

enum class tValueKind { kI32, kU32, kU64, kF64, kWideString, kGuid };

struct tDecodedValue {
  tValueKind kind = tValueKind::kU32;
  u32 offset = 0;  // the first byte
  u32 end = 0;     // one past the last byte
  bool derived = false;

  i32 i32Value = 0;
  u32 u32Value = 0;
  std::uint64_t u64Value = 0;
  f64 f64Value = 0.0;
  const u8* units = nullptr;  // wide strings: unitCount little-endian 16-bit units
  u32 unitCount = 0;
  u32 guidWords[4] = {0, 0, 0, 0};

  char16_t unit(u32 index) const {
    return static_cast<char16_t>(units[2 * index] | units[2 * index + 1] << 8);
  }
};

// A u64 value that the decoder derives rather than reads, such as a count of missing values.
inline tDecodedValue derivedU64(std::uint64_t value) {
  tDecodedValue derived;
  derived.kind = tValueKind::kU64;
  derived.u64Value = value;
  derived.derived = true;
  return derived;
}

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DECODEDVALUE_H_
