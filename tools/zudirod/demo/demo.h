// zudirod demo [--out FILE]: the road of one typical status report through the component,
// printed step by step: the module loaded (its phases in the package event log, its classes
// registered), a conflicting-attributes description and a generic description with f64 values
// recorded, both written as objects to a byte stream (saved to FILE with --out), read back,
// compared, copied, cloned and destroyed through their classes, and the module unloaded with
// nothing left registered and nothing left allocated.
#ifndef ZUDIROD_TOOL_DEMO_H_
#define ZUDIROD_TOOL_DEMO_H_

#include <string>
#include <vector>

namespace zudirodTool {

extern const char* const kDemoHelp;

// Runs the subcommand with the arguments that follow "demo"; returns the exit code.
int runDemo(const std::vector<std::string>& arguments);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DEMO_H_
