#include "dump.h"

#include <cstdint>
#include <cstdio>

#include "exitCodes.h"
#include "fileBytes.h"
#include "jsonOutput.h"
#include "streamDecoder.h"
#include "textOutput.h"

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
    "A corrupt or truncated stream prints nothing on standard output and a message on standard\n"
    "error that names the byte offset and what was expected there.\n"
    "\n";

namespace {

int usageError(const std::string& message) {
  std::fprintf(stderr, "zudirod dump: %s\nTry 'zudirod dump --help'.\n", message.c_str());
  return kExitUsage;
}

}  // namespace

int runDump(const std::vector<std::string>& arguments) {
  bool json = false;
  std::string path;
  bool havePath = false;
  for (const std::string& argument : arguments) {
    if (argument == "-h" || argument == "--help") {
      std::printf("%s%s", kDumpHelp, kExitCodesHelp);
      return kExitOk;
    }
    if (argument == "--json") {
      json = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option '" + argument + "'");
    } else if (havePath) {
      return usageError("more than one input given");
    } else {
      path = argument;
      havePath = true;
    }
  }

  std::vector<u8> bytes;
  std::string error;
  if (!readAllBytes(havePath ? path : "-", bytes, error)) {
    std::fprintf(stderr, "zudirod dump: cannot read %s\n", error.c_str());
    return kExitIo;
  }
  if (bytes.size() > UINT32_MAX) {
    std::fprintf(stderr, "zudirod dump: the input is larger than any broker stream can be\n");
    return kExitCorruptInput;
  }

  tStreamDecoder decoder(bytes.data(), static_cast<u32>(bytes.size()));
  tDecodedStream stream;
  if (!decoder.decode(stream)) {
    std::fprintf(stderr, "zudirod dump: corrupt stream at byte offset %u: %s\n",
                 static_cast<unsigned>(decoder.error().offset), decoder.error().message.c_str());
    return kExitCorruptInput;
  }
  const std::string text = json ? formatAsJson(stream) : formatAsText(stream);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitIo;
}

}  // namespace zudirodTool
