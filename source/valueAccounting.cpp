#include "valueAccounting.h"

#include "zudirod/tValueCursor.h"

namespace nVELDRA100 {

bool controlAccountsForValues(const tGenericStatusDescription& description, const u32* f64Count) {
  tValueCursor cursor(description, f64Count);
  for (const _tUsageAndDataType& element : description.getUsageAndDataTypeVector()) {
    if (!cursor.step(element)) return false;
  }
  return cursor.atEnd();
}

}  // namespace nVELDRA100
