// The module entry routine: what the operating system's loader calls when it attaches the module
// to a process or a thread and when it detaches it. On win32 it is reached from the DLL's entry
// (DllMain); on host an ELF constructor and destructor call it with attach and detach.
//
// Process attach clears both flags, logs phase 0 and dispatches it, sets the phase-0 flag, logs
// phase 2 and dispatches it, and sets the phase-2 flag. A negative dispatch result fails the
// attach at once. Process detach dispatches phase 3 and then logs it if the phase-2 flag is set,
// then dispatches phase 1 and logs it if the phase-0 flag is set. Thread attach dispatches phase
// 4 and fails on a negative result; thread detach dispatches phase 5. Every other reason does
// nothing. At attach the log comes before its phase, at detach after it.
//
// Each log is the platform layer's pkgModulePackageEventLog(phase, "zudirod.dll", build string,
// "ssMain", dispatcher). The build string is the version text, the build date and time, and the
// build configuration as a path: "1.6.0f0 2006/07/13 09:10:38 zudirod/<os>/i386/<tools>/release".
#ifndef ZUDIROD_MODULEENTRY_H_
#define ZUDIROD_MODULEENTRY_H_

#include "qel/eventlog.h"
#include "qel/types.h"
#include "zudirodExport.h"

namespace nVELDRA100 {

// The reasons the loader gives.
constexpr u32 kReasonProcessDetach = 0;
constexpr u32 kReasonProcessAttach = 1;
constexpr u32 kReasonThreadAttach = 2;
constexpr u32 kReasonThreadDetach = 3;

// Which phases of the last process attach completed; zero before any.
struct tModuleEntryFlags {
  u8 phase0Done;
  u8 phase2Done;
};

// The entry routine's steps for `reason` over `flags`, dispatching to `dispatcher` and naming it
// in the event log. Returns true to let the loader go on, false to fail the attach.
ZUDIROD_EXPORT bool runModuleEntry(tModuleEntryFlags& flags, u32 reason,
                                   tPackageEntryFunction dispatcher);

}  // namespace nVELDRA100

// The module's entry routine: runModuleEntry over the module's own flags and ssMain. The module
// handle and the reserved argument are not used.
extern "C" ZUDIROD_EXPORT bool zudirodModuleEntry(void* module, u32 reason, void* reserved);

#endif  // ZUDIROD_MODULEENTRY_H_
