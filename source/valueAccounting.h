// Whether a generic description's control elements describe its values soundly, as recording
// leaves them: the walk of tValueCursor.h, which takes from each value vector the entries an
// element's data type calls for, must reach the end of every value vector (f64 values aside, as
// the cursor explains) and pass none, and every attribute-name element must be followed by the
// value element it names, one of usage kUsageCorrespondingValue. An element of an unknown data
// type accounts for nothing.
//
// Recording keeps every description consistent; a stream from outside need not be, so a read
// ends with this check. It takes time linear in the number of control elements.
#ifndef ZUDIROD_VALUEACCOUNTING_H_
#define ZUDIROD_VALUEACCOUNTING_H_

#include "zudirod/tGenericStatusDescription.h"

namespace nVELDRA100 {

// `f64Count` is the number of f64 values the description holds (0 when it has no f64 vector).
bool controlAccountsForValues(const tGenericStatusDescription& description, u32 f64Count);

}  // namespace nVELDRA100

#endif  // ZUDIROD_VALUEACCOUNTING_H_
