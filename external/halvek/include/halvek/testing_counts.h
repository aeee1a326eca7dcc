// Test control of the status library: the calls the calling thread made into it, counted while
// counting is on (qel/testing_entry_counting.h says what counts). The library performs no atomic
// operation of its own outside its test control, so its atomic count stays 0. Not part of the
// library's interface; a build without test control has none of it.
#ifndef HALVEK_TESTING_COUNTS_H_
#define HALVEK_TESTING_COUNTS_H_

#include "halvek/export.h"
#include "qel/testing_entry_counting.h"

// Turns the library's counting on or off, for every thread.
HALVEK_EXPORT void halvekTestCountEntries(bool on);

// The calling thread's calls into the library.
HALVEK_EXPORT tTestEntryCounts halvekTestEntryCounts();

#endif  // HALVEK_TESTING_COUNTS_H_
