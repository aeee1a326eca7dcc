// The ordering invariant of a generic description, applied to its decoded fields: walking the
// control elements in order and taking from each value vector the entries an element's data
// type calls for (count, count + 1 for an enumerated attribute value, none for kDataTypeNone)
// gives every element the values it owns.
#ifndef ZUDIROD_TOOL_CONTROLELEMENTS_H_
#define ZUDIROD_TOOL_CONTROLELEMENTS_H_

#include <string>

#include "decodedValue.h"
#include "qel/types.h"

namespace zudirodTool {

// The name of a generic description's data type code ("i32", "attribute name", ...), or "" for
// a code the component does not produce.
std::string dataTypeName(i32 dataType);

// Gives each element of `description`'s controlElements the values it owns: "values" (an
// enumerated attribute value and an attribute name also get their "attributeID"), and the
// element's usage and data type their meaning. An element whose vector runs short gets
// "missing", the number of values it lacks; values that no element owns are listed as
// "unowned<Vector>" fields of the description. An invalid description can hold either, since
// a storage failure stops recording halfway.
void attributeValuesToControlElements(tDecodedValue& description);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_CONTROLELEMENTS_H_
