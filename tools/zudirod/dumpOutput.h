// Where the dump's output goes: text put in pieces, gathered in a buffer of kBufferSize bytes
// and written out whenever it fills, so that no output is ever held whole.
//
// The first write that fails ends the output: everything put after it is dropped, failed()
// says so, and the dump's outputs pass it on to the decoder (tDumpSink::stopped), which stops
// at the next value rather than decode the rest of the stream for nothing.
#ifndef ZUDIROD_TOOL_DUMPOUTPUT_H_
#define ZUDIROD_TOOL_DUMPOUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace zudirodTool {

class tOutput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  tOutput() { buffer_.reserve(kBufferSize); }
  virtual ~tOutput() = default;
  tOutput(const tOutput&) = delete;
  tOutput& operator=(const tOutput&) = delete;

  void put(std::string_view text) {
    if (failed_) return;
    if (buffer_.size() + text.size() > kBufferSize) flush();
    if (text.size() >= kBufferSize) {
      write(text);
    } else {
      buffer_.append(text);
    }
  }
  void put(char character) { put(std::string_view(&character, 1)); }

  // Writes out what the buffer holds; false if this or any earlier write failed.
  bool flush();

  // Whether a write has failed.
  bool failed() const { return failed_; }

 protected:
  // Writes `text` on; false when it could not.
  virtual bool emit(std::string_view text) = 0;

 private:
  void write(std::string_view text) {
    if (!failed_ && !emit(text)) failed_ = true;
  }

  std::string buffer_;
  bool failed_ = false;
};

// Output to a C stream, flushed at every write so that a failure shows at once. `name` says in
// messages what the stream is ("standard output").
class tFileOutput : public tOutput {
 public:
  tFileOutput(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

  // "cannot write <name>: <reason>", the reason being the system's for the failed write.
  std::string failure() const { return "cannot write " + name_ + ": " + reason_; }

 protected:
  bool emit(std::string_view text) override;

 private:
  std::FILE* file_;
  std::string name_;
  std::string reason_;  // of the failed write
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
