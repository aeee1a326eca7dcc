// The bytes of a write through the broker's byte stream writer: of any sequence of writes, of
// an object's own stream form (writeExternal), or of an object written as one (writeObject,
// with its class name and closing). Each expects the write to succeed.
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

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_STREAM_BYTES_H_
