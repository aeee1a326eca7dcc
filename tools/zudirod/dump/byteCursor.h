// A bounded reader of the broker's tagged values (external/kaplo/ENCODING.md) over a span of
// bytes, for the dump. It never reads past the span.
//
// Every read names what the caller expects there ("the count of i32Values", expectedValue.h), so
// that a failure can say what was expected at which byte offset and what was found. A failed read
// consumes nothing and keeps the first failure in error(). Class names in the messages are escaped
// (escapeText, valueText.h).
//
// findObjectEnd steps over the values of an object by their tags and lengths alone, reading none
// of them: it finds an object's extent at a small part of what decoding it costs.
#ifndef ZUDIROD_TOOL_BYTECURSOR_H_
#define ZUDIROD_TOOL_BYTECURSOR_H_

#include <string>
#include <string_view>

#include "qel/types.h"
#include "tools/zudirod/decodedValue.h"
#include "tools/zudirod/dump/expectedValue.h"

namespace zudirodTool {

struct tDecodeError {
  u32 offset = 0;       // where the value that could not be read starts
  std::string message;  // what was expected there and what was found
  // The bytes ran out before the value did: more bytes could have completed it. Any other
  // failure stays a failure whatever follows.
  bool cutShort = false;
  // Memory ran out while decoding: no fault of the stream, and no offset or message.
  bool outOfMemory = false;
};

// The name of the value kind a tag opens ("u32", "wide string", ...), or null for no tag.
const char* tagKindName(u8 tag);

class tByteCursor {
 public:
  tByteCursor(const u8* data, u32 size, u32 position = 0)
      : data_(data), size_(size), position_(position) {}

  // A new cursor over the same bytes, at `position`.
  tByteCursor at(u32 position) const { return tByteCursor(data_, size_, position); }

  u32 position() const { return position_; }
  u32 size() const { return size_; }
  bool atEnd() const { return position_ == size_; }

  // The tag of the next value; false at the end of the stream. Consumes nothing.
  bool peekTag(u8& tag) const;

  // Reads one scalar value opened by `tag` (i32, u32, u64, f64 or wide string) into `value`,
  // with its kind, offset and end set. `what` names the value in a failure.
  bool readScalar(u8 tag, const tExpected& what, tDecodedValue& value);

  // Reads a GUID, four u32 values, as one value of kind kGuid. `what` names the GUID, and with
  // "word <i> of the GUID " before it each word.
  bool readGuid(const tExpected& what, tDecodedValue& value);

  // Reads a value of `kind`: a scalar of its tag, or a GUID.
  bool readKind(tValueKind kind, const tExpected& what, tDecodedValue& value);

  // Reads whatever scalar comes next; a begin or end tag of an object is a failure.
  bool readAnyScalar(const tExpected& what, tDecodedValue& value);

  // Reads an object's begin tag and class name, a view of the stream's bytes; `offset`
  // receives where the object starts.
  bool readObjectBegin(const tExpected& what, std::string_view& className, u32& offset);

  // Reads the end tag that closes the object of the class `className`.
  bool readObjectEnd(std::string_view className);

  // Where the object that opens at the cursor ends, one past its end tag: false, with no
  // failure recorded, when no object opens there or its bytes end before it does. Consumes
  // nothing.
  bool findObjectEnd(u32& end) const;

  // Records a failure at `offset` unless one is recorded already; returns false. `cutShort`
  // marks a failure for want of bytes.
  bool fail(u32 offset, const std::string& message, bool cutShort = false);

  const tDecodeError& error() const { return error_; }

 private:
  // Checks that the next value is opened by `tag` and that `length` bytes follow the tag.
  bool expect(u8 tag, u32 length, const tExpected& what);
  // Reads the u32 length that follows the tag at the current position, without consuming.
  bool peekLength(const tExpected& what, u32& length);
  u32 left() const { return size_ - position_; }
  u32 getU32(u32 at) const {
    return static_cast<u32>(data_[at]) | static_cast<u32>(data_[at + 1]) << 8 |
           static_cast<u32>(data_[at + 2]) << 16 | static_cast<u32>(data_[at + 3]) << 24;
  }

  const u8* data_;
  u32 size_;
  u32 position_;
  bool failed_ = false;
  tDecodeError error_;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_BYTECURSOR_H_
