#include "fileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace zudirodTool {

namespace {

std::string reason(const std::string& path) { return path + ": " + std::strerror(errno); }

}  // namespace

bool readAllBytes(const std::string& path, std::vector<u8>& bytes, std::string& error) {
  const bool standardInput = path == "-";
#if defined(_WIN32)
  if (standardInput) _setmode(_fileno(stdin), _O_BINARY);
#endif
  std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = reason(path);
    return false;
  }
  bytes.clear();
  u8 buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool failed = std::ferror(file) != 0;
  if (failed) error = reason(standardInput ? "standard input" : path);
  if (!standardInput) std::fclose(file);
  return !failed;
}

bool writeAllBytes(const std::string& path, const u8* data, u32 size, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = reason(path);
    return false;
  }
  const bool written = std::fwrite(data, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = reason(path);
    return false;
  }
  return true;
}

}  // namespace zudirodTool
