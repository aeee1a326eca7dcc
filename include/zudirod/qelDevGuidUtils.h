// GUIDs of the platform layer's devices: conversion between the three forms of a GUID, reading
// and writing a device's GUID attribute, and finding the device that carries a GUID.
//
// _GUID, tSSGUID and the broker's tGUID hold the same 16 bytes in the same order: word 0 is
// Data1, word 1 holds Data2 in its low half and Data3 in its high half, words 2 and 3 hold
// Data4's bytes 0 to 3 and 4 to 7, least significant byte first.
//
// Every function does nothing when `status` holds an error on entry, and then writes no result.
// Failures are recorded in `status` by the status merge rule; those of the platform layer land
// there unchanged.
#ifndef ZUDIROD_QELDEVGUIDUTILS_H_
#define ZUDIROD_QELDEVGUIDUTILS_H_

#include "halvek/status.h"
#include "kaplo/guid.h"
#include "qel/device.h"
#include "qel/guid.h"
#include "qel/types.h"
#include "zudirod/guidTypes.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

// Which GUID attribute of a device is meant; passed to the device as the attribute identifier.
enum tGuidSelector : u32 {
  kGuidSelectorDevice = 0,  // the GUID that names the device itself
  kGuidSelectorUser = 1,    // a GUID a user gave the device
};

// The kinds of device the lookup examines: "daq" and "user" (four characters, most
// significant byte first).
constexpr u32 kDeviceKindDaq = 0x20646171;
constexpr u32 kDeviceKindUser = 0x75736572;

// Copies the 16 bytes of `guid` into `result`.
ZUDIROD_EXPORT void convertGUIDToSSGUID(const _GUID& guid, tSSGUID& result,
                                        nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT void convertSSGUIDToGUID(const tSSGUID& guid, _GUID& result,
                                        nHALVEK100::tStatus2& status);

// The device whose `selector` attribute holds `guid`: the first one in the device tree's order
// among the devices of the two kinds above. When there is none, `device` is null and `status`
// receives the warning kStatusNoDeviceWithGuid. A device that fails to answer is passed over for
// the next, its failure dropped. A shortage of memory is never taken for a missing device: when
// the tree's device list or the lookup's copy of it gets no storage, nothing can be examined, and
// `status` receives the error kStatusContainerFailure; when the platform runs out of memory while
// a device is examined (reading its attribute record), that device may be the one sought, and
// `status` receives the platform's kQelStatusOutOfMemory. Either way `device` is null.
ZUDIROD_EXPORT void getQelDeviceFromGuid(const tSSGUID& guid, tGuidSelector selector,
                                         iDevice*& device, nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT void getQelDeviceFromGuid(const nKAPLO100::tGUID& guid, tGuidSelector selector,
                                         iDevice*& device, nHALVEK100::tStatus2& status);

// Reads `device`'s `selector` attribute into `guid`. A null device is kStatusNullDevice; a device
// that returns no record without reporting an error is kStatusNoGuidAttribute. `guid` changes only
// on success.
ZUDIROD_EXPORT void getGuidFromQelDevice(iDevice* device, tGuidSelector selector, tSSGUID& guid,
                                         nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT void getGuidFromQelDevice(iDevice* device, tGuidSelector selector,
                                         nKAPLO100::tGUID& guid, nHALVEK100::tStatus2& status);

// Writes `guid` as `device`'s `selector` attribute, in a record that starts with `headerWord`
// and the data size 16. A null device is kStatusNullDevice.
ZUDIROD_EXPORT void setGuidForDevice(iDevice* device, tGuidSelector selector, const tSSGUID& guid,
                                     u32 headerWord, nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT void setGuidForDevice(iDevice* device, tGuidSelector selector,
                                     const nKAPLO100::tGUID& guid, u32 headerWord,
                                     nHALVEK100::tStatus2& status);

}  // namespace nVELDRA100

#endif  // ZUDIROD_QELDEVGUIDUTILS_H_
