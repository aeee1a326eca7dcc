#include "external/halvek/src/trace_capture.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "external/locks/standInLocks.h"

namespace {

// Zero at load: not capturing, evalCheck answering true (the flag says "answer false"). The
// flags are read on every call and so are atomic; the kept calls are guarded by the lock.
struct tCapture {
  std::atomic<bool> capturing{false};
  std::atomic<bool> evalCheckAnswersFalse{false};
  nStandIn::tMutex lock;
  u32 count = 0;
  tHalvekTestCall calls[kHalvekTestMaxCalls] = {};
};

tCapture gCapture;

}  // namespace

namespace nHALVEK100 {

bool isCapturing() { return gCapture.capturing.load(std::memory_order_acquire); }

void keepCall(const tHalvekTestCall& call) {
  const std::lock_guard<nStandIn::tMutex> hold(gCapture.lock);
  if (!gCapture.capturing.load(std::memory_order_relaxed)) return;
  const u32 index = gCapture.count++;
  if (index < kHalvekTestMaxCalls) gCapture.calls[index] = call;
}

void copyText(char* field, u32 size, const char* text) {
  if (text == nullptr) text = "";
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

bool evalCheckAnswer() { return !gCapture.evalCheckAnswersFalse.load(std::memory_order_relaxed); }

}  // namespace nHALVEK100

#if defined(ZUDIROD_TEST_CONTROL)

void halvekTestCaptureTrace(bool capture) {
  const std::lock_guard<nStandIn::tMutex> hold(gCapture.lock);
  if (capture) gCapture.count = 0;
  gCapture.capturing.store(capture, std::memory_order_release);
}

u32 halvekTestCallCount() {
  const std::lock_guard<nStandIn::tMutex> hold(gCapture.lock);
  return gCapture.count;
}

tHalvekTestCall halvekTestCall(u32 index) {
  const std::lock_guard<nStandIn::tMutex> hold(gCapture.lock);
  if (index < gCapture.count && index < kHalvekTestMaxCalls) return gCapture.calls[index];
  return tHalvekTestCall{};
}

void halvekTestSetEvalCheckAnswer(bool answer) {
  gCapture.evalCheckAnswersFalse.store(!answer, std::memory_order_relaxed);
}

#endif  // ZUDIROD_TEST_CONTROL
