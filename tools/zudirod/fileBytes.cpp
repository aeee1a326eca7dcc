#include "fileBytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "valueText.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace zudirodTool {

namespace {

std::string reason(const std::string& name) { return name + ": " + std::strerror(errno); }

}  // namespace

void useBinaryStandardStreams() {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

tInputFile::~tInputFile() {
  if (file_ != nullptr && !standardInput_) std::fclose(file_);
}

bool tInputFile::open(const std::string& path, std::string& error) {
  standardInput_ = path == "-";
  name_ = standardInput_ ? "standard input" : escapeText(path);
  file_ = standardInput_ ? stdin : std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    error = reason(name_);
    return false;
  }
  return true;
}

std::int64_t tInputFile::knownSize() const {
#if defined(_WIN32)
  struct _stati64 status;
  if (_fstati64(_fileno(file_), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return -1;
#else
  struct stat status;
  if (fstat(fileno(file_), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
#endif
  return static_cast<std::int64_t>(status.st_size);
}

bool tInputFile::read(u8* into, std::size_t size, std::size_t& got, std::string& error) {
  got = std::fread(into, 1, size, file_);
  if (got == 0 && std::ferror(file_) != 0) {
    error = reason(name_);
    return false;
  }
  return true;
}

bool writeAllBytes(const std::string& path, const u8* data, u32 size, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = reason(escapeText(path));
    return false;
  }
  // The reason is the first failure's: a failed write leaves data that the close fails on too.
  const bool written = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
  if (!written) error = reason(escapeText(path));
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) error = reason(escapeText(path));
  return written && closed;
}

}  // namespace zudirodTool
