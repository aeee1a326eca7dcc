// Whether a generic description's control elements account exactly for its values: the walk of
// tValueCursor.h, which takes from each value vector the entries an element's data type calls
// for, must reach the end of every value vector and pass none. An element of an unknown data
// type, or of kDataTypeF64 in a description without an f64 vector, accounts for nothing.
//
// Recording keeps every description consistent; a stream from outside need not be, so a read
// ends with this check. It takes time linear in the number of control elements.
#ifndef ZUDIROD_VALUEACCOUNTING_H_
#define ZUDIROD_VALUEACCOUNTING_H_

#include "zudirod/tGenericStatusDescription.h"

namespace nVELDRA100 {

// `f64Count` is the number of f64 values the description holds, or null when it has no f64
// vector.
bool controlAccountsForValues(const tGenericStatusDescription& description, const u32* f64Count);

}  // namespace nVELDRA100

#endif  // ZUDIROD_VALUEACCOUNTING_H_
