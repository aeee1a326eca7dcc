/*
 * Formats the demo's steps, indented lines and check results, and counts the checks that fail.
 */
#include "demoReport.h"

#include <cstdio>

namespace zudirodTool {

void tDemoReport::step(const std::string& title) {
  ++step_;
  std::printf("%s[%u/%u] %s\n", step_ > 1 ? "\n" : "", static_cast<unsigned>(step_),
              static_cast<unsigned>(stepCount_), title.c_str());
}

void tDemoReport::say(const std::string& text, int depth) {
  // Padding an empty string makes the indent: 2 spaces at depth 0, 4 at depth 1.
  std::printf("%*s%s\n", 2 + 2 * depth, "", text.c_str());
}

bool tDemoReport::check(bool passed, const std::string& what) {
  if (!passed) ++failures_;
  say((passed ? "ok: " : "FAILED: ") + what);
  return passed;
}

}  // namespace zudirodTool
