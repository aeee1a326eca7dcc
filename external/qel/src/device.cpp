#include "qel/device.h"

#include <cstring>
#include <new>

#include "qel/testing_devices.h"

namespace {

constexpr tMemAllocationFlags kRecordFlags = 4;

void mergeCode(i32& status, i32 code) {
  if (code != 0 && (status == 0 || (status > 0 && code < 0))) status = code;
}

struct tAttributeSlot {
  bool used;
  u32 attribute;
  tDeviceAttributeRecord record;
};

class tMemoryDevice : public iDevice {
 public:
  void reset(u32 kind) {
    kind_ = kind;
    statusCode_ = 0;
    std::memset(slots_, 0, sizeof slots_);
  }

  bool store(u32 attribute, const tDeviceAttributeRecord& record) {
    tAttributeSlot* slot = find(attribute);
    if (slot == nullptr) slot = findFree();
    if (slot == nullptr) return false;
    slot->used = true;
    slot->attribute = attribute;
    slot->record = record;
    return true;
  }

  void setStatusCode(i32 code) { statusCode_ = code; }

  void setAttribute(u32 attribute, const tDeviceAttributeRecord* record, i32& status) override;
  tDeviceAttributeRecord* getAttribute(u32 attribute, i32& status) override;
  u32 getDeviceKind(u32, i32& status) override { return status < 0 ? 0 : kind_; }

 private:
  tAttributeSlot* find(u32 attribute) {
    for (tAttributeSlot& slot : slots_) {
      if (slot.used && slot.attribute == attribute) return &slot;
    }
    return nullptr;
  }
  tAttributeSlot* findFree() {
    for (tAttributeSlot& slot : slots_) {
      if (!slot.used) return &slot;
    }
    return nullptr;
  }

  u32 kind_ = 0;
  i32 statusCode_ = 0;
  tAttributeSlot slots_[kQelTestMaxAttributesPerDevice] = {};
};

class tMemoryDeviceTree : public iDeviceTree {
 public:
  tDeviceList getDevices(tMemAllocationFlags listFlags, u32, u32, i32& status) override;

  void reset() {
    count_ = 0;
    failNextList_ = false;
    writeCount_ = 0;
    std::memset(writes_, 0, sizeof writes_);
  }

  iDevice* add(u32 kind) {
    if (count_ == kQelTestMaxDevices) return nullptr;
    tMemoryDevice& device = devices_[count_++];
    device.reset(kind);
    return &device;
  }

  void failNextList() { failNextList_ = true; }

  void recordWrite(const tQelTestAttributeWrite& write) {
    if (writeCount_ < kQelTestMaxRecordedWrites) writes_[writeCount_] = write;
    ++writeCount_;
  }
  u32 writeCount() const { return writeCount_; }
  tQelTestAttributeWrite write(u32 index) const {
    if (index < writeCount_ && index < kQelTestMaxRecordedWrites) return writes_[index];
    return tQelTestAttributeWrite{};
  }

 private:
  tMemoryDevice devices_[kQelTestMaxDevices];
  u32 count_ = 0;
  bool failNextList_ = false;
  tQelTestAttributeWrite writes_[kQelTestMaxRecordedWrites] = {};
  u32 writeCount_ = 0;
};

tMemoryDeviceTree& memoryTree() {
  static tMemoryDeviceTree tree;
  return tree;
}

void tMemoryDevice::setAttribute(u32 attribute, const tDeviceAttributeRecord* record, i32& status) {
  tQelTestAttributeWrite write = {this, attribute, status, {}};
  if (record != nullptr) write.record = *record;
  memoryTree().recordWrite(write);
  if (status < 0) return;
  mergeCode(status, statusCode_);
  if (status < 0 || record == nullptr) return;
  store(attribute, *record);
}

tDeviceAttributeRecord* tMemoryDevice::getAttribute(u32 attribute, i32& status) {
  if (status < 0) return nullptr;
  mergeCode(status, statusCode_);
  const tAttributeSlot* slot = find(attribute);
  if (slot == nullptr) return nullptr;
  void* storage = _memNewUsingCRT(sizeof(tDeviceAttributeRecord), kRecordFlags, &status);
  if (storage == nullptr) return nullptr;
  return new (storage) tDeviceAttributeRecord(slot->record);
}

tDeviceList tMemoryDeviceTree::getDevices(tMemAllocationFlags listFlags, u32, u32, i32& status) {
  tDeviceList list = {0, 0, 0, nullptr};
  if (status < 0) return list;
  // Lists grow in blocks of four entries; the entries past the devices are null.
  u32 capacity = (count_ + 3) / 4 * 4;
  void* storage = nullptr;
  if (!failNextList_) storage = _memNewUsingCRT(capacity * sizeof(iDevice*), listFlags, nullptr);
  failNextList_ = false;
  if (storage == nullptr) {
    list.failed = 1;
    return list;
  }
  list.capacity = capacity;
  list.count = count_;
  list.devices = static_cast<iDevice**>(storage);
  for (u32 i = 0; i < capacity; ++i) list.devices[i] = i < count_ ? &devices_[i] : nullptr;
  return list;
}

tMemoryDevice* asMemoryDevice(iDevice* device) { return static_cast<tMemoryDevice*>(device); }

}  // namespace

iDevice::~iDevice() = default;

iDeviceTree::~iDeviceTree() = default;

iDeviceTree& iDeviceTree::getDeviceTree() { return memoryTree(); }

void qelTestResetDevices() { memoryTree().reset(); }

iDevice* qelTestAddDevice(u32 kind) { return memoryTree().add(kind); }

bool qelTestSetDeviceGuid(iDevice* device, u32 attribute, const tSSGUID& guid) {
  tDeviceAttributeRecord record = {0, sizeof guid, {}};
  std::memcpy(record.data, guid.word, sizeof guid);
  return asMemoryDevice(device)->store(attribute, record);
}

void qelTestSetAttributeStatus(iDevice* device, i32 code) {
  asMemoryDevice(device)->setStatusCode(code);
}

void qelTestFailNextDeviceList() { memoryTree().failNextList(); }

u32 qelTestAttributeWriteCount() { return memoryTree().writeCount(); }

tQelTestAttributeWrite qelTestAttributeWrite(u32 index) { return memoryTree().write(index); }
