// Test control of the platform layer's device tree: not part of the platform interface. Tests
// fill the in-memory tree with devices, give them GUID attributes, make their attribute
// operations fail, make a device list get no storage, and read back the writes devices got and
// the status their kind queries were given.
//
// The tree holds any number of devices, attributes per device and recorded writes. It keeps
// them in growable storage of its own (standard containers), so none of this shows in the
// live-allocation count or meets injected allocation failures. Only what the tree hands to
// callers (device lists, attribute records) comes from _memNewUsingCRT. The platform layer is
// built without exceptions: should that storage of its own run out, the program aborts.
//
// The tree, its devices and these calls are safe to use from many threads at once.
#ifndef QEL_TESTING_DEVICES_H_
#define QEL_TESTING_DEVICES_H_

#include "qel/device.h"
#include "qel/export.h"
#include "qel/guid.h"
#include "qel/types.h"

// Removes every device from the tree, forgets the recorded writes and disarms a pending list
// failure. Device pointers handed out before become invalid.
QEL_EXPORT void qelTestResetDevices();

// Appends a device of `kind` without attributes to the tree and returns it. It stays where it
// is until the next reset.
QEL_EXPORT iDevice* qelTestAddDevice(u32 kind);

// Gives `device` attribute `attribute` (header word 0, data size 16, the 16 bytes of `guid`),
// replacing an attribute of that identifier.
QEL_EXPORT void qelTestSetDeviceGuid(iDevice* device, u32 attribute, const tSSGUID& guid);

// From now on every getAttribute and setAttribute of `device` merges `code` into its status by
// the status merge rule. A read still returns the record when the attribute exists; a write
// whose status is then negative stores nothing. A code of 0 restores the device.
QEL_EXPORT void qelTestSetAttributeStatus(iDevice* device, i32 code);

// The next getDevices gets no storage for its list: the list comes back with its failure flag.
QEL_EXPORT void qelTestFailNextDeviceList();

// The status `device`'s latest getDeviceKind call received on entry (0 before any call).
QEL_EXPORT i32 qelTestDeviceKindStatusOnEntry(iDevice* device);

// One setAttribute call as the device received it, whatever its status was.
struct tQelTestAttributeWrite {
  const iDevice* device;
  u32 attribute;
  i32 statusOnEntry;
  tDeviceAttributeRecord record;  // zero when the call passed no record
};

// Number of setAttribute calls since the last reset; every one is kept.
QEL_EXPORT u32 qelTestAttributeWriteCount();

// The call `index` (0 is the first); all zero from qelTestAttributeWriteCount() on.
QEL_EXPORT tQelTestAttributeWrite qelTestAttributeWrite(u32 index);

#endif  // QEL_TESTING_DEVICES_H_
