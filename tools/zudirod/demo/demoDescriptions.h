// The two descriptions the demo records, and how it shows them. The values are set here and
// nowhere else; tests/tool_test.py expects the same values in the dump of the demo's stream.
//
// The conflicting-attributes description holds one entry of each of the five value types. The
// generic description with f64 values holds one control element of every data type the
// component produces: none, i32, u32, u64, GUID, wide string (given once as a wide and once as
// an 8-bit string), attribute ID, attribute name with its corresponding value, enumerated
// attribute value and f64.
#ifndef ZUDIROD_TOOL_DEMODESCRIPTIONS_H_
#define ZUDIROD_TOOL_DEMODESCRIPTIONS_H_

#include "tools/zudirod/demo/demoReport.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace zudirodTool {

void recordConflictingAttributes(nVELDRA100::tConflictingAttributesStatusDescription& description);
void recordGenericDescription(nVELDRA100::tGenericStatusDescriptionWithF64& description);

// One line per entry, or per control element and value vector, under the current step.
void showConflictingAttributes(
    tDemoReport& report, const nVELDRA100::tConflictingAttributesStatusDescription& description);
void showGenericDescription(tDemoReport& report,
                            const nVELDRA100::tGenericStatusDescriptionWithF64& description);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DEMODESCRIPTIONS_H_
