#include "qel/eventlog.h"

#include <cstring>

#include "qel/testing_lifecycle.h"

namespace {

// The log keeps its calls in fixed storage, zero at load, so modules can log from their entry
// routines whatever order the loader runs them in.
struct tEventLog {
  u32 count;
  tQelTestEventLogCall calls[kQelTestMaxEventLogCalls];
  tQelTestEventLogObserver observer;
};

tEventLog gLog;

template <u32 kSize>
void copyText(char (&field)[kSize], const char* text) {
  if (text == nullptr) text = "";
  std::strncpy(field, text, kSize - 1);
  field[kSize - 1] = '\0';
}

}  // namespace

i32 pkgModulePackageEventLog(i32 phase, const char* moduleFileName, const char* buildString,
                             const char* entryName, tPackageEntryFunction entryFunction) {
  if (gLog.count < kQelTestMaxEventLogCalls) {
    tQelTestEventLogCall& call = gLog.calls[gLog.count];
    call.phase = phase;
    copyText(call.moduleFileName, moduleFileName);
    copyText(call.buildString, buildString);
    copyText(call.entryName, entryName);
    call.entryFunction = entryFunction;
  }
  ++gLog.count;
  if (gLog.observer != nullptr) gLog.observer(phase);
  return 0;
}

void qelTestResetEventLog() {
  gLog.count = 0;
  std::memset(gLog.calls, 0, sizeof gLog.calls);
}

u32 qelTestEventLogCallCount() { return gLog.count; }

tQelTestEventLogCall qelTestEventLogCall(u32 index) {
  if (index < gLog.count && index < kQelTestMaxEventLogCalls) return gLog.calls[index];
  return tQelTestEventLogCall{};
}

void qelTestWatchEventLog(tQelTestEventLogObserver observer) { gLog.observer = observer; }
