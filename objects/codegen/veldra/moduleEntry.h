// The steps of the module entry routine (zudirodModule.h) over a set of flags and a dispatcher,
// so that tests can drive them with a dispatcher of their own.
//
// Process attach clears both flags, logs phase 0 and dispatches it, sets the phase-0 flag, logs
// phase 2 and dispatches it, and sets the phase-2 flag. A negative dispatch result fails the
// attach at once. Process detach dispatches phase 3 and then logs it if the phase-2 flag is set,
// then dispatches phase 1 and logs it if the phase-0 flag is set, clearing each flag as it goes:
// a second detach without an attach between does nothing. Thread attach dispatches phase
// 4 and fails on a negative result; thread detach dispatches phase 5. Every other reason does
// nothing. At attach the log comes before its phase, at detach after it.
//
// Each log is the platform layer's pkgModulePackageEventLog(phase, "zudirod.dll", build string,
// "ssMain", dispatcher). The build string is the version text, the build date and time, and the
// build configuration as a path: "<version text> 2006/07/13 09:10:38
// zudirod/<os>/i386/<tools>/release", the version text being ZUDIROD_VERSION_TEXT
// (zudirodVersion.h).
#ifndef ZUDIROD_MODULEENTRY_H_
#define ZUDIROD_MODULEENTRY_H_

#include "objects/codegen/veldra/testExport.h"
#include "qel/eventlog.h"
#include "qel/types.h"
#include "zudirod/zudirodModule.h"

namespace nVELDRA100 {

// Which phases of the last process attach completed; zero before any.
struct tModuleEntryFlags {
  u8 phase0Done;
  u8 phase2Done;
};

// The entry routine's steps for `reason` over `flags`, dispatching to `dispatcher` and naming it
// in the event log. Returns true to let the loader go on, false to fail the attach.
ZUDIROD_TEST_EXPORT bool runModuleEntry(tModuleEntryFlags& flags, u32 reason,
                                        tPackageEntryFunction dispatcher);

}  // namespace nVELDRA100

#endif  // ZUDIROD_MODULEENTRY_H_
