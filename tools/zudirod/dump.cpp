/*
 * Runs the dump command from its arguments to its exit code. The arguments choose an input and a
 * format, readDumpInput fetches the bytes, and dumpBytes checks the whole stream before it lets a
 * sink write anything. The check also yields the value count that the writing pass needs, so the
 * two passes must run in that order over the same bytes. Each kind of failure ends in its own
 * message on standard error and an exit code.
 */
#include "dump.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "dumpInput.h"
#include "dumpOutput.h"
#include "exitCodes.h"
#include "jsonOutput.h"
#include "standardOutput.h"
#include "streamDecoder.h"
#include "textOutput.h"
#include "valueText.h"

namespace zudirodTool {

const char* const kDumpHelp =
    "Usage: zudirod dump [FILE|-] [--json]\n"
    "\n"
    "Prints a stream written by the object broker (one or more objects) as indented text:\n"
    "each object's class, offset and size, then its fields by name where the class is one of\n"
    "zudirod's (a generic description's control elements with the values each one owns, the\n"
    "entries of a conflicting-attributes description with their variant value objects, a\n"
    "device-GUID description, status records), and the raw tagged values of any other class.\n"
    "Reads FILE, or standard input when FILE is - or missing.\n"
    "\n"
    "Options:\n"
    "  --json      print the same content as one JSON document\n"
    "  -h, --help  print this help\n"
    "\n"
    "The stream is checked whole before anything is printed: a corrupt or truncated stream prints\n"
    "nothing on standard output and a message on standard error that names the byte offset and\n"
    "what was expected there. An input larger than any broker stream (4294967295 bytes) is\n"
    "refused as well, before it is read or as soon as that much has arrived. Class names and\n"
    "other outside text are escaped: a backslash doubled, bytes outside printable ASCII as \\xNN.\n"
    "In JSON a wide string with a surrogate unit that is not half of a pair is written as\n"
    "{\"text\": the string with U+FFFD for each such unit, \"units\": every unit as a number}.\n"
    "\n";

namespace {

const char* const kWho = "zudirod dump";

int usageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry 'zudirod dump --help'.\n", kWho, message.c_str());
  return kExitUsage;
}

int corrupt(const tDecodeError& error) {
  std::fprintf(stderr, "%s: corrupt stream at byte offset %lu: %s\n", kWho,
               static_cast<unsigned long>(error.offset), error.message.c_str());
  return kExitCorruptInput;
}

int dumpBytes(const tInputBytes& bytes, tCheckedPrefix checked, bool json) {
  // The cast loses nothing as long as readDumpInput has refused every input whose size does not
  // fit a u32.
  const u32 size = static_cast<u32>(bytes.size());
  tDecodeError error;
  // This must come before the first write, so that a corrupt stream leaves standard output empty.
  if (!checkStream(bytes.data(), size, checked, error)) return corrupt(error);
  const u32 values = checked.values;
  tFileOutput out(stdout, "standard output");
  tTextSink text(out);
  tJsonSink jsonSink(out);
  // The cast gives both branches the common base type; without it the two sink classes have no
  // type in common for the conditional.
  tDumpSink& sink = json ? static_cast<tDumpSink&>(jsonSink) : text;
  // A false result has two possible causes, a failed write or a decoding error, and out.failed()
  // below tells them apart.
  if (writeStream(bytes.data(), size, values, sink, error)) {
    return finishOutput(out, kWho, kExitOk);
  }
  // The decoding stops at the first write that fails.
  if (out.failed()) {
    // Here error.offset tells how far the dump got, not where the stream is bad, so it goes into
    // an output message with kExitIo.
    return finishOutput(out, kWho, kExitIo,
                        "; the dump stopped at byte offset " + std::to_string(error.offset) +
                            " of " + std::to_string(size));
  }
  return corrupt(error);
}

}  // namespace

int runDump(const std::vector<std::string>& arguments) {
  bool json = false;
  std::string path = "-";
  // The default path "-" looks the same as a "-" given by the user, so a flag of its own records
  // that an input was named. With it, "- file" is refused as two inputs.
  bool havePath = false;
  for (const std::string& argument : arguments) {
    // Arguments are handled from left to right and the first decisive one wins: "--help --bad"
    // prints the help, while "--bad --help" is a usage error.
    if (argument == "-h" || argument == "--help") return printHelp(kWho, kDumpHelp);
    if (argument == "--json") {
      // A lone "-" has size 1, fails the next test and so ends up as a path, meaning standard
      // input.
      json = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option '" + escapeText(argument) + "'");
    } else if (havePath) {
      return usageError("more than one input given");
    } else {
      path = argument;
      havePath = true;
    }
  }

  tInputBytes bytes;
  std::string message;
  tDecodeError corruption;
  tCheckedPrefix checked;
  switch (readDumpInput(path, bytes, message, corruption, checked)) {
    case tInputResult::kUnreadable:
      std::fprintf(stderr, "%s: cannot read %s\n", kWho, message.c_str());
      return kExitIo;
    // An input that is too large shares its exit code with a corrupt one; only the message
    // differs.
    case tInputResult::kTooLarge:
      std::fprintf(stderr, "%s: %s\n", kWho, message.c_str());
      return kExitCorruptInput;
    case tInputResult::kCorrupt:
      return corrupt(corruption);
    case tInputResult::kRead:
      break;
  }
  return dumpBytes(bytes, checked, json);
}

}  // namespace zudirodTool
