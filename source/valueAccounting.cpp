/*
 * Steps one cursor through the control elements in order, stopping at the first that does not fit,
 * then asks whether the values are used up.
 */
#include "source/valueAccounting.h"

#include "zudirod/tValueCursor.h"

namespace nVELDRA100 {

namespace {

// The element after an attribute-name element carries the value the name is for.
bool namesAValue(const _tUsageAndDataType* next, const _tUsageAndDataType* end) {
  // The end test comes first because a name in last place has no successor to read.
  return next != end && next->usage == kUsageCorrespondingValue &&
         next->dataType != kDataTypeAttributeName;
}

}  // namespace

bool controlAccountsForValues(const tGenericStatusDescription& description, u32 f64Count) {
  tValueCursor cursor(description, f64Count);
  const tUsageAndDataTypeVector& control = description.getUsageAndDataTypeVector();
  for (const _tUsageAndDataType* element = control.begin(); element != control.end(); ++element) {
    if (!cursor.step(*element)) return false;
    if (element->dataType == kDataTypeAttributeName && !namesAValue(element + 1, control.end())) {
      return false;
    }
  }
  return cursor.atEnd();
}

}  // namespace nVELDRA100
