// Standard output as the tool's commands write it: through a tFileOutput (dumpOutput.h), which
// keeps the first write that fails with its reason, and checked when the command is done. A
// failure is named on standard error and the command exits with kExitIo, whatever it would have
// returned, since what it printed did not arrive whole.
#ifndef ZUDIROD_TOOL_STANDARDOUTPUT_H_
#define ZUDIROD_TOOL_STANDARDOUTPUT_H_

#include <string>

#include "tools/zudirod/dumpOutput.h"

namespace zudirodTool {

// Flushes `out`, standard output. When this or any write before failed, prints "<who>: cannot
// write standard output: <reason><detail>" on standard error and returns kExitIo; otherwise
// returns `exitCode`.
int finishOutput(tFileOutput& out, const char* who, int exitCode, const std::string& detail = "");

// Prints a command's `help` and the exit codes on standard output; returns kExitOk, or kExitIo
// as finishOutput does.
int printHelp(const char* who, const char* help);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_STANDARDOUTPUT_H_
