#include "dumpOutput.h"

#include <cerrno>
#include <charconv>

namespace zudirodTool {

void tOutput::putDecimal(std::uint64_t value) {
  char* at = room(24);
  commit(std::to_chars(at, at + 24, value).ptr);
}

void tOutput::putDecimal(std::int64_t value) {
  char* at = room(24);
  commit(std::to_chars(at, at + 24, value).ptr);
}

void tOutput::putLong(std::string_view text) {
  flush();
  if (text.size() < kBufferSize) {
    put(text);
  } else if (!failed_ && !emit(text)) {
    failed_ = true;
  }
}

bool tOutput::flush() {
  // After a failed write the buffer only drops what it gathered.
  if (used_ > 0 && !failed_ && !emit(std::string_view(buffer_.get(), used_))) failed_ = true;
  used_ = 0;
  return !failed_;
}

bool tFileOutput::emit(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0) {
    return true;
  }
  reason_ = errno != 0 ? std::strerror(errno) : "the write failed";
  return false;
}

}  // namespace zudirodTool
