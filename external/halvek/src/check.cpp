#include "halvek/check.h"

#include <cstdio>

#include "trace_capture.h"

namespace nHALVEK100 {

namespace {

// Records one call of the check sequence with its five common arguments.
tHalvekTestCall* recordCheckCall(tHalvekTestCallKind kind, const char* severity,
                                 const char* component, u32 version, u32 line, const char* file) {
  tHalvekTestCall* call = recordCall(kind);
  if (call == nullptr) return nullptr;
  copyText(call->severity, sizeof call->severity, severity);
  copyText(call->component, sizeof call->component, component);
  call->version = version;
  call->line = line;
  copyText(call->file, sizeof call->file, file);
  return call;
}

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool evalCheck(const char* severity, const char* component, u32 version, u32 line,
               const char* file) {
  recordCheckCall(kHalvekTestEvalCheck, severity, component, version, line, file);
  return evalCheckAnswer();
}

void notificationAction(const char* severity, const char* component, u32 version, u32 line,
                        const char* file, const char* checkText) {
  tHalvekTestCall* call =
      recordCheckCall(kHalvekTestNotificationAction, severity, component, version, line, file);
  if (call != nullptr) copyText(call->text, sizeof call->text, checkText);
  if (isCapturing()) return;
  std::fprintf(stderr, "%s %s(%u): %s: %s failed\n", orEmpty(component), orEmpty(file),
               static_cast<unsigned>(line), orEmpty(severity), orEmpty(checkText));
}

void continuationAction(const char* severity, const char* component, u32 version, u32 line,
                        const char* file) {
  recordCheckCall(kHalvekTestContinuationAction, severity, component, version, line, file);
}

}  // namespace nHALVEK100
