/*
 * Turns the test hooks of the platform layer and the broker into lists and report lines for the
 * demo. To see only the event log calls that one action causes, take eventLogCallCount() before it
 * and pass that number as `first` afterwards.
 */
#include "tools/zudirod/demo/moduleView.h"

#include <cstring>

#include "kaplo/testing.h"
#include "qel/testing_lifecycle.h"
#include "zudirod/zudirodModule.h"

namespace zudirodTool {

namespace {

constexpr const char* kComponentNamespace = "nVELDRA100::";

}  // namespace

u32 eventLogCallCount() { return qelTestEventLogCallCount(); }

std::vector<i32> loggedPhases(u32 first) {
  std::vector<i32> phases;
  // A `first` at or past the current count gives an empty list.
  for (u32 i = first; i < qelTestEventLogCallCount(); ++i) {
    phases.push_back(qelTestEventLogCall(i).phase);
  }
  return phases;
}

void printEventLogCalls(tDemoReport& report, u32 first) {
  for (u32 i = first; i < qelTestEventLogCallCount(); ++i) {
    const tQelTestEventLogCall call = qelTestEventLogCall(i);
    report.say("phase " + std::to_string(call.phase) + ": " + call.moduleFileName + ", entry " +
                   call.entryName + ", build \"" + call.buildString + "\"",
               1);
  }
}

std::vector<std::string> registeredComponentClasses() {
  std::vector<std::string> names;
  // The registry has no count here; the first null name ends the walk.
  for (u32 i = 0; kaploTestRegisteredClassName(i) != nullptr; ++i) {
    const char* name = kaploTestRegisteredClassName(i);
    // The prefix includes the colons, so a class of a namespace such as nVELDRA1000 does not
    // match.
    if (std::strncmp(name, kComponentNamespace, std::strlen(kComponentNamespace)) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

bool unloadModule() {
  return zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessDetach, nullptr);
}

}  // namespace zudirodTool
