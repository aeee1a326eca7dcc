// Test control of the object broker: not part of the broker's interface. Tests use it to see
// which classes are registered.
#ifndef KAPLO_TESTING_H_
#define KAPLO_TESTING_H_

#include "kaplo/export.h"
#include "qel/types.h"

// Number of registrations currently in the registry.
KAPLO_EXPORT u32 kaploTestRegisteredClassCount();

// The name of the registration at `index`, newest first, or null past the last one.
KAPLO_EXPORT const char* kaploTestRegisteredClassName(u32 index);

#endif  // KAPLO_TESTING_H_
