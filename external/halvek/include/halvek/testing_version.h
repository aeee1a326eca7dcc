// Test control of the status library's version: not part of the library's interface. Tests make
// the installed range misfit what the library's clients want.
#ifndef HALVEK_TESTING_VERSION_H_
#define HALVEK_TESTING_VERSION_H_

#include "halvek/export.h"
#include "qel/version.h"

// Replaces the installed range compareVersion checks against; halvekTestRestoreVersion brings
// back the library's own.
HALVEK_EXPORT void halvekTestSetVersion(tSSVersion current, tSSVersion oldestCompatible);
HALVEK_EXPORT void halvekTestRestoreVersion();

#endif  // HALVEK_TESTING_VERSION_H_
