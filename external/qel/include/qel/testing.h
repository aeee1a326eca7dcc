// Test control of the platform layer's memory: not part of the platform interface. Tests use it
// to count live allocations and their peak in bytes, and to make allocations fail on purpose.
//
// The live counts are the whole process's, kept by every thread at once. Request counts and
// fault injection are the calling thread's own: a failure armed on one thread counts and fails
// only that thread's allocation requests, so a sweep stays exact while other threads allocate.
#ifndef QEL_TESTING_H_
#define QEL_TESTING_H_

#include "qel/export.h"
#include "qel/types.h"

// Number of allocations made by _memNewUsingCRT and not yet released.
QEL_EXPORT i32 qelTestLiveAllocations();

// Number of allocation requests the calling thread has made (failed ones included).
QEL_EXPORT u32 qelTestAllocationRequests();

// Makes the calling thread's `nth` allocation request from now fail (1 is the very next one).
// With `andEveryLater`, every later request of the thread fails too.
QEL_EXPORT void qelTestFailAllocation(u32 nth, bool andEveryLater);

// Whether the failure the calling thread armed has been injected since it was armed.
QEL_EXPORT bool qelTestInjectedFailureReached();

// Disarms the calling thread's fault injection: its allocations succeed again.
QEL_EXPORT void qelTestStopFailingAllocations();

// Starts a new measurement of the peak: from now on qelTestPeakBytes counts from the bytes live
// at this call. Until the first call nothing is measured.
QEL_EXPORT void qelTestResetPeak();

// The most bytes live at once since qelTestResetPeak, above those live when it was called
// (requested sizes, without the allocator's own overhead); 0xFFFFFFFF at most, 0 before the
// first qelTestResetPeak.
QEL_EXPORT u32 qelTestPeakBytes();

#endif  // QEL_TESTING_H_
