// The library's side of test capture (halvek/testing_trace.h): the check sequence and the trace
// stream hand every call here; while capturing, the calls are kept and output is held back.
// Threads may record at once: each call is kept whole, in the order the calls arrive.
#ifndef HALVEK_SRC_TRACE_CAPTURE_H_
#define HALVEK_SRC_TRACE_CAPTURE_H_

#include "halvek/testing_trace.h"

namespace nHALVEK100 {

// Whether a test captures; when it does, nothing is written to standard error.
bool isCapturing();

// Keeps `call` while capturing; once the record is full the call is only counted.
void keepCall(const tHalvekTestCall& call);

// While capturing, hands a zeroed record of `kind` to `fill` and keeps it. Does nothing when
// nothing is captured.
template <class tFill>
void recordCall(tHalvekTestCallKind kind, const tFill& fill) {
  if (!isCapturing()) return;
  tHalvekTestCall call = {};
  call.kind = kind;
  fill(call);
  keepCall(call);
}

// Copies `text` (null as empty) into `field`, cut short to fit.
void copyText(char* field, u32 size, const char* text);

// What evalCheck answers.
bool evalCheckAnswer();

}  // namespace nHALVEK100

#endif  // HALVEK_SRC_TRACE_CAPTURE_H_
