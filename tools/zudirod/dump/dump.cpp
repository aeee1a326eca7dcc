/*
 * Turns the subcommand's arguments into a tDumpOptions and hands it to a tDumpRun, which does the
 * dumping. Arguments are taken in order, and a usage-names file is read as soon as its option is
 * met, so a bad one ends the command before any input is opened. Checks that depend on several
 * arguments, and the default input, wait until all have been seen. Each failure here is reported
 * on standard error and ends the command with its exit code.
 */
#include "tools/zudirod/dump/dump.h"

#include <cstdio>
#include <string>

#include "tools/zudirod/dump/dumpRun.h"
#include "tools/zudirod/dump/usageNamesFile.h"
#include "tools/zudirod/exitCodes.h"
#include "tools/zudirod/fileBytes.h"
#include "tools/zudirod/standardOutput.h"
#include "tools/zudirod/valueText.h"

namespace zudirodTool {

// The header's extern declaration gives this const pointer external linkage; without it the name
// would be local to this file. The options listed here have to match those `runDump` accepts.
const char* const kDumpHelp =
    "Usage: zudirod dump [options] [--] [FILE...]\n"
    "\n"
    "Prints a stream written by the object broker (one or more objects) as indented text:\n"
    "each object's class, offset and size, then its fields by name where the class is one of\n"
    "zudirod's (a generic description's control elements with the values each one owns, the\n"
    "entries of a conflicting-attributes description with their variant value objects, a\n"
    "device-GUID description, status records), and the raw tagged values of any other class.\n"
    "Reads each FILE, standard input for - or when no FILE is given; with several, each comes\n"
    "under a heading ('==> FILE <==' in text, {\"inputs\": [{\"input\": FILE, ...}, ...]} in\n"
    "JSON). Options may come anywhere before --, after which every argument is a FILE.\n"
    "\n"
    "Options:\n"
    "  --json      print the same content as one JSON document\n"
    "  --offsets   start each line with the byte offset in the stream of what it shows, each\n"
    "              field, list item and record on a line of its own; show a corrupt stream as\n"
    "              far as it decodes, then why it stops and its bytes from there on, in\n"
    "              hexadecimal and as ASCII (text only)\n"
    "  --usage-names FILE\n"
    "              show the names FILE gives usage codes beside them: a line 'CODE NAME' for\n"
    "              each, blank lines and lines starting with # aside\n"
    "  -h, --help  print this help\n"
    "\n"
    "Each stream is checked whole before anything of it is printed: a corrupt or truncated\n"
    "stream prints nothing on standard output (but with --offsets) and a message on standard\n"
    "error that names the byte offset and what was expected there; the other inputs are dumped all "
    "the same, and the\n"
    "exit code is that of the first input that failed. An input larger than any broker stream\n"
    "(4294967295 bytes) is refused as well, before it is read or as soon as that much has\n"
    "arrived. Class names and other outside text are escaped: a backslash doubled, bytes\n"
    "outside printable ASCII as \\xNN. In JSON a u64 is a string of its digits, which a reader\n"
    "that takes numbers as doubles cannot round, and a wide string with a surrogate unit that is\n"
    "not half of a pair is {\"text\": the string with U+FFFD for each such unit, \"units\":\n"
    "every unit as a number}.\n"
    "\n";

namespace {

const char* const kWho = "zudirod dump";

// Returns the exit code so that a caller can report and leave in one return statement.
int usageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry 'zudirod dump --help'.\n", kWho, message.c_str());
  return kExitUsage;
}

// Reads the usage names of the file `path` into `options`; returns 0, or the exit code of the
// failure it reports.
int readUsageNamesFile(const std::string& path, tDumpOptions& options) {
  tInputFile file;
  std::string error;
  std::string text;
  if (!file.open(path, error)) {
    std::fprintf(stderr, "%s: cannot read %s\n", kWho, error.c_str());
    return kExitIo;
  }
  u8 piece[4096];
  // `got` starts at 1 only to enter the loop; the read that brings no bytes ends it after an empty
  // append.
  for (std::size_t got = 1; got > 0;) {
    if (!file.read(piece, sizeof piece, got, error)) {
      std::fprintf(stderr, "%s: cannot read %s\n", kWho, error.c_str());
      return kExitIo;
    }
    // Appends by length, so a zero byte in the file does not cut the text short.
    text.append(reinterpret_cast<const char*>(piece), got);
  }
  // The result is 0 when every line was understood, else the number of the line that was not,
  // which goes into the message as it is.
  const std::size_t wrong = readUsageNames(text, options.usageNames);
  if (wrong == 0) return 0;
  return usageError(escapeText(path) + " line " + std::to_string(wrong) +
                    ": expected a usage code and a name");
}

}  // namespace

int runDump(const std::vector<std::string>& arguments) {
  tDumpOptions options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // This test has to come before the option branches: "-" begins with a dash yet names standard
    // input, and after "--" even "--json" is a path. An empty argument is kept as a path too, and
    // is tested before its first character is looked at.
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      options.paths.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      // Help ends the parsing at once, so arguments after it are not looked at, while a wrong
      // option before it is still an error.
      return printHelp(kWho, kDumpHelp);
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--offsets") {
      options.offsets = true;
    } else if (argument == "--usage-names") {
      // Checked before the index moves on, which keeps `arguments[++i]` within the list.
      if (i + 1 == arguments.size()) return usageError("--usage-names needs a FILE");
      // The next argument is taken as the file name whatever it looks like, even "--json". A code
      // other than 0 means the failure has been reported already.
      if (const int code = readUsageNamesFile(arguments[++i], options)) return code;
    } else {
      return usageError("unknown option '" + escapeText(argument) + "'");
    }
  }
  // Tested after the loop because the two options may come in either order.
  if (options.json && options.offsets) {
    return usageError("--offsets shows the text output; it does not go with --json");
  }
  // Applies after a lone "--" or with options only, so "zudirod dump --json" reads standard input.
  if (options.paths.empty()) options.paths.emplace_back("-");
  return tDumpRun(options).run();
}

}  // namespace zudirodTool
