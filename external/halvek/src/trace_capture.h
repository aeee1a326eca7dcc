// The library's side of test capture (halvek/testing_trace.h): the check sequence and the trace
// stream hand every call here; while capturing, the calls are kept and output is held back.
#ifndef HALVEK_SRC_TRACE_CAPTURE_H_
#define HALVEK_SRC_TRACE_CAPTURE_H_

#include "halvek/testing_trace.h"

namespace nHALVEK100 {

// Whether a test captures; when it does, nothing is written to standard error.
bool isCapturing();

// A zeroed record of `kind` to fill in, or null when nothing is captured or the record is full
// (the call is counted all the same).
tHalvekTestCall* recordCall(tHalvekTestCallKind kind);

// Copies `text` (null as empty) into `field`, cut short to fit.
void copyText(char* field, u32 size, const char* text);

// What evalCheck answers.
bool evalCheckAnswer();

}  // namespace nHALVEK100

#endif  // HALVEK_SRC_TRACE_CAPTURE_H_
