// zudirod: the component's command-line tool. `dump` prints what a broker stream holds; in builds
// with test control, `demo` walks a typical status report through the component end to end.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "qel/version.h"
#include "tools/zudirod/dump/dump.h"
#include "tools/zudirod/exitCodes.h"
#include "tools/zudirod/fileBytes.h"
#include "tools/zudirod/standardOutput.h"
#include "tools/zudirod/valueText.h"
#include "zudirod/version.h"

#if defined(ZUDIROD_TEST_CONTROL)
#include "tools/zudirod/demo/demo.h"
#endif

namespace {

using namespace zudirodTool;

const char* const kWho = "zudirod";

const char* const kToolHelp =
    "Usage: zudirod <command> [options]\n"
    "       zudirod --version\n"
    "\n"
    "The status-description component zudirod from the command line.\n"
    "\n"
    "Commands:\n"
#if defined(ZUDIROD_TEST_CONTROL)
    "  demo [--out FILE]        walk a typical status report through the component, step by\n"
    "                           step: load, record, write, read back, compare, copy, clone,\n"
    "                           destroy, unload\n"
#endif
    "  dump [options] [--] [FILE...]\n"
    "                           print streams written by the object broker\n"
    "\n"
    "'zudirod <command> --help' describes a command. '--version' prints the version of the\n"
    "component the tool runs with.\n"
    "\n";

// The version of the library the tool runs with: the one it was built against, unless another
// stands in its place.
int printVersion() {
  i32 status = 0;
  char version[kSSVersionTextSize];
  nVELDRA100::getCurrentVersion(status).toString(version);
  tFileOutput out(stdout, "standard output");
  out.put("zudirod ");
  out.put(version);
  out.put('\n');
  return finishOutput(out, kWho, kExitOk);
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry 'zudirod --help'.\n", kWho, message.c_str());
  return kExitUsage;
}

int runCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fprintf(stderr, "%s: no command given\n%s%s", kWho, kToolHelp, kExitCodesHelp);
    return kExitUsage;
  }
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "-h" || command == "--help" || command == "help") {
    return printHelp(kWho, kToolHelp);
  }
  if (command == "--version") return printVersion();
  if (command == "dump") return runDump(rest);
#if defined(ZUDIROD_TEST_CONTROL)
  if (command == "demo") return runDemo(rest);
#else
  if (command == "demo") {
    return usageError(
        "the command 'demo' is not in this build: it watches the module through the libraries' "
        "test control, which only the development builds carry");
  }
#endif
  return usageError("unknown command '" + escapeText(command) + "'");
}

}  // namespace

// On win32 the arguments come as UTF-16 (wmain) and go on as UTF-8, as on every other
// platform.
#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  useBinaryStandardStreams();
  try {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
#if defined(_WIN32)
      arguments.push_back(utf8Text(argv[i]));
#else
      arguments.emplace_back(argv[i]);
#endif
    }
    return runCommand(arguments);
  } catch (const std::bad_alloc&) {
    std::fputs("zudirod: out of memory\n", stderr);
    return kExitOutOfMemory;
  }
}
