// The status library's own counts of calls into it, for the test control of
// halvek/testing_counts.h.
#ifndef HALVEK_SRC_ENTRY_COUNTS_H_
#define HALVEK_SRC_ENTRY_COUNTS_H_

#include "qel/testing_entry_counting.h"

namespace nHALVEK100 {

struct tHalvekLibrary;
typedef nQelTesting::tEntryCounting<tHalvekLibrary> tCounting;
typedef tCounting::tEntry tEntry;
typedef tCounting::tCallOut tCallOut;

}  // namespace nHALVEK100

#endif  // HALVEK_SRC_ENTRY_COUNTS_H_
