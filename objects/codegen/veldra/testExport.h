// ZUDIROD_TEST_EXPORT marks what the component exports only from builds with test control
// (ZUDIROD_TEST_CONTROL): the lifecycle's drivers, which tests call on states of their own. A
// shipped build keeps them as internal functions of the module.
#ifndef ZUDIROD_TESTEXPORT_H_
#define ZUDIROD_TESTEXPORT_H_

#include "zudirod/zudirodExport.h"

#if defined(ZUDIROD_TEST_CONTROL)
#define ZUDIROD_TEST_EXPORT ZUDIROD_EXPORT
#else
#define ZUDIROD_TEST_EXPORT
#endif

#endif  // ZUDIROD_TESTEXPORT_H_
