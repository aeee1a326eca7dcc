/*
 * Serves the check sequence with three calls that share one pattern: count the entry, offer the
 * call to the test record, then act. evalCheck evaluates no condition itself but returns the
 * answer held in the capture state. notificationAction is the one that prints, and
 * continuationAction does nothing beyond the record.
 */
#include "halvek/check.h"

#include <cstdio>

#include "external/halvek/src/entry_counts.h"
#include "external/halvek/src/trace_capture.h"

namespace nHALVEK100 {

namespace {

// Records one call of the check sequence with its five common arguments; `fill` adds the rest.
template <class tFill>
void recordCheckCall(tHalvekTestCallKind kind, const char* severity, const char* component,
                     u32 version, u32 line, const char* file, const tFill& fill) {
  // The lambda runs only while capturing, so otherwise none of the texts is copied.
  recordCall(kind, [&](tHalvekTestCall& call) {
    copyText(call.severity, sizeof call.severity, severity);
    copyText(call.component, sizeof call.component, component);
    call.version = version;
    call.line = line;
    copyText(call.file, sizeof call.file, file);
    fill(call);
  });
}

void nothingMore(tHalvekTestCall&) {}

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool evalCheck(const char* severity, const char* component, u32 version, u32 line,
               const char* file) {
  const tEntry counted;
  recordCheckCall(kHalvekTestEvalCheck, severity, component, version, line, file, nothingMore);
  // The arguments have no say here: the answer is true until a test sets another.
  return evalCheckAnswer();
}

void notificationAction(const char* severity, const char* component, u32 version, u32 line,
                        const char* file, const char* checkText) {
  const tEntry counted;
  recordCheckCall(kHalvekTestNotificationAction, severity, component, version, line, file,
                  [&](tHalvekTestCall& call) { copyText(call.text, sizeof call.text, checkText); });
  // Comes after the record, so a captured call is kept although its output is held back. Otherwise
  // "QE", "a.cpp", 12, "ERROR" and "x > 0" print as "QE a.cpp(12): ERROR: x > 0 failed".
  if (isCapturing()) return;
  std::fprintf(stderr, "%s %s(%u): %s: %s failed\n", orEmpty(component), orEmpty(file),
               static_cast<unsigned>(line), orEmpty(severity), orEmpty(checkText));
}

void continuationAction(const char* severity, const char* component, u32 version, u32 line,
                        const char* file) {
  const tEntry counted;
  recordCheckCall(kHalvekTestContinuationAction, severity, component, version, line, file,
                  nothingMore);
}

}  // namespace nHALVEK100
