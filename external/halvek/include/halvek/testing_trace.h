// Test control of the status library's check sequence and trace stream: not part of the
// library's interface. While a test captures, every call of the check sequence and of the trace
// stream is recorded in order and nothing reaches standard error; a test can also make evalCheck
// answer false.
//
// The records live in fixed storage of their own: nothing here allocates.
#ifndef HALVEK_TESTING_TRACE_H_
#define HALVEK_TESTING_TRACE_H_

#include "halvek/export.h"
#include "halvek/trace.h"
#include "qel/types.h"

constexpr u32 kHalvekTestMaxCalls = 64;

enum tHalvekTestCallKind : i32 {
  kHalvekTestNoCall = 0,
  kHalvekTestEvalCheck,
  kHalvekTestNotificationAction,
  kHalvekTestContinuationAction,
  kHalvekTestGetInstance,
  kHalvekTestPutPrefix,
  kHalvekTestPutf,
  kHalvekTestEndl,
};

// One recorded call. Fields a call does not take stay zero; strings longer than their fields are
// cut short and a null string is recorded as empty.
struct tHalvekTestCall {
  tHalvekTestCallKind kind;
  char severity[16];                 // check sequence
  char component[32];                // check sequence, putPrefix
  u32 version;                       // check sequence, putPrefix
  u32 line;                          // check sequence, putPrefix
  char file[64];                     // check sequence, putPrefix
  u32 level;                         // putPrefix
  nHALVEK100::tTraceType traceType;  // putPrefix
  bool nullChannel;                  // getInstance: whether the channel was null
  // notificationAction: the check text; putf: the text it appended; endl: the finished line's
  // text after its prefix.
  char text[nHALVEK100::kMaxTraceLineLength + 1];
};

// Starts (true) or stops (false) capturing; starting forgets the calls recorded before.
HALVEK_EXPORT void halvekTestCaptureTrace(bool capture);

// Number of calls recorded since capturing started; the first kHalvekTestMaxCalls are kept.
HALVEK_EXPORT u32 halvekTestCallCount();

// The kept call `index` (0 is the first); all zero beyond the kept ones.
HALVEK_EXPORT tHalvekTestCall halvekTestCall(u32 index);

// What evalCheck answers from now on (true unless a test says otherwise).
HALVEK_EXPORT void halvekTestSetEvalCheckAnswer(bool answer);

#endif  // HALVEK_TESTING_TRACE_H_
