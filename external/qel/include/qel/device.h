// The platform layer's device tree: the devices of the system, each with a four-character kind
// and attributes read and written as attribute records.
//
// Every operation takes the caller's status last, records its failure there and does nothing
// once the status is negative. Devices belong to the tree; callers never delete them.
#ifndef QEL_DEVICE_H_
#define QEL_DEVICE_H_

#include "qel/export.h"
#include "qel/memory.h"
#include "qel/types.h"

// The unit in which an attribute value passes between a device and its caller: a header word,
// the number of data bytes and the data.
struct tDeviceAttributeRecord {
  u32 header;
  u32 dataSize;
  u8 data[16];
};

static_assert(sizeof(tDeviceAttributeRecord) == 24, "header, size and 16 bytes of data");

class QEL_EXPORT iDevice {
 public:
  // Stores the record's data as attribute `attribute`. The record stays the caller's.
  virtual void setAttribute(u32 attribute, const tDeviceAttributeRecord* record, i32& status) = 0;
  // A new record holding attribute `attribute`, owned by the caller (release it with
  // _memDelete), or null when the device has no such attribute.
  virtual tDeviceAttributeRecord* getAttribute(u32 attribute, i32& status) = 0;
  // The device's kind, four characters packed most significant first ("user" is 0x75736572).
  // `reserved` is accepted and not interpreted.
  virtual u32 getDeviceKind(u32 reserved, i32& status) = 0;

 protected:
  virtual ~iDevice();
};

// A list of devices handed out by value. `devices` points to `capacity` entries of which the
// first `count` are devices; the storage comes from _memNewUsingCRT and goes back through
// _memDelete. `failed` is 1 when the list got no storage: count and capacity are then 0 and
// `devices` is null.
struct tDeviceList {
  u32 failed;
  u32 capacity;
  u32 count;
  iDevice** devices;
};

class QEL_EXPORT iDeviceTree {
 public:
  // The system's device tree.
  static iDeviceTree& getDeviceTree();

  // Every device of the tree, in the tree's order. The list's storage is allocated with
  // `listFlags` and without a status: a shortage shows only in the list's failure flag. The
  // two reserved arguments are accepted and not interpreted.
  virtual tDeviceList getDevices(tMemAllocationFlags listFlags, u32 reserved1, u32 reserved2,
                                 i32& status) = 0;

 protected:
  virtual ~iDeviceTree();
};

#endif  // QEL_DEVICE_H_
