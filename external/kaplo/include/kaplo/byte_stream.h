// The broker's byte streams: a writer into a growable buffer and a reader over a span of bytes.
// The encoding is in external/kaplo/ENCODING.md. The reader never reads past its span: a
// truncation, a value of another kind or a length that cannot fit gives a negative status.
#ifndef KAPLO_BYTE_STREAM_H_
#define KAPLO_BYTE_STREAM_H_

#include "kaplo/export.h"
#include "kaplo/stream.h"

namespace nKAPLO100 {

// Objects nested deeper than this (an object read while reading another) are refused.
constexpr u32 kMaxObjectNesting = 32;

// Class names longer than this many bytes are neither written nor read.
constexpr u32 kMaxClassNameLength = 256;

// Tags that open each value in the stream.
enum tStreamTag : u8 {
  kTagI32 = 0x01,
  kTagU32 = 0x02,
  kTagU64 = 0x03,
  kTagF64 = 0x04,
  kTagWideString = 0x05,
  kTagObjectBegin = 0x06,
  kTagObjectEnd = 0x07,
};

class KAPLO_EXPORT tByteStreamWriter : public iObjectWriter {
 public:
  tByteStreamWriter() = default;
  ~tByteStreamWriter() override;
  tByteStreamWriter(const tByteStreamWriter&) = delete;
  tByteStreamWriter& operator=(const tByteStreamWriter&) = delete;

  void writeWideString(const char16_t* units, u32 length, i32& status) override;
  void writeI32(i32 value, i32& status) override;
  void writeU32(u32 value, i32& status) override;
  void writeU64(u64 value, i32& status) override;
  void writeF64(f64 value, i32& status) override;
  void writeObject(const iExternalizable& object, i32& status) override;

  const u8* data() const { return data_; }
  u32 size() const { return size_; }

 private:
  // Room for `count` more bytes at the end, or null (kStatusNoStorage in `status`).
  u8* extend(u32 count, i32& status);
  void putTagged(u8 tag, const void* payload, u32 length, i32& status);

  u8* data_ = nullptr;
  u32 size_ = 0;
  u32 capacity_ = 0;
};

class KAPLO_EXPORT tByteStreamReader : public iObjectReader {
 public:
  // Reads the `size` bytes at `data`, which must outlive the reader.
  tByteStreamReader(const u8* data, u32 size) : data_(data), size_(size) {}
  ~tByteStreamReader() override;

  void readWideString(iWideStringSink& target, i32& status) override;
  i32 readI32(i32& status) override;
  u32 readU32(i32& status) override;
  u64 readU64(i32& status) override;
  f64 readF64(i32& status) override;
  iExternalizable* readObject(i32& status) override;

  // Bytes consumed so far and bytes left.
  u32 position() const { return position_; }
  u32 remaining() const { return size_ - position_; }

 private:
  // Consumes `tag` and `length` payload bytes and returns the payload, or null with `status`.
  const u8* take(u8 tag, u32 length, i32& status);
  bool takeLength(u8 tag, u32 unitSize, u32& length, i32& status);

  const u8* data_;
  u32 size_;
  u32 position_ = 0;
  u32 depth_ = 0;
};

}  // namespace nKAPLO100

#endif  // KAPLO_BYTE_STREAM_H_
