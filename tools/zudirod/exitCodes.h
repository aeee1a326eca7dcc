// The exit codes of the zudirod tool, the same for every subcommand.
#ifndef ZUDIROD_TOOL_EXITCODES_H_
#define ZUDIROD_TOOL_EXITCODES_H_

namespace zudirodTool {

enum tExitCode : int {
  kExitOk = 0,            // done
  kExitCorruptInput = 1,  // dump: the stream is corrupt, truncated or too large
  kExitUsage = 2,         // unknown subcommand or option, one not in this build, a missing argument
  kExitIo = 3,            // an input could not be read, or an output written
  kExitStepFailed = 4,    // demo: a step did not come out as the component promises
  kExitOutOfMemory = 5,   // memory ran out
};

// The table printed by every --help.
constexpr const char* kExitCodesHelp =
    "Exit codes:\n"
    "  0  done\n"
    "  1  corrupt or truncated stream, or larger than any broker stream (dump)\n"
    "  2  usage error: unknown subcommand or option, one not in this build, missing argument\n"
    "  3  an input could not be read, or an output written\n"
    "  4  a demo step did not come out as expected\n"
    "  5  out of memory\n";

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_EXITCODES_H_
