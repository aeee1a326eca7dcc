// objectCast<X>(object): the X part of a broker object, found by X's class identity the way the
// broker's own casts find it. Null when `object` is null or is not an X (or of a class derived
// from X). Use it on what readObject, clone and newInstance hand back:
//
//   auto* description = nVELDRA100::objectCast<tGenericStatusDescription>(reader.readObject(s));
#ifndef ZUDIROD_OBJECTCAST_H_
#define ZUDIROD_OBJECTCAST_H_

#include "kaplo/object.h"

namespace nVELDRA100 {

template <class X>
X* objectCast(nKAPLO100::tObject* object) {
  if (object == nullptr) return nullptr;
  return static_cast<X*>(object->___ZERAZADynamicCast(&X::___classID));
}

template <class X>
const X* objectCast(const nKAPLO100::tObject* object) {
  if (object == nullptr) return nullptr;
  return static_cast<const X*>(object->___ZERAZADynamicCast(&X::___classID));
}

}  // namespace nVELDRA100

#endif  // ZUDIROD_OBJECTCAST_H_
