// zudirod: the component's command-line tool. `dump` prints what a broker stream holds; in builds
// with test control, `demo` walks a typical status report through the component end to end.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "dump.h"
#include "exitCodes.h"
#include "fileBytes.h"
#include "standardOutput.h"
#include "valueText.h"

#if defined(ZUDIROD_TEST_CONTROL)
#include "demo.h"
#endif

namespace {

using namespace zudirodTool;

const char* const kToolHelp =
    "Usage: zudirod <command> [options]\n"
    "\n"
    "The status-description component zudirod from the command line.\n"
    "\n"
    "Commands:\n"
#if defined(ZUDIROD_TEST_CONTROL)
    "  demo [--out FILE]        walk a typical status report through the component, step by\n"
    "                           step: load, record, write, read back, compare, copy, clone,\n"
    "                           destroy, unload\n"
#endif
    "  dump [FILE|-] [--json]   print a stream written by the object broker\n"
    "\n"
    "'zudirod <command> --help' describes a command.\n"
    "\n";

int runCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fprintf(stderr, "%s%s", kToolHelp, kExitCodesHelp);
    return kExitUsage;
  }
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "-h" || command == "--help" || command == "help") {
    return printHelp("zudirod", kToolHelp);
  }
#if defined(ZUDIROD_TEST_CONTROL)
  if (command == "demo") return runDemo(rest);
#endif
  if (command == "dump") return runDump(rest);
  std::fprintf(stderr, "zudirod: unknown command '%s'\nTry 'zudirod --help'.\n",
               escapeText(command).c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  useBinaryStandardStreams();
  try {
    return runCommand(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("zudirod: out of memory\n", stderr);
    return kExitOutOfMemory;
  }
}
