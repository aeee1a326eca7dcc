/*
 * Opens, sizes, reads and writes files through C streams, converting names to UTF-16 on Windows.
 * Failures come back as false plus a message built from the escaped file name and errno.
 */
#include "tools/zudirod/fileBytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/zudirod/valueText.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace zudirodTool {

namespace {

// Reads errno at the time of the call, so it belongs right after the operation that failed.
std::string reason(const std::string& name) { return name + ": " + std::strerror(errno); }

#if defined(_WIN32)
std::wstring wideText(const std::string& text) {
  const int size = static_cast<int>(text.size());
  // The first call measures and the second converts. The length is passed explicitly, so no
  // terminator is counted.
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}
#endif

// Opens the file named by UTF-8 `path` in `mode`.
std::FILE* openFile(const std::string& path, const char* mode) {
#if defined(_WIN32)
  return _wfopen(wideText(path).c_str(), wideText(mode).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace

#if defined(_WIN32)
std::string utf8Text(const wchar_t* text) {
  // A length of -1 makes the count include the terminator, which pop_back removes. If measuring
  // fails, size is 0, the one-character string is popped and the result is empty.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}
#endif

void useBinaryStandardStreams() {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

tInputFile::~tInputFile() {
  // Standard input belongs to the process and stays open.
  if (file_ != nullptr && !standardInput_) std::fclose(file_);
}

bool tInputFile::open(const std::string& path, std::string& error) {
  standardInput_ = path == "-";
  // The name is escaped before the file is opened, so that escaping cannot disturb the errno of a
  // failed open.
  name_ = standardInput_ ? "standard input" : escapeText(path);
  file_ = standardInput_ ? stdin : openFile(path, "rb");
  if (file_ == nullptr) {
    error = reason(name_);
    return false;
  }
  return true;
}

// Asks about the open descriptor, so standard input redirected from a regular file has a size too.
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
  // An error after some bytes still returns true with those bytes. The stream's error indicator
  // stays set, so a later call that gets nothing reports it.
  if (got == 0 && std::ferror(file_) != 0) {
    error = reason(name_);
    return false;
  }
  return true;
}

bool writeAllBytes(const std::string& path, const u8* data, u32 size, std::string& error) {
  std::FILE* file = openFile(path, "wb");
  if (file == nullptr) {
    error = reason(escapeText(path));
    return false;
  }
  // The reason is the first failure's: a failed write leaves data that the close fails on too.
  const bool written = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
  if (!written) error = reason(escapeText(path));
  // Closes even after a failed write, so the handle is not leaked. A close that fails after a good
  // write also counts as failure.
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) error = reason(escapeText(path));
  return written && closed;
}

}  // namespace zudirodTool
