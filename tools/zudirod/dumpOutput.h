// Where the dump's output goes: whole tokens (a separator with its line's indentation, a key, a
// number) appended to a buffer of kBufferSize bytes, which is written out whenever it fills, so
// that no output is ever held whole. A token that fits is one copy into the buffer; numbers are
// formatted in place, straight into it.
//
// The first write that fails ends the output: everything put after it is dropped, failed()
// says so, and the dump's outputs pass it on to the decoder (tDumpSink::stopped), which stops
// at the next value rather than decode the rest of the stream for nothing.
#ifndef ZUDIROD_TOOL_DUMPOUTPUT_H_
#define ZUDIROD_TOOL_DUMPOUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zudirodTool {

class tOutput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // The most room() hands out at once.
  static constexpr std::size_t kMaxRoom = 256;

  tOutput() : buffer_(new char[kBufferSize]) {}
  virtual ~tOutput() = default;
  tOutput(const tOutput&) = delete;
  tOutput& operator=(const tOutput&) = delete;

  void put(std::string_view text) {
    if (text.size() <= kBufferSize - used_) {
      // An empty view may have no data at all.
      if (!text.empty()) std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      putLong(text);
    }
  }
  void put(char character) {
    if (used_ == kBufferSize) flush();
    buffer_[used_++] = character;
  }
  void putDecimal(std::uint64_t value);
  void putDecimal(std::int64_t value);

  // Room for `size` bytes (at most kMaxRoom) at the end of the output, to be filled in place
  // and then handed back with commit(end), `end` one past the last byte written.
  char* room(std::size_t size) {
    if (size > kBufferSize - used_) flush();
    return buffer_.get() + used_;
  }
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Writes out what the buffer holds; false if this or any earlier write failed.
  bool flush();

  // Whether a write has failed.
  bool failed() const { return failed_; }

 protected:
  // Writes `text` on; false when it could not.
  virtual bool emit(std::string_view text) = 0;

 private:
  // A text longer than the buffer's room: the buffer goes out first.
  void putLong(std::string_view text);

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// Output to a C stream's file descriptor: each buffer goes out whole, in as few writes as the
// system takes, so that a failure shows at once (what the C stream holds goes first). `name`
// says in messages what the stream is ("standard output").
class tFileOutput : public tOutput {
 public:
  tFileOutput(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

  // "cannot write <name>: <reason>", the reason being the system's for the failed write.
  std::string failure() const { return "cannot write " + name_ + ": " + std::string(reason_); }

 protected:
  bool emit(std::string_view text) override;

 private:
  // Keeps the reason of a failed write without allocating: a write fails inside the renderer
  // library, which nothing may leave by an exception.
  void keepReason(const char* reason) { std::snprintf(reason_, sizeof reason_, "%s", reason); }

  std::FILE* file_;
  std::string name_;
  char reason_[128] = "";  // of the failed write
};

// Output kept in a string, for checks of what the dump writes.
class tStringOutput : public tOutput {
 public:
  // Everything put so far.
  const std::string& text() {
    flush();
    return text_;
  }

 protected:
  bool emit(std::string_view text) override {
    text_.append(text);
    return true;
  }

 private:
  std::string text_;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DUMPOUTPUT_H_
