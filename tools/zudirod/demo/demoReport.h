// The demo's printed report: numbered steps, indented lines under each, and checks that say ok
// or FAILED, so that a person can follow the walk and a test can tell whether it held. The
// report goes to an output (dumpOutput.h), which keeps the first write that fails.
#ifndef ZUDIROD_TOOL_DEMOREPORT_H_
#define ZUDIROD_TOOL_DEMOREPORT_H_

#include <string>

#include "qel/types.h"
#include "tools/zudirod/dumpOutput.h"

namespace zudirodTool {

class tDemoReport {
 public:
  tDemoReport(u32 stepCount, tOutput& out) : stepCount_(stepCount), out_(out) {}

  // Opens the next step: "[n/count] title".
  void step(const std::string& title);
  // One line under the current step, indented by `depth` levels below it.
  void say(const std::string& text, int depth = 0);
  // "ok: what" or "FAILED: what"; returns `passed`.
  bool check(bool passed, const std::string& what);
  // A line of its own, after the steps.
  void conclude(const std::string& text);

  bool allPassed() const { return failures_ == 0; }
  u32 failures() const { return failures_; }
  // What the first check that failed checked, and in which step.
  const std::string& firstFailure() const { return firstFailure_; }

 private:
  u32 stepCount_;
  tOutput& out_;
  u32 step_ = 0;
  u32 failures_ = 0;
  std::string firstFailure_;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DEMOREPORT_H_
