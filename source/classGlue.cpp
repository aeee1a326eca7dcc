#include "zudirod/internal/classGlue.h"

namespace nVELDRA100 {

void destroyObject(nKAPLO100::tObject* object, i32& status) {
  // A negative status on entry skips the delete, so the object stays alive.
  if (status < 0 || object == nullptr) return;
  delete object;
}

nKAPLO100::tObject* refuseToMake(i32& status) {
  nKAPLO100::mergeStatus(status, kStatusAbstractClass);
  return nullptr;
}

void refuseToDestroy(nKAPLO100::tObject*, i32& status) {
  nKAPLO100::mergeStatus(status, kStatusAbstractClass);
}

}  // namespace nVELDRA100
