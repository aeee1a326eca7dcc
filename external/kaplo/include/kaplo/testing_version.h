// Test control of the object broker's version: not part of the broker's interface. Tests make
// the installed range misfit what the broker's clients want.
#ifndef KAPLO_TESTING_VERSION_H_
#define KAPLO_TESTING_VERSION_H_

#include "kaplo/export.h"
#include "qel/version.h"

// Replaces the installed range compareVersion checks against; kaploTestRestoreVersion brings
// back the broker's own.
KAPLO_EXPORT void kaploTestSetVersion(tSSVersion current, tSSVersion oldestCompatible);
KAPLO_EXPORT void kaploTestRestoreVersion();

#endif  // KAPLO_TESTING_VERSION_H_
