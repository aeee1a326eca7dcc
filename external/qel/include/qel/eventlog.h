// The package event log of the platform layer: every module reports each phase of its load and
// unload here, with its file name, its build string, the name of its phase dispatcher and the
// dispatcher itself. Modules may log from many threads at once.
#ifndef QEL_EVENTLOG_H_
#define QEL_EVENTLOG_H_

#include "qel/export.h"
#include "qel/types.h"

// A module's phase dispatcher: takes a phase, returns a status (negative fails the caller).
typedef i32 (*tPackageEntryFunction)(i32 phase);

// Logs that the module `moduleFileName` (build `buildString`) is at `phase`, driven by its
// dispatcher `entryName` at `entryFunction`. Null strings are logged as empty. Returns 0.
QEL_EXPORT i32 pkgModulePackageEventLog(i32 phase, const char* moduleFileName,
                                        const char* buildString, const char* entryName,
                                        tPackageEntryFunction entryFunction);

#endif  // QEL_EVENTLOG_H_
