// The bytes of a write through the broker's byte stream writer: of any sequence of writes, of
// an object's own stream form (writeExternal), or of an object written as one (writeObject,
// with its class name and closing). Each expects the write to succeed. And the way back: one
// whole object read from such bytes.
#ifndef ZUDIROD_TESTS_STREAM_BYTES_H_
#define ZUDIROD_TESTS_STREAM_BYTES_H_

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"

namespace zudirodTest {

inline std::vector<u8> bytesOf(const nKAPLO100::tByteStreamWriter& writer) {
  return std::vector<u8>(writer.data(), writer.data() + writer.size());
}

inline std::vector<u8> bytesWrittenBy(
    const std::function<void(nKAPLO100::iObjectWriter&, i32&)>& write) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  write(writer, status);
  EXPECT_EQ(status, 0);
  return bytesOf(writer);
}

template <class tWritable>
std::vector<u8> streamBytesOf(const tWritable& object) {
  return bytesWrittenBy(
      [&](nKAPLO100::iObjectWriter& writer, i32& status) { object.writeExternal(writer, status); });
}

inline std::vector<u8> objectBytesOf(const nKAPLO100::iExternalizable& object) {
  return bytesWrittenBy(
      [&](nKAPLO100::iObjectWriter& writer, i32& status) { writer.writeObject(object, status); });
}

// Reads `bytes` back as one object with the broker's byte stream reader, expecting success with
// every byte used. The caller owns the object; null when the read failed.
inline nKAPLO100::iExternalizable* readWholeObject(const std::vector<u8>& bytes) {
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  nKAPLO100::iExternalizable* object = reader.readObject(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  return object;
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_STREAM_BYTES_H_
