#include "trace_capture.h"

#include <cstring>

namespace {

// Zero at load: not capturing, evalCheck answering true (the flag says "answer false").
struct tCapture {
  bool capturing;
  bool evalCheckAnswersFalse;
  u32 count;
  tHalvekTestCall calls[kHalvekTestMaxCalls];
};

tCapture gCapture;

}  // namespace

namespace nHALVEK100 {

bool isCapturing() { return gCapture.capturing; }

tHalvekTestCall* recordCall(tHalvekTestCallKind kind) {
  if (!gCapture.capturing) return nullptr;
  const u32 index = gCapture.count++;
  if (index >= kHalvekTestMaxCalls) return nullptr;
  tHalvekTestCall* call = &gCapture.calls[index];
  std::memset(call, 0, sizeof *call);
  call->kind = kind;
  return call;
}

void copyText(char* field, u32 size, const char* text) {
  if (text == nullptr) text = "";
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

bool evalCheckAnswer() { return !gCapture.evalCheckAnswersFalse; }

}  // namespace nHALVEK100

void halvekTestCaptureTrace(bool capture) {
  gCapture.capturing = capture;
  if (capture) gCapture.count = 0;
}

u32 halvekTestCallCount() { return gCapture.count; }

tHalvekTestCall halvekTestCall(u32 index) {
  if (index < gCapture.count && index < kHalvekTestMaxCalls) return gCapture.calls[index];
  return tHalvekTestCall{};
}

void halvekTestSetEvalCheckAnswer(bool answer) { gCapture.evalCheckAnswersFalse = !answer; }
