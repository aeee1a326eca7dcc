// The module's two entry points: the entry routine the operating system's loader calls when it
// attaches the module to a process or a thread and when it detaches it, and the phase dispatcher
// ssMain that the entry routine drives and hands to the platform layer's package event log.
//
// On win32 the entry routine is reached from the DLL's entry (DllMain); on host an ELF
// constructor and destructor call it with process attach and detach. A client never needs to
// call either; a program that must take the module's static state down before it exits (the
// loader cannot unmap a library the program links against) calls the entry routine with
// kReasonProcessDetach, as the loader would. The loader's own detach after it then does nothing,
// and a process attach after either builds the state again.
//
// Both are the loader's, and so is the rule for calling them: one call at a time, and a process
// attach or detach never while another thread uses the component. The module state they build
// and tear down is plain data, unguarded (the component takes no locks): two calls at once, or a
// detach while other threads still record, copy or read descriptions, withdraw the classes and
// free the kept objects under their users. A program that calls either itself does so as the
// loader would: at start-up before its other threads use the component, or before it exits once
// they have stopped.
#ifndef ZUDIROD_ZUDIRODMODULE_H_
#define ZUDIROD_ZUDIRODMODULE_H_

#include "qel/types.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

// The reasons the loader gives.
constexpr u32 kReasonProcessDetach = 0;
constexpr u32 kReasonProcessAttach = 1;
constexpr u32 kReasonThreadAttach = 2;
constexpr u32 kReasonThreadDetach = 3;

}  // namespace nVELDRA100

// The module's entry routine for `reason`. Returns true to let the loader go on, false to fail
// the attach. The module handle and the reserved argument are not used.
extern "C" ZUDIROD_EXPORT bool zudirodModuleEntry(void* module, u32 reason, void* reserved);

// The phase dispatcher: phase 0 builds the module's static state (its class registrations) and
// checks its dependencies' versions, phase 1 tears the state down; every other phase does
// nothing. Returns 0, or a negative status when phase 0 could not build the state.
extern "C" ZUDIROD_EXPORT i32 ssMain(i32 phase);

#endif  // ZUDIROD_ZUDIRODMODULE_H_
