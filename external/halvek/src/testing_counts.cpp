/*
 * Passes the test control's switch and readout on to tCounting, under ZUDIROD_TEST_CONTROL only.
 */
#include "halvek/testing_counts.h"

#include "external/halvek/src/entry_counts.h"

#if defined(ZUDIROD_TEST_CONTROL)

void halvekTestCountEntries(bool on) { nHALVEK100::tCounting::setCounting(on); }

tTestEntryCounts halvekTestEntryCounts() { return nHALVEK100::tCounting::counts(); }

#endif  // ZUDIROD_TEST_CONTROL
