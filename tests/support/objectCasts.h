// The cast of a broker object to one of its classes by class identity, for tests that hold an
// object through one of the broker's interfaces.
#ifndef ZUDIROD_TESTS_OBJECT_CASTS_H_
#define ZUDIROD_TESTS_OBJECT_CASTS_H_

#include "kaplo/object.h"

namespace zudirodTest {

// The part of `object` that tClass names; null when the object is of another class, or null.
template <class tClass>
tClass* asClass(nKAPLO100::tObject* object) {
  return object == nullptr
             ? nullptr
             : static_cast<tClass*>(object->___ZERAZADynamicCast(&tClass::___classID));
}

template <class tClass>
const tClass* asClass(const nKAPLO100::tObject* object) {
  return object == nullptr
             ? nullptr
             : static_cast<const tClass*>(object->___ZERAZADynamicCast(&tClass::___classID));
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_OBJECT_CASTS_H_
