#include "tools/zudirod/dump/usageNamesFile.h"

#include <algorithm>
#include <charconv>
#include <new>

namespace zudirodTool {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line "CODE NAME" into `names`; false when the line is not one.
bool readLine(std::string_view line, tUsageNames& names) {
  i32 usage = 0;
  const char* const end = line.data() + line.size();
  const std::from_chars_result code = std::from_chars(line.data(), end, usage);
  if (code.ec != std::errc() || code.ptr == end || !isBlank(*code.ptr)) return false;
  const std::string_view name = trimmed(std::string_view(code.ptr, end - code.ptr));
  if (name.empty()) return false;
  // The tool's own side: memory that runs out is thrown here, not in the renderer library.
  if (!names.add(usage, name)) throw std::bad_alloc();
  return true;
}

}  // namespace

std::size_t readUsageNames(std::string_view text, tUsageNames& names) {
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t newline = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, newline));
    text.remove_prefix(std::min(newline + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    if (!readLine(line, names)) return number;
  }
  return 0;
}

}  // namespace zudirodTool
