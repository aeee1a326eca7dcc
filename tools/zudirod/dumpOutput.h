// Where the dump's output goes: text put in pieces, gathered in a buffer of kBufferSize bytes
// and written out whenever it fills, so that no output is ever held whole.
#ifndef ZUDIROD_TOOL_DUMPOUTPUT_H_
#define ZUDIROD_TOOL_DUMPOUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace zudirodTool {

class tOutput {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  tOutput() { buffer_.reserve(kBufferSize); }
  virtual ~tOutput() = default;
  tOutput(const tOutput&) = delete;
  tOutput& operator=(const tOutput&) = delete;

  void put(std::string_view text) {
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

 protected:
  // Writes `text` on; false when it could not.
  virtual bool emit(std::string_view text) = 0;

 private:
  void write(std::string_view text) {
    if (!emit(text)) failed_ = true;
  }

  std::string buffer_;
  bool failed_ = false;
};

// Output to a C stream.
class tFileOutput : public tOutput {
 public:
  explicit tFileOutput(std::FILE* file) : file_(file) {}

 protected:
  bool emit(std::string_view text) override;

 private:
  std::FILE* file_;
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
