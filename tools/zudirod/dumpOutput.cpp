#include "dumpOutput.h"

namespace zudirodTool {

bool tOutput::flush() {
  if (!buffer_.empty()) {
    write(buffer_);
    buffer_.clear();
  }
  return !failed_;
}

bool tFileOutput::emit(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
}

}  // namespace zudirodTool
