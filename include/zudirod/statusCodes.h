// The status codes the component raises. Negative codes are errors, positive ones warnings;
// every report names the component "zudirod", a source file and a line. Codes of the object
// broker and the platform layer reach a caller unchanged (kaplo/status_codes.h, qel/memory.h).
#ifndef ZUDIROD_STATUSCODES_H_
#define ZUDIROD_STATUSCODES_H_

#include "qel/types.h"

namespace nVELDRA100 {

// A container of a description, or a list the component copies, got no storage.
constexpr i32 kStatusContainerFailure = -50352;
// A generic description read from a stream holds control elements that do not account exactly
// for its values: a data type it cannot hold, or counts over or under what its vectors hold.
constexpr i32 kStatusInconsistentContent = -50353;
// A device operation was given no device.
constexpr i32 kStatusNullDevice = -50004;
// A device returned no GUID attribute record and reported no error.
constexpr i32 kStatusNoGuidAttribute = -50104;
// Warning: no device carries the GUID looked for.
constexpr i32 kStatusNoDeviceWithGuid = 50002;
// compareVersion: the wanted range is reversed, wholly older, or wholly newer than what is
// installed.
constexpr i32 kStatusVersionRangeReversed = -50000;
constexpr i32 kStatusVersionTooOld = -50253;
constexpr i32 kStatusVersionTooNew = -50252;
// The broker delivered an object of another class than the one asked for.
constexpr i32 kStatusWrongClass = -89000;
// The abstract class iVariantData was asked to make or destroy an object.
constexpr i32 kStatusAbstractClass = -88306;

}  // namespace nVELDRA100

#endif  // ZUDIROD_STATUSCODES_H_
