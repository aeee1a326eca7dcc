// The dump's input: a whole stream read into memory, refused as soon as it cannot be one.
//
// A stream is at most kMaxStreamSize bytes, the most a broker stream can state. A regular file
// larger than that is refused before anything is read, any other input as soon as more than
// that has arrived. While reading, the bytes so far are checked once 64 KiB have arrived and,
// for an input whose size is not known before reading (a pipe, a device), each time their number
// has doubled: a stream found corrupt there, rather than merely cut short, is corrupt whatever
// follows, so the reading stops, and an endless input such as /dev/zero is refused at once. Each
// check goes on from the top-level values the check before read whole (`checked`), which the
// caller's check of the whole input goes on from too. A regular file's size bounds its reading,
// so its bytes after the first 64 KiB wait for that check of the whole: none of its values is
// decoded twice.
//
// The input is held once, in memory that grows in place (inputBytes.h), with room for the
// largest stream or as much of it as the process has in one range; a regular file larger than
// that range is found not to fit before it is read.
#ifndef ZUDIROD_TOOL_DUMPINPUT_H_
#define ZUDIROD_TOOL_DUMPINPUT_H_

#include <cstdint>
#include <new>
#include <string>

#include "qel/types.h"
#include "tools/zudirod/dump/byteCursor.h"
#include "tools/zudirod/dump/streamDecoder.h"
#include "tools/zudirod/inputBytes.h"

namespace zudirodTool {

constexpr std::uint64_t kMaxStreamSize = UINT32_MAX;

enum class tInputResult {
  kRead,         // `bytes` holds the whole input
  kUnreadable,   // `message` says why
  kTooLarge,     // `message` says so
  kCorrupt,      // `corruption` says where; `bytes` holds the input up to there and beyond
  kOutOfMemory,  // `message` says so: the input does not fit in memory
};

// The decoder reports memory that ran out rather than throw it out of the renderer library; the
// tool throws it again on its own side, where an input that runs out of memory fails alone.
inline void throwIfOutOfMemory(const tDecodeError& error) {
  if (error.outOfMemory) throw std::bad_alloc();
}

// Reads `path` ("-" for standard input) into `bytes`, a buffer with no room reserved yet, and
// notes in `checked`, a prefix with nothing checked yet, how much of it was checked on the way.
// An input that does not fit in memory fails alone (kOutOfMemory); other allocations may throw
// std::bad_alloc.
tInputResult readDumpInput(const std::string& path, tInputBytes& bytes, std::string& message,
                           tDecodeError& corruption, tCheckedPrefix& checked);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DUMPINPUT_H_
