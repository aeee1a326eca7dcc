// returnToClass(object): gives an object the broker handed out (readObject, clone, newInstance)
// back to its own class, with a status of its own, so that it goes back whatever the caller's
// status holds by then. Returns that status: 0, or what the broker reported. A null object is
// nothing to give back.
#ifndef ZUDIROD_RETURNTOCLASS_H_
#define ZUDIROD_RETURNTOCLASS_H_

#include "kaplo/class.h"
#include "kaplo/object.h"

namespace nVELDRA100 {

inline i32 returnToClass(nKAPLO100::tObject* object) {
  i32 status = 0;
  if (object != nullptr) object->getClass(status).deleteInstance(object, status);
  return status;
}

}  // namespace nVELDRA100

#endif  // ZUDIROD_RETURNTOCLASS_H_
