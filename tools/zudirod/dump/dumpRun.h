// One `zudirod dump`: its inputs dumped one after the other to standard output, as text or as
// JSON, each read whole, checked and then written as it is decoded.
//
// With more than one input each comes under a heading: in text a line "==> NAME <==" before
// it (NAME being "standard input" for -), a blank line between two; in JSON the document is
// {"inputs": [...]}, each input's stream with the member "input" first, its name as given. An
// input that cannot be read, is too large, is corrupt or does not fit in memory prints one line
// on standard error that names it (a corrupt one's names it when there are several) and, in text,
// nothing on standard output; in JSON it stands in the document with its error. The others are
// dumped all the same, and the exit code is that of the first input that failed. A failed write
// ends the whole run at once.
//
// With offsets a corrupt stream is shown as far as it decodes, and its bytes from there on, up to
// where the reading stopped (textOutput.h), beside the line on standard error; it still fails.
#ifndef ZUDIROD_TOOL_DUMPRUN_H_
#define ZUDIROD_TOOL_DUMPRUN_H_

#include <string>
#include <vector>

#include "tools/zudirod/dump/dumpInput.h"
#include "tools/zudirod/dump/jsonOutput.h"
#include "tools/zudirod/dump/streamDecoder.h"
#include "tools/zudirod/dump/textOutput.h"
#include "tools/zudirod/dump/usageNames.h"
#include "tools/zudirod/dumpOutput.h"

namespace zudirodTool {

struct tDumpOptions {
  bool json = false;
  bool offsets = false;            // text with offsets; shows what corrupt streams hold too
  std::vector<std::string> paths;  // "-" for standard input; never empty
  tUsageNames usageNames;          // shown beside the usage codes they name
};

class tDumpRun {
 public:
  explicit tDumpRun(const tDumpOptions& options);

  // Dumps every input; returns the exit code.
  int run();

 private:
  // Dumps one input; returns its exit code. Memory that runs out fails the input alone.
  int dumpInputAlone(const std::string& path);
  int dumpInput(const std::string& path);
  int dumpStream(const std::string& path, const tInputBytes& bytes, tCheckedPrefix checked);
  // With offsets, shows as much of a stream as decodes before `found`; returns its exit code.
  int dumpCorrupt(const std::string& path, const tInputBytes& bytes, const tDecodeError& found);
  // The heading of the input `path`, when there are several.
  void putHeading(const std::string& path);
  // An input that gave no stream, as `kind` (tInputFailure) and "zudirod dump: <message>" on
  // standard error say, and in JSON in its place; returns `exitCode`. A corrupt one's
  // `corruption` and `size` go into the JSON too.
  int failed(const std::string& path, std::string_view kind, const std::string& message,
             int exitCode, const tDecodeError* corruption = nullptr, u32 size = 0);
  int corrupt(const std::string& path, const tDecodeError& error, u32 size);
  // Notes where the dump stopped when a write failed.
  void noteStop(const std::string& path, const tDecodeError& error, u32 size);

  const tDumpOptions& options_;
  const bool several_;
  tFileOutput out_;
  tTextSink text_;
  tJsonSink json_;
  bool printedAny_ = false;
  std::string stoppedAt_;  // where the dump stopped, once a write failed
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DUMPRUN_H_
