/*
 * Ends a command's output: flushes it, and replaces the command's exit code with kExitIo when a
 * write failed, which applies to help texts as well.
 */
#include "tools/zudirod/standardOutput.h"

#include <cstdio>

#include "tools/zudirod/exitCodes.h"

namespace zudirodTool {

int finishOutput(tFileOutput& out, const char* who, int exitCode, const std::string& detail) {
  if (out.flush()) return exitCode;
  std::fprintf(stderr, "%s: %s%s\n", who, out.failure().c_str(), detail.c_str());
  return kExitIo;
}

int printHelp(const char* who, const char* help) {
  tFileOutput out(stdout, "standard output");
  out.put(help);
  out.put(kExitCodesHelp);
  return finishOutput(out, who, kExitOk);
}

}  // namespace zudirodTool
