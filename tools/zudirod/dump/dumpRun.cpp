/*
 * Dumps each input in turn to standard output and settles the exit code of the whole run. For
 * every path, `dumpInputAlone` keeps an out-of-memory failure to that input, `dumpInput` reads the
 * bytes, and `dumpStream` checks them whole before it writes a heading or any content. Input
 * failures go through `failed`, which reports on standard error and, for JSON, in the document as
 * well. The text and JSON writers share `out_`; once that has failed the run ends, and
 * `stoppedAt_` tells how far the dump came.
 */
#include "tools/zudirod/dump/dumpRun.h"

#include <cstdio>
#include <new>

#include "tools/zudirod/exitCodes.h"
#include "tools/zudirod/standardOutput.h"
#include "tools/zudirod/valueText.h"

namespace zudirodTool {

namespace {

const char* const kWho = "zudirod dump";

// The name of an input in headings and messages.
std::string shownName(const std::string& path) {
  return path == "-" ? "standard input" : escapeText(path);
}

}  // namespace

tDumpRun::tDumpRun(const tDumpOptions& options)
    : options_(options),
      several_(options.paths.size() > 1),
      out_(stdout, "standard output"),
      text_(out_, options.offsets),
      json_(out_) {
  // Both writers are given the address of the names inside `options_`, so these must stay in place
  // while the writers are in use.
  text_.useUsageNames(&options_.usageNames);
  json_.useUsageNames(&options_.usageNames);
}

int tDumpRun::run() {
  if (options_.json && several_) json_.beginInputs();
  int exitCode = kExitOk;
  for (const std::string& path : options_.paths) {
    const int code = dumpInputAlone(path);
    // Failed output ends the run with kExitIo whatever earlier inputs returned, since nothing
    // further could be written.
    if (out_.failed()) return finishOutput(out_, kWho, kExitIo, stoppedAt_);
    // Keeps the first failure: a corrupt input followed by an unreadable one gives
    // kExitCorruptInput.
    if (exitCode == kExitOk) exitCode = code;
  }
  if (options_.json && several_) json_.endInputs();
  return finishOutput(out_, kWho, exitCode);
}

int tDumpRun::dumpInputAlone(const std::string& path) {
  try {
    return dumpInput(path);
  } catch (const std::bad_alloc&) {
    // What the input's reading and checking took is given back by now; output that was under
    // way when memory ran out stays cut where it was.
    return failed(path, "outOfMemory", shownName(path) + ": out of memory", kExitOutOfMemory);
  }
}

int tDumpRun::failed(const std::string& path, std::string_view kind, const std::string& message,
                     int exitCode, const tDecodeError* corruption, u32 size) {
  std::fprintf(stderr, "%s: %s\n", kWho, message.c_str());
  if (options_.json) {
    tInputFailure failure;
    failure.kind = kind;
    // The JSON message is the bare decoding error, as the offset has a field of its own. The view
    // refers to strings that outlive the call below.
    failure.message = corruption != nullptr ? std::string_view(corruption->message) : message;
    failure.located = failure.sized = corruption != nullptr;
    failure.offset = corruption != nullptr ? corruption->offset : 0;
    failure.size = size;
    // The name has to be given before the failure, which is then written under it.
    if (several_) json_.nameNextStream(path);
    json_.failedInput(failure);
  }
  return exitCode;
}

int tDumpRun::corrupt(const std::string& path, const tDecodeError& error, u32 size) {
  // The input is named only when there are several, as in "a.bin: corrupt stream at byte offset
  // 12: ...".
  return failed(path, "corrupt",
                (several_ ? shownName(path) + ": " : std::string()) +
                    "corrupt stream at byte offset " + std::to_string(error.offset) + ": " +
                    error.message,
                kExitCorruptInput, &error, size);
}

int tDumpRun::dumpInput(const std::string& path) {
  tInputBytes bytes;
  std::string message;
  tDecodeError corruption;
  tCheckedPrefix checked;
  switch (readDumpInput(path, bytes, message, corruption, checked)) {
    case tInputResult::kUnreadable:
      return failed(path, "unreadable", "cannot read " + message, kExitIo);
    case tInputResult::kTooLarge:
      return failed(path, "tooLarge", message, kExitCorruptInput);
    case tInputResult::kOutOfMemory:
      return failed(path, "outOfMemory", message, kExitOutOfMemory);
    case tInputResult::kCorrupt:
      // These bytes may be only the part read before the corruption showed, so the size reported
      // is that of this part.
      return dumpCorrupt(path, bytes, corruption);
    case tInputResult::kRead:
      break;
  }
  return dumpStream(path, bytes, checked);
}

void tDumpRun::putHeading(const std::string& path) {
  if (several_ && options_.json) json_.nameNextStream(path);
  if (several_ && !options_.json) {
    // The blank line separates an input from the one before, so the first heading goes without.
    out_.put(printedAny_ ? "\n==> " : "==> ");
    out_.put(shownName(path));
    out_.put(" <==\n");
  }
  printedAny_ = true;
}

// Kept for `run`, which passes it on to `finishOutput`; for example "; the dump stopped at byte
// offset 40 of 100 of a.bin".
void tDumpRun::noteStop(const std::string& path, const tDecodeError& error, u32 size) {
  stoppedAt_ = "; the dump stopped at byte offset " + std::to_string(error.offset) + " of " +
               std::to_string(size) + (several_ ? " of " + shownName(path) : "");
}

int tDumpRun::dumpCorrupt(const std::string& path, const tInputBytes& bytes,
                          const tDecodeError& found) {
  const u32 size = static_cast<u32>(bytes.size());
  // Without --offsets a corrupt stream leaves standard output untouched, heading included.
  if (!options_.offsets) return corrupt(path, found, size);
  putHeading(path);
  tDecodeError error;
  // Uses the text writer directly because `runDump` refuses --offsets together with --json.
  // `found` stays the error to report, while `error` takes what goes wrong during this writing.
  const bool written = writeCorruptStream(bytes.data(), size, found, text_, error);
  throwIfOutOfMemory(error);
  if (!written && out_.failed()) {
    noteStop(path, error, size);
    // No message is given here: `run` sees the failed output and finishes with one.
    return kExitIo;
  }
  return corrupt(path, found, size);
}

int tDumpRun::dumpStream(const std::string& path, const tInputBytes& bytes,
                         tCheckedPrefix checked) {
  const u32 size = static_cast<u32>(bytes.size());
  tDecodeError error;
  // Goes on from the values already checked during reading, and must succeed before the heading is
  // put out.
  if (!checkStream(bytes.data(), size, checked, error)) {
    throwIfOutOfMemory(error);
    return dumpCorrupt(path, bytes, error);
  }
  putHeading(path);
  // The cast gives both arms the type tDumpSink; the two writer classes have no common type of
  // their own.
  tDumpSink& sink = options_.json ? static_cast<tDumpSink&>(json_) : text_;
  if (writeStream(bytes.data(), size, checked.values, sink, error)) return kExitOk;
  throwIfOutOfMemory(error);
  // The decoding stops at the first write that fails.
  if (out_.failed()) {
    noteStop(path, error, size);
    return kExitIo;
  }
  // Reached when the decoding failed although the output is sound, so the stream is reported as
  // corrupt after all.
  return corrupt(path, error, size);
}

}  // namespace zudirodTool
