// The status codes the component raises and the helper that turns a container's failure flag
// into a report. Every report names the component "zudirod", a source file and a line.
#ifndef ZUDIROD_REPORT_H_
#define ZUDIROD_REPORT_H_

#include "halvek/status.h"
#include "qel/types.h"

namespace nVELDRA100 {

constexpr const char* kComponentName = "zudirod";

constexpr i32 kStatusContainerFailure = -50352;
constexpr i32 kStatusNullDevice = -50004;
constexpr i32 kStatusNoGuidAttribute = -50104;
constexpr i32 kStatusNoDeviceWithGuid = 50002;
constexpr i32 kStatusVersionRangeReversed = -50000;
constexpr i32 kStatusVersionTooOld = -50253;
constexpr i32 kStatusVersionTooNew = -50252;
constexpr i32 kStatusWrongClass = -89000;
constexpr i32 kStatusAbstractClass = -88306;

// If `container`'s failure flag is set, records kStatusContainerFailure in `status` by the
// status merge rule.
template <class tContainer>
void checkContainer(const tContainer& container, nHALVEK100::tStatus2& status, const char* file,
                    u32 line) {
  if (container.failed()) status.setCode(kStatusContainerFailure, kComponentName, file, line);
}

}  // namespace nVELDRA100

#endif  // ZUDIROD_REPORT_H_
