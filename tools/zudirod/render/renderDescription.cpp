/*
 * Renders a description by having the broker's writer serialize it and running the bytes through
 * the dump's decoder into a text or JSON sink. The stream is decoded twice: checkStream counts the
 * top-level values, which writeStream needs before it starts. Output lands in the client's buffer
 * through tBufferOutput, which cuts what does not fit but goes on counting. On failure the length
 * is 0 and the buffer, if it has room, holds an empty string.
 */
#include "zudirod/renderDescription.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "kaplo/byte_stream.h"
#include "tools/zudirod/dump/jsonOutput.h"
#include "tools/zudirod/dump/streamDecoder.h"
#include "tools/zudirod/dump/textOutput.h"
#include "tools/zudirod/dump/usageNames.h"
#include "tools/zudirod/dumpOutput.h"
#include "zudirod/statusCodes.h"

namespace nVELDRA100 {

namespace {

// Output into a client's buffer: keeps what fits, before the NUL, and counts all of it.
class tBufferOutput : public zudirodTool::tOutput {
 public:
  tBufferOutput(char* buffer, u32 capacity) : buffer_(buffer), capacity_(capacity) {}

  // Ends the buffer with its NUL; returns the length of the whole output, at most UINT32_MAX.
  u32 finish() {
    // emit updates kept_ and length_, so pending text must reach it before either is used.
    flush();
    if (capacity_ > 0) buffer_[kept_] = '\0';
    return static_cast<u32>(std::min<std::uint64_t>(length_, UINT32_MAX));
  }

 protected:
  bool emit(std::string_view text) override {
    // One byte stays free for the NUL: with capacity 10 and 7 kept, room is 2, so a text of 5 adds
    // 2 to kept_ and 5 to length_. The test for 0 keeps the unsigned subtraction from wrapping.
    const std::size_t room = capacity_ > 0 ? capacity_ - 1 - kept_ : 0;
    const std::size_t taken = std::min(room, text.size());
    if (taken > 0) std::memcpy(buffer_ + kept_, text.data(), taken);
    kept_ += taken;
    length_ += text.size();
    // Reports success even when text was cut, so that the rest is still produced and counted.
    return true;
  }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t kept_ = 0;
  std::uint64_t length_ = 0;
};

i32 render(const nKAPLO100::iExternalizable& description, const tRenderOptions& options,
           tBufferOutput& out) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  writer.writeObject(description, status);
  // Only negative codes are failures; a positive status is a warning and rendering goes on.
  if (status < 0) return status;
  zudirodTool::tUsageNames names;
  for (u32 i = 0; i < options.usageNameCount; ++i) {
    const tUsageName& usageName = options.usageNames[i];
    if (usageName.name != nullptr && !names.add(usageName.usage, usageName.name)) {
      return kStatusContainerFailure;
    }
  }
  u32 values = 0;
  zudirodTool::tDecodeError error;
  // The broker wrote the stream: the decoder takes every stream it writes.
  if (!zudirodTool::checkStream(writer.data(), writer.size(), values, error)) {
    return kStatusInconsistentContent;
  }
  zudirodTool::tTextSink text(out);
  zudirodTool::tJsonSink json(out);
  zudirodTool::tDumpSink& sink =
      options.form == tRenderForm::kJson ? static_cast<zudirodTool::tDumpSink&>(json) : text;
  // The sink is given the address of names, which therefore has to live until writeStream returns.
  sink.useUsageNames(&names);
  if (!zudirodTool::writeStream(writer.data(), writer.size(), values, sink, error)) {
    return kStatusInconsistentContent;
  }
  return 0;
}

}  // namespace

// The length leaves out the NUL, so a length of at least the capacity means the text was cut. With
// capacity 10 and 25 bytes of output, 9 are kept and length is 25; a buffer of 26 holds it all.
i32 renderDescription(const nKAPLO100::iExternalizable& description, const tRenderOptions& options,
                      char* buffer, u32 capacity, u32& length) {
  length = 0;
  if (capacity > 0) buffer[0] = '\0';
  try {
    tBufferOutput out(buffer, capacity);
    const i32 status = render(description, options, out);
    if (status < 0) {
      // Rendering may have put part of the output in the buffer, without a NUL, before it failed.
      if (capacity > 0) buffer[0] = '\0';
      return status;
    }
    length = out.finish();
    return 0;
  } catch (const std::bad_alloc&) {
    if (capacity > 0) buffer[0] = '\0';
    return kStatusContainerFailure;
  }
}

}  // namespace nVELDRA100
