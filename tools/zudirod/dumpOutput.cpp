#include "tools/zudirod/dumpOutput.h"

#include <cerrno>
#include <charconv>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zudirodTool {

// A number that fits 32 bits is formatted as one: on a 32-bit target every 64-bit division is a
// call, and nearly every number of a stream fits.
void tOutput::putDecimal(std::uint64_t value) {
  char* at = room(24);
  if (value <= UINT32_MAX) {
    commit(std::to_chars(at, at + 24, static_cast<std::uint32_t>(value)).ptr);
  } else {
    commit(std::to_chars(at, at + 24, value).ptr);
  }
}

void tOutput::putDecimal(std::int64_t value) {
  char* at = room(24);
  if (value >= INT32_MIN && value <= INT32_MAX) {
    commit(std::to_chars(at, at + 24, static_cast<std::int32_t>(value)).ptr);
  } else {
    commit(std::to_chars(at, at + 24, value).ptr);
  }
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

namespace {

// Writes up to `size` bytes of `data` to the file descriptor `fd`; returns how many went out, or
// a negative number with errno set.
long writeSome(int fd, const char* data, std::size_t size) {
#if defined(_WIN32)
  constexpr std::size_t kMostAtOnce = 1u << 30;
  return _write(fd, data, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
#else
  return static_cast<long>(::write(fd, data, size));
#endif
}

}  // namespace

// Straight to the descriptor, whole: the C runtime's stream would cut a buffer that is not a
// multiple of its own (msvcrt writes the rest of one a byte at a time).
bool tFileOutput::emit(std::string_view text) {
  errno = 0;
  if (std::fflush(file_) != 0) {
    keepReason(errno != 0 ? std::strerror(errno) : "the write failed");
    return false;
  }
  const int fd = fileno(file_);
  std::size_t done = 0;
  while (done < text.size()) {
    errno = 0;
    const long wrote = writeSome(fd, text.data() + done, text.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      keepReason(errno != 0 ? std::strerror(errno) : "the write failed");
      return false;
    }
  }
  return true;
}

}  // namespace zudirodTool
