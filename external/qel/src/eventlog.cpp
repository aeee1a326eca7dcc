#include "qel/eventlog.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "external/locks/standInLocks.h"
#include "external/qel/src/entry_counts.h"
#include "qel/testing_lifecycle.h"

namespace {

// The log keeps its calls in fixed storage, zero at load, so modules can log from their entry
// routines whatever order the loader runs them in. Modules load and unload on threads of their
// own: the lock guards the kept calls, and the observer is called outside it, so that it may
// read the log.
struct tEventLog {
  nStandIn::tMutex lock;
  u32 count = 0;
  tQelTestEventLogCall calls[kQelTestMaxEventLogCalls] = {};
  std::atomic<tQelTestEventLogObserver> observer{nullptr};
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
  const nQelInternal::tEntry counted;
  tQelTestEventLogCall call = {};
  call.phase = phase;
  copyText(call.moduleFileName, moduleFileName);
  copyText(call.buildString, buildString);
  copyText(call.entryName, entryName);
  call.entryFunction = entryFunction;
  {
    const std::lock_guard<nStandIn::tMutex> hold(gLog.lock);
    if (gLog.count < kQelTestMaxEventLogCalls) gLog.calls[gLog.count] = call;
    ++gLog.count;
  }
  nQelInternal::tCounting::countAtomics(2);  // the lock taken and given back
  const tQelTestEventLogObserver observer = gLog.observer.load(std::memory_order_acquire);
  if (observer != nullptr) {
    const nQelInternal::tCallOut out;
    observer(phase);
  }
  return 0;
}

#if defined(ZUDIROD_TEST_CONTROL)

void qelTestResetEventLog() {
  const std::lock_guard<nStandIn::tMutex> hold(gLog.lock);
  gLog.count = 0;
  std::memset(gLog.calls, 0, sizeof gLog.calls);
}

u32 qelTestEventLogCallCount() {
  const std::lock_guard<nStandIn::tMutex> hold(gLog.lock);
  return gLog.count;
}

tQelTestEventLogCall qelTestEventLogCall(u32 index) {
  const std::lock_guard<nStandIn::tMutex> hold(gLog.lock);
  if (index < gLog.count && index < kQelTestMaxEventLogCalls) return gLog.calls[index];
  return tQelTestEventLogCall{};
}

void qelTestWatchEventLog(tQelTestEventLogObserver observer) {
  gLog.observer.store(observer, std::memory_order_release);
}

#endif  // ZUDIROD_TEST_CONTROL
