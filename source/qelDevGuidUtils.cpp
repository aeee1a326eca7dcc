#include "zudirod/qelDevGuidUtils.h"

#include <cstring>

#include "qel/memory.h"
#include "source/report.h"

namespace nVELDRA100 {
namespace {

using nHALVEK100::tStatus2;

constexpr const char* kSourceFile = "qelDevGuidUtils";
constexpr u32 kGuidSize = 16;
// Allocation flags of attribute records and device lists, and the first argument of
// getDevices: the platform's own conventions, passed on as they are.
constexpr tMemAllocationFlags kPlatformFlags = 4;

static_assert(sizeof(tSSGUID) == kGuidSize && sizeof(nKAPLO100::tGUID::value) == kGuidSize,
              "every form of a GUID holds the same 16 bytes");

// The conversion between GUID forms: the 16 bytes, copied as they lie.
template <class tFrom, class tTo>
void copyGuid(const tFrom& from, tTo& to, tStatus2& status) {
  if (status.isFatal()) return;
  std::memcpy(&to, &from, kGuidSize);
}

// Reads `device`'s `selector` attribute into `guid`; on failure `guid` may be left unchanged.
void readGuidAttribute(iDevice* device, tGuidSelector selector, tSSGUID& guid, tStatus2& status) {
  if (status.isFatal()) return;
  if (device == nullptr) {
    status.setCode(kStatusNullDevice, kComponentName, kSourceFile, __LINE__);
    return;
  }
  tDeviceAttributeRecord* record = device->getAttribute(selector, status.plainStatus());
  if (record != nullptr && status.isNotFatal()) {
    pimmCopyMemory(record->data, guid.word, kGuidSize, 0, 0);
  } else {
    // Leaves an error the device reported in place, by the merge rule.
    status.setCode(kStatusNoGuidAttribute, kComponentName, kSourceFile, __LINE__);
  }
  _memDelete(record);
}

// Writes the 16 bytes at `guid` as `device`'s `selector` attribute.
void writeGuidAttribute(iDevice* device, tGuidSelector selector, const void* guid, u32 headerWord,
                        tStatus2& status) {
  if (status.isFatal()) return;
  if (device == nullptr) {
    status.setCode(kStatusNullDevice, kComponentName, kSourceFile, __LINE__);
    return;
  }
  auto* record = static_cast<tDeviceAttributeRecord*>(
      _memNewUsingCRT(sizeof(tDeviceAttributeRecord), kPlatformFlags, &status.plainStatus()));
  if (record != nullptr && status.isNotFatal()) {
    record->header = headerWord;
    record->dataSize = kGuidSize;
    pimmCopyMemory(guid, record->data, kGuidSize, 0, 0);
    device->setAttribute(selector, record, status.plainStatus());
  }
  _memDelete(record);
}

// The lookup's own copy of `source`, in new storage for source's capacity: its devices, then
// null. Without storage the copy holds no device and carries the failure flag.
tDeviceList copyDeviceList(const tDeviceList& source) {
  tDeviceList copy = source;
  copy.devices = static_cast<iDevice**>(_memNewUsingCRT(
      static_cast<u32>(source.capacity * sizeof(iDevice*)), kPlatformFlags, nullptr));
  if (copy.devices == nullptr) {
    copy.failed = 1;
    copy.count = 0;
    return copy;
  }
  for (u32 i = 0; i < copy.capacity; ++i) {
    copy.devices[i] = i < copy.count ? source.devices[i] : nullptr;
  }
  return copy;
}

// What examining one device found.
enum tExamination {
  kNotHolder,  // of another kind, holding another GUID, or failing to answer
  kHolder,     // of a kind the lookup examines, its attribute holding the GUID sought
  kNoStorage,  // the platform ran out of memory before the device could answer
};

// Examines `candidate` for `sought` in its `selector` attribute. The device reports into a record
// of its own that starts as a copy of `status`, so a warning the caller holds reaches it and the
// device's failures go no further. (A success merges nothing, so the common case skips the call.)
// A shortage of the platform's memory says nothing of the device, so it is told apart.
tExamination examine(iDevice* candidate, const tSSGUID& sought, tGuidSelector selector,
                     const tStatus2& status) {
  tStatus2 local;
  if (status.getCode() != 0) local.mergeFrom(status);
  const u32 kind = candidate->getDeviceKind(0, local.plainStatus());
  const bool examined = kind == kDeviceKindDaq || kind == kDeviceKindUser;
  tSSGUID read = {};
  if (examined) readGuidAttribute(candidate, selector, read, local);
  if (local.getCode() == kQelStatusOutOfMemory) return kNoStorage;
  return examined && local.isNotFatal() && read == sought ? kHolder : kNotHolder;
}

// The first of `devices` that holds `sought`, or null with the reason in `status`: the "no
// device" warning, or the platform's out-of-memory met on the way. A device that could not be
// examined for want of storage may be the one sought, so the lookup stops there rather than
// answer with a later holder or none.
iDevice* firstHolder(const tDeviceList& devices, const tSSGUID& sought, tGuidSelector selector,
                     tStatus2& status) {
  for (u32 i = 0; i < devices.count; ++i) {
    switch (examine(devices.devices[i], sought, selector, status)) {
      case kHolder:
        return devices.devices[i];
      case kNoStorage:
        status.setCode(kQelStatusOutOfMemory, kComponentName, kSourceFile, __LINE__);
        return nullptr;
      case kNotHolder:
        break;
    }
  }
  status.setCode(kStatusNoDeviceWithGuid, kComponentName, kSourceFile, __LINE__);
  return nullptr;
}

void findDevice(const tSSGUID& sought, tGuidSelector selector, iDevice*& device, tStatus2& status) {
  if (status.isFatal()) return;
  device = nullptr;
  tDeviceList returned =
      iDeviceTree::getDeviceTree().getDevices(kPlatformFlags, 0, 0, status.plainStatus());
  tDeviceList devices = copyDeviceList(returned);
  _memDelete(returned.devices);
  if (returned.failed != 0 || devices.failed != 0) {
    // A list without storage says nothing of the devices: reporting "no device" would let the
    // caller act on a device it wrongly believes gone.
    status.setCode(kStatusContainerFailure, kComponentName, kSourceFile, __LINE__);
  } else {
    device = firstHolder(devices, sought, selector, status);
  }
  _memDelete(devices.devices);
}

}  // namespace

void convertGUIDToSSGUID(const _GUID& guid, tSSGUID& result, tStatus2& status) {
  copyGuid(guid, result, status);
}

void convertSSGUIDToGUID(const tSSGUID& guid, _GUID& result, tStatus2& status) {
  copyGuid(guid, result, status);
}

void getQelDeviceFromGuid(const tSSGUID& guid, tGuidSelector selector, iDevice*& device,
                          tStatus2& status) {
  findDevice(guid, selector, device, status);
}

void getQelDeviceFromGuid(const nKAPLO100::tGUID& guid, tGuidSelector selector, iDevice*& device,
                          tStatus2& status) {
  tSSGUID sought = {{guid.value[0], guid.value[1], guid.value[2], guid.value[3]}};
  findDevice(sought, selector, device, status);
}

void getGuidFromQelDevice(iDevice* device, tGuidSelector selector, tSSGUID& guid,
                          tStatus2& status) {
  tSSGUID read = {};
  readGuidAttribute(device, selector, read, status);
  if (status.isNotFatal()) copyGuid(read, guid, status);
}

void getGuidFromQelDevice(iDevice* device, tGuidSelector selector, nKAPLO100::tGUID& guid,
                          tStatus2& status) {
  tSSGUID read = {};
  readGuidAttribute(device, selector, read, status);
  if (status.isNotFatal()) copyGuid(read, guid.value, status);
}

void setGuidForDevice(iDevice* device, tGuidSelector selector, const tSSGUID& guid, u32 headerWord,
                      tStatus2& status) {
  _GUID local = {};
  convertSSGUIDToGUID(guid, local, status);
  writeGuidAttribute(device, selector, &local, headerWord, status);
}

void setGuidForDevice(iDevice* device, tGuidSelector selector, const nKAPLO100::tGUID& guid,
                      u32 headerWord, tStatus2& status) {
  writeGuidAttribute(device, selector, guid.value, headerWord, status);
}

}  // namespace nVELDRA100
