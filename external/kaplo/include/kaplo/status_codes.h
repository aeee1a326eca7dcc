// Status codes the object broker raises. All are errors (negative).
#ifndef KAPLO_STATUS_CODES_H_
#define KAPLO_STATUS_CODES_H_

#include "qel/types.h"

namespace nKAPLO100 {

constexpr i32 kStatusStreamTruncated = -88401;    // a read needs more bytes than remain
constexpr i32 kStatusStreamWrongTag = -88402;     // the next value is of another kind
constexpr i32 kStatusStreamBadLength = -88403;    // a length runs past the stream or a limit
constexpr i32 kStatusUnknownClass = -88404;       // no class is registered under the name
constexpr i32 kStatusNotExternalizable = -88405;  // the object made has no iExternalizable part
constexpr i32 kStatusObjectNotClosed = -88406;    // an object's body did not end where it should
constexpr i32 kStatusNestingTooDeep = -88407;     // objects nested beyond kMaxObjectNesting
constexpr i32 kStatusNoRegistration = -88408;     // a class handle without a registration
constexpr i32 kStatusNoStorage = -88409;          // the broker's own storage ran out
constexpr i32 kStatusNoClassName = -88410;        // an object whose class has no name
constexpr i32 kStatusNoObject = -88411;           // a factory made no object and reported nothing

// Merges `code` into `status` by the status merge rule: the first error stays, a warning yields
// only to an error, 0 changes nothing.
inline void mergeStatus(i32& status, i32 code) {
  if (code != 0 && (status == 0 || (status > 0 && code < 0))) status = code;
}

}  // namespace nKAPLO100

#endif  // KAPLO_STATUS_CODES_H_
