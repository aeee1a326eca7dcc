// Files as bytes, for the streams the tool writes and reads, and standard input and output as
// bytes too: useBinaryStandardStreams, which the tool calls first, switches them to binary mode
// where the platform distinguishes it (on win32 text mode would write every \n as \r\n).
//
// File names are UTF-8 on every platform: on win32 the tool takes its arguments as UTF-16 and
// makes them UTF-8 (utf8Text), and opens files by their UTF-16 names, so that a name in any
// script reaches the file, not only those of the code page.
#ifndef ZUDIROD_TOOL_FILEBYTES_H_
#define ZUDIROD_TOOL_FILEBYTES_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "qel/types.h"

namespace zudirodTool {

#if defined(_WIN32)
// UTF-16 text as UTF-8; a surrogate unit that is not half of a pair becomes U+FFFD.
std::string utf8Text(const wchar_t* text);
#endif

// Puts standard input and output in binary mode, before anything is read or written.
void useBinaryStandardStreams();

// A file, or standard input, read in pieces.
class tInputFile {
 public:
  tInputFile() = default;
  ~tInputFile();
  tInputFile(const tInputFile&) = delete;
  tInputFile& operator=(const tInputFile&) = delete;

  // Opens `path`, "-" for standard input. On failure returns false with the reason in `error`.
  bool open(const std::string& path, std::string& error);

  // The size of a regular file, or -1 when the size is not known before reading (a pipe, a
  // device).
  std::int64_t knownSize() const;

  // Reads up to `size` bytes into `into`; `got` is 0 at the end. On failure returns false with
  // the reason in `error`.
  bool read(u8* into, std::size_t size, std::size_t& got, std::string& error);

 private:
  std::FILE* file_ = nullptr;
  bool standardInput_ = false;
  std::string name_;  // for messages
};

// Writes `size` bytes to `path`, replacing it. On failure returns false with the reason in
// `error`.
bool writeAllBytes(const std::string& path, const u8* data, u32 size, std::string& error);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_FILEBYTES_H_
