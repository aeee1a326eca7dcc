/*
 * Prints the demo's numbered steps and indented lines, and keeps the failure count and first
 * failure that runDemo reads at the end.
 */
#include "tools/zudirod/demo/demoReport.h"

namespace zudirodTool {

void tDemoReport::step(const std::string& title) {
  ++step_;
  // Each step shows as soon as the one before it is done.
  out_.flush();
  if (step_ > 1) out_.put('\n');
  out_.put("[" + std::to_string(step_) + "/" + std::to_string(stepCount_) + "] " + title + "\n");
}

void tDemoReport::say(const std::string& text, int depth) {
  // Depth 0 indents by two spaces, depth 1 by four.
  out_.put(std::string(static_cast<std::size_t>(2 + 2 * depth), ' '));
  out_.put(text);
  out_.put('\n');
}

bool tDemoReport::check(bool passed, const std::string& what) {
  // The counter moves only on a failure, and its old value is 0 just once, so later failures leave
  // firstFailure_ alone.
  if (!passed && failures_++ == 0) {
    firstFailure_ = "step " + std::to_string(step_) + ": " + what;
  }
  say((passed ? "ok: " : "FAILED: ") + what);
  return passed;
}

void tDemoReport::conclude(const std::string& text) {
  out_.put('\n');
  out_.put(text);
  out_.put('\n');
}

}  // namespace zudirodTool
