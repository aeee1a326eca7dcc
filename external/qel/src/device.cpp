#include "qel/device.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <vector>

#include "external/locks/standInLocks.h"
#include "external/qel/src/entry_counts.h"
#include "qel/testing_devices.h"

namespace {

constexpr tMemAllocationFlags kRecordFlags = 4;

void mergeCode(i32& status, i32 code) {
  if (code != 0 && (status == 0 || (status > 0 && code < 0))) status = code;
}

struct tAttribute {
  u32 id;
  tDeviceAttributeRecord record;
};

class tMemoryDevice : public iDevice {
 public:
  explicit tMemoryDevice(u32 kind) : kind_(kind) {}

  void store(u32 attribute, const tDeviceAttributeRecord& record) {
    tAttribute* existing = find(attribute);
    if (existing != nullptr) {
      existing->record = record;
    } else if (!hasFirst_) {
      first_ = tAttribute{attribute, record};
      hasFirst_ = true;
    } else {
      more_.push_back(tAttribute{attribute, record});
    }
  }

  void setStatusCode(i32 code) { statusCode_ = code; }

  void setAttribute(u32 attribute, const tDeviceAttributeRecord* record, i32& status) override;
  tDeviceAttributeRecord* getAttribute(u32 attribute, i32& status) override;
  u32 getDeviceKind(u32, i32& status) override {
    const nQelInternal::tEntry counted;
    kindStatusOnEntry_.store(status, std::memory_order_relaxed);
    return status < 0 ? 0 : kind_;
  }

  i32 kindStatusOnEntry() const { return kindStatusOnEntry_.load(std::memory_order_relaxed); }

 private:
  tAttribute* find(u32 attribute) {
    if (hasFirst_ && first_.id == attribute) return &first_;
    for (tAttribute& candidate : more_) {
      if (candidate.id == attribute) return &candidate;
    }
    return nullptr;
  }

  u32 kind_;
  i32 statusCode_ = 0;
  // Lookups on several threads may ask one device for its kind at once.
  std::atomic<i32> kindStatusOnEntry_{0};
  // A device mostly carries one attribute. The first one is kept in the device itself, so that
  // a walk over a large tree reads no storage beside the devices; the others go to `more_`.
  bool hasFirst_ = false;
  tAttribute first_ = {};
  std::vector<tAttribute> more_;
};

// Many threads read the tree and its devices at once. One reader-writer lock guards the whole
// tree: reads (lists, attribute reads) share it; whatever changes the tree, a device or the
// recorded writes holds it alone. A device's kind never changes and is read without it.
class tMemoryDeviceTree : public iDeviceTree {
 public:
  typedef std::shared_lock<nStandIn::tSharedMutex> tReading;
  typedef std::lock_guard<nStandIn::tSharedMutex> tChanging;

  tDeviceList getDevices(tMemAllocationFlags listFlags, u32, u32, i32& status) override;

  void reset() {
    const tChanging hold(lock_);
    devices_.clear();
    failNextList_ = false;
    writes_.clear();
  }

  iDevice* add(u32 kind) {
    const tChanging hold(lock_);
    devices_.emplace_back(kind);
    return &devices_.back();
  }

  void failNextList() { failNextList_ = true; }

  // Held by every read and change of a device.
  nStandIn::tSharedMutex& lock() { return lock_; }

  // Called with the lock held alone.
  void recordWrite(const tQelTestAttributeWrite& write) { writes_.push_back(write); }
  u32 writeCount() {
    const tReading hold(lock_);
    return static_cast<u32>(writes_.size());
  }
  tQelTestAttributeWrite write(u32 index) {
    const tReading hold(lock_);
    return index < writes_.size() ? writes_[index] : tQelTestAttributeWrite{};
  }

 private:
  nStandIn::tSharedMutex lock_;
  // A deque keeps every device in place as the tree grows, so the pointers handed out stay
  // valid until the next reset.
  std::deque<tMemoryDevice> devices_;
  std::atomic<bool> failNextList_{false};
  std::vector<tQelTestAttributeWrite> writes_;
};

tMemoryDeviceTree& memoryTree() {
  static tMemoryDeviceTree tree;
  return tree;
}

void tMemoryDevice::setAttribute(u32 attribute, const tDeviceAttributeRecord* record, i32& status) {
  const nQelInternal::tEntry counted;
  tQelTestAttributeWrite write = {this, attribute, status, {}};
  if (record != nullptr) write.record = *record;
  const tMemoryDeviceTree::tChanging hold(memoryTree().lock());
  nQelInternal::tCounting::countAtomics(2);  // the lock taken and given back
  memoryTree().recordWrite(write);
  if (status < 0) return;
  mergeCode(status, statusCode_);
  if (status < 0 || record == nullptr) return;
  store(attribute, *record);
}

tDeviceAttributeRecord* tMemoryDevice::getAttribute(u32 attribute, i32& status) {
  const nQelInternal::tEntry counted;
  if (status < 0) return nullptr;
  tDeviceAttributeRecord record;
  {
    const tMemoryDeviceTree::tReading hold(memoryTree().lock());
    nQelInternal::tCounting::countAtomics(2);
    mergeCode(status, statusCode_);
    const tAttribute* found = find(attribute);
    if (found == nullptr) return nullptr;
    record = found->record;
  }
  void* storage = _memNewUsingCRT(sizeof(tDeviceAttributeRecord), kRecordFlags, &status);
  if (storage == nullptr) return nullptr;
  return new (storage) tDeviceAttributeRecord(record);
}

tDeviceList tMemoryDeviceTree::getDevices(tMemAllocationFlags listFlags, u32, u32, i32& status) {
  const nQelInternal::tEntry counted;
  tDeviceList list = {0, 0, 0, nullptr};
  if (status < 0) return list;
  const tReading hold(lock_);
  nQelInternal::tCounting::countAtomics(2);
  // Lists grow in blocks of four entries; the entries past the devices are null. A list whose
  // size in bytes does not fit the allocator's 32-bit size gets no storage.
  const std::uint64_t count = devices_.size();
  const std::uint64_t capacity = (count + 3) / 4 * 4;
  const std::uint64_t bytes = capacity * sizeof(iDevice*);
  void* storage = nullptr;
  const bool failThisList = failNextList_.load() && failNextList_.exchange(false);
  if (!failThisList && bytes <= UINT32_MAX) {
    storage = _memNewUsingCRT(static_cast<u32>(bytes), listFlags, nullptr);
  }
  if (storage == nullptr) {
    list.failed = 1;
    return list;
  }
  list.capacity = static_cast<u32>(capacity);
  list.count = static_cast<u32>(count);
  list.devices = static_cast<iDevice**>(storage);
  iDevice** entry = list.devices;
  for (tMemoryDevice& device : devices_) *entry++ = &device;
  std::fill(entry, list.devices + list.capacity, nullptr);
  return list;
}

}  // namespace

iDevice::~iDevice() = default;

iDeviceTree::~iDeviceTree() = default;

iDeviceTree& iDeviceTree::getDeviceTree() {
  const nQelInternal::tEntry counted;
  return memoryTree();
}

#if defined(ZUDIROD_TEST_CONTROL)

namespace {

tMemoryDevice* asMemoryDevice(iDevice* device) { return static_cast<tMemoryDevice*>(device); }

}  // namespace

void qelTestResetDevices() { memoryTree().reset(); }

iDevice* qelTestAddDevice(u32 kind) { return memoryTree().add(kind); }

void qelTestSetDeviceGuid(iDevice* device, u32 attribute, const tSSGUID& guid) {
  tDeviceAttributeRecord record = {0, sizeof guid, {}};
  std::memcpy(record.data, guid.word, sizeof guid);
  const tMemoryDeviceTree::tChanging hold(memoryTree().lock());
  asMemoryDevice(device)->store(attribute, record);
}

void qelTestSetAttributeStatus(iDevice* device, i32 code) {
  const tMemoryDeviceTree::tChanging hold(memoryTree().lock());
  asMemoryDevice(device)->setStatusCode(code);
}

void qelTestFailNextDeviceList() { memoryTree().failNextList(); }

i32 qelTestDeviceKindStatusOnEntry(iDevice* device) {
  return asMemoryDevice(device)->kindStatusOnEntry();
}

u32 qelTestAttributeWriteCount() { return memoryTree().writeCount(); }

tQelTestAttributeWrite qelTestAttributeWrite(u32 index) { return memoryTree().write(index); }

#endif  // ZUDIROD_TEST_CONTROL
