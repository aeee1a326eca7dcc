// The demo's step that sends a status record with a description attached, as a driver reports
// a status: the record takes a copy of the generic description, travels through a byte stream,
// and the receiver's record gets the description back of its class, with its values.
#ifndef ZUDIROD_TOOL_DEMOSTATUSRECORD_H_
#define ZUDIROD_TOOL_DEMOSTATUSRECORD_H_

#include "tools/zudirod/demo/demoReport.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace zudirodTool {

void stepSendStatusRecord(tDemoReport& report,
                          const nVELDRA100::tGenericStatusDescriptionWithF64& generic);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DEMOSTATUSRECORD_H_
