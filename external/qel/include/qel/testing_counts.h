// Test control of the platform layer: what the calling thread asked of it, counted while
// counting is on (qel/testing_entry_counting.h says what counts as a call and as an atomic
// operation). Not part of the platform interface; a build without test control has none of it.
//
// The counts are the calling thread's own and only grow: a test reads them before and after
// the work it measures.
#ifndef QEL_TESTING_COUNTS_H_
#define QEL_TESTING_COUNTS_H_

#include "qel/export.h"
#include "qel/testing_entry_counting.h"
#include "qel/types.h"

// Turns the layer's counting on or off, for every thread.
QEL_EXPORT void qelTestCountEntries(bool on);

// The calling thread's calls into the layer and the layer's atomic operations on its behalf
// (one for each allocation and each release of storage).
QEL_EXPORT tTestEntryCounts qelTestEntryCounts();

// How many of the calling thread's _memDelete calls were handed null.
QEL_EXPORT u32 qelTestNullReleases();

#endif  // QEL_TESTING_COUNTS_H_
