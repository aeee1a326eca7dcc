// Test control of the object broker: the calls the calling thread made into it and the atomic
// operations they cost, counted while counting is on (qel/testing_entry_counting.h says what
// counts). Not part of the broker's interface; a build without test control has none of it.
//
// The atomic operations are a library reference taken (one) or dropped (one per attempt of its
// exchange), and the registry's lock taken and given back (two) by every registration and
// withdrawal; a lookup takes no lock. The counts are the calling thread's own and only grow.
#ifndef KAPLO_TESTING_COUNTS_H_
#define KAPLO_TESTING_COUNTS_H_

#include "kaplo/export.h"
#include "qel/testing_entry_counting.h"

// Turns the broker's counting on or off, for every thread.
KAPLO_EXPORT void kaploTestCountEntries(bool on);

// The calling thread's calls into the broker and the broker's atomic operations on its behalf.
KAPLO_EXPORT tTestEntryCounts kaploTestEntryCounts();

#endif  // KAPLO_TESTING_COUNTS_H_
