#include "dumpOutput.h"

#include <cerrno>
#include <cstring>

namespace zudirodTool {

bool tOutput::flush() {
  if (!buffer_.empty()) {
    write(buffer_);
    buffer_.clear();
  }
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
