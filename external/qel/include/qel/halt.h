// Stops the system: prints `message` to standard error and aborts the process.
#ifndef QEL_HALT_H_
#define QEL_HALT_H_

#include "qel/export.h"

[[noreturn]] QEL_EXPORT void ssHalt(const char* message);

#endif  // QEL_HALT_H_
