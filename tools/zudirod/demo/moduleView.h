// What the demo shows of the module's load and unload: the package event log calls the
// platform layer recorded, the classes of the component registered with the broker, and the
// unload itself.
//
// The module is loaded before main: the loader runs its entry routine when it maps the library
// (an ELF constructor on host, DllMain on win32), and the entry routine reports each phase to
// the package event log. The tool cannot unmap a library it is linked against, so it unloads
// the module the way the loader would: it calls the entry routine with process detach, which
// runs phases 3 and 1 and withdraws every registration. When the process ends, the loader's own
// detach finds nothing left to withdraw.
#ifndef ZUDIROD_TOOL_MODULEVIEW_H_
#define ZUDIROD_TOOL_MODULEVIEW_H_

#include <string>
#include <vector>

#include "qel/types.h"
#include "tools/zudirod/demo/demoReport.h"

namespace zudirodTool {

// The phases of the event log calls recorded from call `first` on.
std::vector<i32> loggedPhases(u32 first);

// Prints one line per event log call from call `first` on.
void printEventLogCalls(tDemoReport& report, u32 first);

u32 eventLogCallCount();

// The names of the registered classes of namespace nVELDRA100, newest first.
std::vector<std::string> registeredComponentClasses();

// Runs the module's entry routine with process detach; returns its answer.
bool unloadModule();

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_MODULEVIEW_H_
