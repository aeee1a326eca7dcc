// Test control of the platform layer's package event log and version: not part of the platform
// interface. Tests read back the event log calls, watch them as they happen, and make the
// layer's installed version range misfit what its clients want.
//
// The records live in fixed storage of their own: nothing here allocates.
#ifndef QEL_TESTING_LIFECYCLE_H_
#define QEL_TESTING_LIFECYCLE_H_

#include "qel/eventlog.h"
#include "qel/export.h"
#include "qel/types.h"
#include "qel/version.h"

constexpr u32 kQelTestMaxEventLogCalls = 32;

// One pkgModulePackageEventLog call as the log received it. Strings longer than their fields are
// cut short; a null string is recorded as empty.
struct tQelTestEventLogCall {
  i32 phase;
  char moduleFileName[32];
  char buildString[128];
  char entryName[32];
  tPackageEntryFunction entryFunction;
};

// Forgets the recorded calls.
QEL_EXPORT void qelTestResetEventLog();

// Number of calls since the last reset; the first kQelTestMaxEventLogCalls are kept.
QEL_EXPORT u32 qelTestEventLogCallCount();

// The kept call `index` (0 is the first); all zero beyond the kept ones.
QEL_EXPORT tQelTestEventLogCall qelTestEventLogCall(u32 index);

// Called with each call's phase right after it is recorded; null stops watching.
typedef void (*tQelTestEventLogObserver)(i32 phase);
QEL_EXPORT void qelTestWatchEventLog(tQelTestEventLogObserver observer);

// Replaces the installed range that qelGetCurrentVersion, qelGetOldestCompatibleVersion and
// qelCompareVersion use; qelTestRestoreVersion brings back the layer's own.
QEL_EXPORT void qelTestSetVersion(tSSVersion current, tSSVersion oldestCompatible);
QEL_EXPORT void qelTestRestoreVersion();

#endif  // QEL_TESTING_LIFECYCLE_H_
