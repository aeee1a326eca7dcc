#include "classGlue.h"

namespace nVELDRA100 {

void destroyObject(nKAPLO100::tObject* object, i32& status) {
  if (status < 0 || object == nullptr) return;
  delete object;
}

}  // namespace nVELDRA100
