// The broker's own counts of calls into it and of its atomic operations, for the test control
// of kaplo/testing_counts.h.
#ifndef KAPLO_SRC_ENTRY_COUNTS_H_
#define KAPLO_SRC_ENTRY_COUNTS_H_

#include "qel/testing_entry_counting.h"

namespace nKAPLO100 {

struct tKaploLibrary;
typedef nQelTesting::tEntryCounting<tKaploLibrary> tCounting;
typedef tCounting::tEntry tEntry;
typedef tCounting::tCallOut tCallOut;

}  // namespace nKAPLO100

#endif  // KAPLO_SRC_ENTRY_COUNTS_H_
