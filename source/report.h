// What the component's reports share: the component's name, its status codes, and the helper
// that turns a container's failure flag into a report.
#ifndef ZUDIROD_REPORT_H_
#define ZUDIROD_REPORT_H_

#include "halvek/status.h"
#include "qel/types.h"
#include "zudirod/statusCodes.h"

namespace nVELDRA100 {

constexpr const char* kComponentName = "zudirod";

// If `container`'s failure flag is set, records kStatusContainerFailure in `status` by the
// status merge rule.
template <class tContainer>
void checkContainer(const tContainer& container, nHALVEK100::tStatus2& status, const char* file,
                    u32 line) {
  if (container.failed()) status.setCode(kStatusContainerFailure, kComponentName, file, line);
}

}  // namespace nVELDRA100

#endif  // ZUDIROD_REPORT_H_
