/*
 * Reads one input chunk by chunk into a single growing buffer and gives up early on one that is
 * too large or already corrupt. After each chunk the size limit is tested first and then, at set
 * sizes, the bytes so far go through the stream checker. Progress is kept in `checked`, so the
 * next check goes on from there.
 */
#include "tools/zudirod/dump/dumpInput.h"

#include "tools/zudirod/fileBytes.h"
#include "tools/zudirod/valueText.h"

namespace zudirodTool {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

std::string tooLarge(const std::string& name, const std::string& size) {
  return name + " holds " + size + " bytes, more than any broker stream can (at most " +
         std::to_string(kMaxStreamSize) + ")";
}

// Whether the bytes so far are corrupt whatever may follow them.
bool corruptAlready(const tInputBytes& bytes, tCheckedPrefix& checked, tDecodeError& corruption) {
  tDecodeError error;
  if (checkStream(bytes.data(), static_cast<u32>(bytes.size()), checked, error)) return false;
  // Must come before the other tests, or running out of memory would pass for corruption.
  throwIfOutOfMemory(error);
  // An error that more bytes could cure does not count yet.
  if (error.cutShort) return false;
  corruption = error;
  return true;
}

std::string doesNotFit(const std::string& name) { return name + " does not fit in memory"; }

}  // namespace

tInputResult readDumpInput(const std::string& path, tInputBytes& bytes, std::string& message,
                           tDecodeError& corruption, tCheckedPrefix& checked) {
  tInputFile input;
  if (!input.open(path, message)) return tInputResult::kUnreadable;
  const std::string name = path == "-" ? "standard input" : escapeText(path);
  const std::int64_t size = input.knownSize();
  if (size > static_cast<std::int64_t>(kMaxStreamSize)) {
    message = tooLarge(name, std::to_string(size));
    return tInputResult::kTooLarge;
  }
  // Room for the largest stream and the last read, which finds the end; at the least, for a
  // regular file's size and that read.
  const std::uint64_t known = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  if (!bytes.reserve(kMaxStreamSize + kChunkSize, known + kChunkSize)) {
    message = doesNotFit(name);
    return tInputResult::kOutOfMemory;
  }
  std::uint64_t nextCheck = kChunkSize;
  for (;;) {
    const std::size_t before = bytes.size();
    if (!bytes.resize(before + kChunkSize)) {
      message = doesNotFit(name);
      return tInputResult::kOutOfMemory;
    }
    std::size_t got = 0;
    if (!input.read(bytes.data() + before, kChunkSize, got, message)) {
      return tInputResult::kUnreadable;
    }
    // Trims the buffer to what arrived: a 10-byte input grows it to 65536 bytes, then cuts it to
    // 10, and the next read finds the end.
    bytes.resize(before + got);
    if (got == 0) return tInputResult::kRead;
    // Comes before the check, whose cast to u32 needs a size within the limit.
    if (bytes.size() > kMaxStreamSize) {
      message =
          tooLarge(name, "more than " + std::to_string(kMaxStreamSize)) + "; reading stopped there";
      return tInputResult::kTooLarge;
    }
    if (bytes.size() >= nextCheck) {
      if (corruptAlready(bytes, checked, corruption)) return tInputResult::kCorrupt;
      // An input of unknown size is next checked at 128 KiB, then at 256; one of known size is not
      // checked here again.
      nextCheck = size >= 0 ? UINT64_MAX : 2 * nextCheck;
    }
  }
}

}  // namespace zudirodTool
