// The platform layer's own counts of calls into it and of its atomic operations, for the test
// control of qel/testing_counts.h.
#ifndef QEL_SRC_ENTRY_COUNTS_H_
#define QEL_SRC_ENTRY_COUNTS_H_

#include "qel/testing_entry_counting.h"

namespace nQelInternal {

struct tQelLibrary;
typedef nQelTesting::tEntryCounting<tQelLibrary> tCounting;
typedef tCounting::tEntry tEntry;
typedef tCounting::tCallOut tCallOut;

}  // namespace nQelInternal

#endif  // QEL_SRC_ENTRY_COUNTS_H_
