// The status library's check sequence: what a caller runs when one of its checks fails.
//
// The caller asks evalCheck whether the failed check is to be acted on; only if it answers true
// does it call notificationAction with the text of the check, then continuationAction, and then
// write its own trace line (halvek/trace.h). Every call names the severity, the component, a
// version, and the source line and file of the check.
#ifndef HALVEK_CHECK_H_
#define HALVEK_CHECK_H_

#include "halvek/export.h"
#include "qel/types.h"

namespace nHALVEK100 {

// Whether a failed check of `severity` at (component, version, line, file) is to be acted on.
// This library acts on every failed check.
HALVEK_EXPORT bool evalCheck(const char* severity, const char* component, u32 version, u32 line,
                             const char* file);

// Reports the failed check `checkText` as one line on the trace stream's output.
HALVEK_EXPORT void notificationAction(const char* severity, const char* component, u32 version,
                                      u32 line, const char* file, const char* checkText);

// Decides how the caller goes on after a reported check. This library lets it continue after
// checks of every severity, so the call returns at once.
HALVEK_EXPORT void continuationAction(const char* severity, const char* component, u32 version,
                                      u32 line, const char* file);

}  // namespace nHALVEK100

#endif  // HALVEK_CHECK_H_
