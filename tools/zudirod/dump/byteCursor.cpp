/*
 * Reads tagged values from a byte span, checking the bounds before each access and describing in
 * words what went wrong. The public reads rest on expect, which checks the tag and the bytes after
 * it, and on peekLength, which fetches the length of strings and class names. Each read moves
 * position_ only once the value has passed its checks, or puts it back, so a failed read leaves
 * the cursor where it was. Failures go through fail, which keeps the first one, so a later failure
 * on the same cursor does not replace the original cause. findObjectEnd stands apart: it walks
 * with its own offset and records nothing.
 */
#include "tools/zudirod/dump/byteCursor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kaplo/byte_stream.h"

namespace zudirodTool {

namespace {

using namespace nKAPLO100;

// Tag and u32 length that open a wide string or an object.
constexpr u32 kLengthHeaderSize = 5;

std::string hexByte(u8 value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
  return text;
}

std::string describeTag(u8 tag) {
  const char* kind = tagKindName(tag);
  if (kind == nullptr) return "an unknown tag " + hexByte(tag);
  return std::string(kind) + ", tag " + hexByte(tag);
}

// Puts the tag in parentheses, whereas describeTag uses a comma because expect already wraps its
// text in parentheses.
std::string describeFound(u8 tag) {
  const char* kind = tagKindName(tag);
  if (kind == nullptr) return describeTag(tag);
  return std::string(kind) + " (tag " + hexByte(tag) + ")";
}

// The payload that follows the tag of a fixed-size value, in bytes.
u32 payloadSize(u8 tag) {
  switch (tag) {
    case kTagI32:
    case kTagU32:
      return 4;
    case kTagU64:
    case kTagF64:
      return 8;
    default:
      // Zero stands for every tag without a fixed payload, including strings, object tags and
      // unknown ones; callers test for it.
      return 0;
  }
}

}  // namespace

const char* tagKindName(u8 tag) {
  switch (tag) {
    case kTagI32:
      return "i32";
    case kTagU32:
      return "u32";
    case kTagU64:
      return "u64";
    case kTagF64:
      return "f64";
    case kTagWideString:
      return "wide string";
    case kTagObjectBegin:
      return "object";
    case kTagObjectEnd:
      return "end of object";
    default:
      return nullptr;
  }
}

bool tByteCursor::peekTag(u8& tag) const {
  if (atEnd()) return false;
  tag = data_[position_];
  return true;
}

bool tByteCursor::fail(u32 offset, const std::string& message, bool cutShort) {
  // Only the first failure is stored. The constant false result lets callers write "return
  // fail(...)".
  if (!failed_) {
    failed_ = true;
    error_.offset = offset;
    error_.message = message;
    error_.cutShort = cutShort;
  }
  return false;
}

bool tByteCursor::expect(u8 tag, u32 length, const tExpected& what) {
  // A lambda, so that the text is built only when a check fails and not on every successful read.
  const auto expected = [&] { return "expected " + what.text() + " (" + describeTag(tag) + ")"; };
  u8 found;
  if (!peekTag(found)) return fail(position_, expected() + ", but the stream ends there", true);
  if (found != tag) return fail(position_, expected() + ", but found " + describeFound(found));
  // peekTag has succeeded, so left() is at least 1 and the subtraction cannot wrap.
  if (left() - 1 < length) {
    return fail(position_,
                expected() + " with " + std::to_string(length) + " bytes after the tag, but only " +
                    std::to_string(left() - 1) + " follow it",
                true);
  }
  return true;
}

bool tByteCursor::peekLength(const tExpected& what, u32& length) {
  // Callers run expect first, which guarantees the tag byte; without that, left() - 1 in the
  // message could wrap. With 3 bytes left, the message says that 2 follow the tag.
  if (left() < kLengthHeaderSize) {
    return fail(position_,
                "expected " + what.text() + ": a 4-byte length after the tag, but only " +
                    std::to_string(left() - 1) + " bytes follow the tag",
                true);
  }
  length = getU32(position_ + 1);
  return true;
}

bool tByteCursor::readScalar(u8 tag, const tExpected& what, tDecodedValue& value) {
  const u32 start = position_;
  if (tag == kTagWideString) {
    u32 units;
    if (!expect(tag, 0, what) || !peekLength(what, units)) return false;
    // Doubling in 64 bits avoids wrapping: 0x80000000 units would come to 0 bytes in a u32 and
    // pass the check below. A string of 3 units takes 5 + 6 = 11 bytes in all.
    const std::uint64_t bytes = std::uint64_t{units} * 2;
    if (bytes > left() - kLengthHeaderSize) {
      return fail(start,
                  "expected " + what.text() + ": a wide string of " + std::to_string(units) +
                      " units (" + std::to_string(bytes) + " bytes), but only " +
                      std::to_string(left() - kLengthHeaderSize) + " bytes follow its length",
                  true);
    }
    value.kind = tValueKind::kWideString;
    // The units are not copied. The pointer refers to the stream's bytes, which must outlive the
    // value, and nothing here aligns it for 16-bit access.
    value.units = data_ + start + kLengthHeaderSize;
    value.unitCount = units;
    position_ = start + kLengthHeaderSize + static_cast<u32>(bytes);
  } else {
    const u32 length = payloadSize(tag);
    // Object tags and unknown tags end here, since payloadSize knows no size for them.
    if (length == 0) return fail(start, "cannot read " + what.text() + " as " + describeTag(tag));
    if (!expect(tag, length, what)) return false;
    const u32 low = getU32(start + 1);
    // The high word is read only for 8-byte payloads; for a 4-byte one those bytes belong to the
    // next value or lie past the end.
    const u32 high = length == 8 ? getU32(start + 5) : 0;
    // The low word comes first in the stream: low 1 and high 1 give 4294967297.
    const std::uint64_t wide = std::uint64_t{high} << 32 | low;
    switch (tag) {
      case kTagI32:
        value.kind = tValueKind::kI32;
        value.i32Value = static_cast<i32>(low);
        break;
      case kTagU32:
        value.kind = tValueKind::kU32;
        value.u32Value = low;
        break;
      case kTagU64:
        value.kind = tValueKind::kU64;
        value.u64Value = wide;
        break;
      default:
        value.kind = tValueKind::kF64;
        // Copies the bit pattern; a conversion from integer to f64 would change the value.
        std::memcpy(&value.f64Value, &wide, sizeof wide);
        break;
    }
    position_ = start + 1 + length;
  }
  value.offset = start;
  value.end = position_;
  return true;
}

bool tByteCursor::readGuid(const tExpected& what, tDecodedValue& value) {
  const u32 start = position_;
  for (u32 i = 0; i < 4; ++i) {
    tDecodedValue word;
    static const char* const kWords[] = {"word 0 of the GUID ", "word 1 of the GUID ",
                                         "word 2 of the GUID ", "word 3 of the GUID "};
    tExpected wordWhat = what;
    wordWhat.prefix = kWords[i];
    if (!readScalar(kTagU32, wordWhat, word)) {
      // Earlier words have already moved the cursor, 5 bytes each. A failure at word 2 therefore
      // goes back 10 bytes, while the recorded error still points at word 2.
      position_ = start;
      return false;
    }
    value.guidWords[i] = word.u32Value;
  }
  value.kind = tValueKind::kGuid;
  value.offset = start;
  value.end = position_;
  return true;
}

bool tByteCursor::readKind(tValueKind kind, const tExpected& what, tDecodedValue& value) {
  switch (kind) {
    case tValueKind::kI32:
      return readScalar(kTagI32, what, value);
    case tValueKind::kU32:
      return readScalar(kTagU32, what, value);
    case tValueKind::kU64:
      return readScalar(kTagU64, what, value);
    case tValueKind::kF64:
      return readScalar(kTagF64, what, value);
    case tValueKind::kWideString:
      return readScalar(kTagWideString, what, value);
    default:
      // Every kind without a case above is read as a GUID, so a new scalar kind needs its own
      // case.
      return readGuid(what, value);
  }
}

bool tByteCursor::readAnyScalar(const tExpected& what, tDecodedValue& value) {
  u8 tag;
  if (!peekTag(tag)) {
    return fail(position_, "expected " + what.text() + ", but the stream ends there", true);
  }
  // Rejecting these tags here lets the message say what was found; readScalar would only report
  // that it cannot read such a tag.
  if (tag == kTagObjectBegin || tag == kTagObjectEnd || tagKindName(tag) == nullptr) {
    return fail(position_, "expected " + what.text() + ", but found " + describeFound(tag));
  }
  return readScalar(tag, what, value);
}

bool tByteCursor::readObjectBegin(const tExpected& what, std::string_view& className, u32& offset) {
  // Set before any check, so the caller has the start of the object even when the read fails.
  offset = position_;
  u32 length;
  if (!expect(kTagObjectBegin, 0, what) || !peekLength(what, length)) return false;
  if (length == 0) return fail(offset, "expected " + what.text() + ", but its class name is empty");
  // The limit is tested before the remaining bytes. An overlong name is thus a final failure and
  // not one marked cutShort, which more bytes might cure.
  if (length > kMaxClassNameLength) {
    return fail(offset, "expected " + what.text() + ", but its class name is " +
                            std::to_string(length) + " bytes long (at most " +
                            std::to_string(kMaxClassNameLength) + ")");
  }
  if (length > left() - kLengthHeaderSize) {
    return fail(offset,
                "expected " + what.text() + ": a class name of " + std::to_string(length) +
                    " bytes, but only " + std::to_string(left() - kLengthHeaderSize) +
                    " bytes follow its length",
                true);
  }
  const char* name = reinterpret_cast<const char*>(data_ + offset + kLengthHeaderSize);
  if (std::memchr(name, 0, length) != nullptr) {
    return fail(offset, "expected " + what.text() + ", but its class name holds a zero byte");
  }
  // The view points into the stream and has no terminating zero, so it is valid only as long as
  // the stream's bytes are.
  className = std::string_view(name, length);
  position_ = offset + kLengthHeaderSize + length;
  return true;
}

bool tByteCursor::readObjectEnd(std::string_view className) {
  tExpected end = classNamed(className);
  end.prefix = "the end of the object ";
  if (!expect(kTagObjectEnd, 0, end)) return false;
  ++position_;
  return true;
}

bool tByteCursor::findObjectEnd(u32& end) const {
  if (atEnd() || data_[position_] != kTagObjectBegin) return false;
  // Steps a private offset from tag to tag and counts open objects until the first one closes. For
  // an object with a 3-byte class name and one i32, the steps are 8, 5 and 1, so the end lies 14
  // bytes after the start.
  u32 at = position_;
  u32 open = 0;
  do {
    // Reaching the end of the span with an object still open means that its bytes ran out; this
    // test must precede the read of data_[at].
    if (at == size_) return false;
    const u8 tag = data_[at];
    const u32 left = size_ - at;
    std::uint64_t length = 0;
    if (tag == kTagObjectBegin || tag == kTagWideString) {
      if (left < kLengthHeaderSize) return false;
      // The count is held in 64 bits, so that neither doubling it nor adding the header can wrap.
      const std::uint64_t count = getU32(at + 1);
      length = kLengthHeaderSize + (tag == kTagWideString ? 2 * count : count);
      if (tag == kTagObjectBegin) ++open;
    } else if (tag == kTagObjectEnd) {
      length = 1;
      // This cannot go below zero: the first value is known to open an object, and the loop stops
      // as soon as the count returns to 0.
      --open;
    } else {
      length = payloadSize(tag) + 1;
      // A length of 1 means payloadSize gave 0, so the tag is unknown and there is no telling
      // where the next value starts.
      if (length == 1) return false;
    }
    // Once this has passed, the length fits in a u32 and `at` cannot move beyond size_.
    if (length > left) return false;
    at += static_cast<u32>(length);
  } while (open > 0);
  end = at;
  return true;
}

}  // namespace zudirodTool
