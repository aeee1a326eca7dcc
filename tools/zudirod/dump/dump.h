// zudirod dump [options] [--] [FILE...]: prints streams written by the broker as indented text,
// or as JSON, decoding the bytes itself (streamDecoder.h) and writing as it goes, in memory
// bounded by the input's size and the nesting (dumpRun.h). A corrupt or truncated stream gives
// a message naming the byte offset and what was expected there, and exit code 1, with nothing
// of it on standard output.
#ifndef ZUDIROD_TOOL_DUMP_H_
#define ZUDIROD_TOOL_DUMP_H_

#include <string>
#include <vector>

namespace zudirodTool {

extern const char* const kDumpHelp;

// Runs the subcommand with the arguments that follow "dump"; returns the exit code.
int runDump(const std::vector<std::string>& arguments);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DUMP_H_
