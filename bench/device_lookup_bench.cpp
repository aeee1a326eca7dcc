// Device lookup: getQelDeviceFromGuid over trees of 10, 1k and 100k devices, where only the
// last device carries the GUID sought, so every device is examined; timed per device. Beside it
// the walk a user would write by hand over the same tree: getDevices, then per device its kind
// and, for the two kinds looked at, its GUID attribute.
//
// The platform layer's in-memory tree holds at most kQelTestMaxDevices devices. This program
// puts a tree of its own in its place: it defines iDeviceTree::getDeviceTree, and the dynamic
// linker binds the libraries' calls to the program's definition. Its devices behave like the
// platform layer's: every attribute read hands out a new record from _memNewUsingCRT.
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench_support.h"
#include "qel/device.h"
#include "qel/guid.h"
#include "qel/memory.h"
#include "qelDevGuidUtils.h"

namespace zudirodBench {
namespace {

using nVELDRA100::kDeviceKindDaq;
using nVELDRA100::kDeviceKindUser;
using nVELDRA100::kGuidSelectorDevice;

constexpr u32 kDeviceKindDisk = 0x6469736B;  // "disk", a kind the lookup passes over
constexpr tMemAllocationFlags kPlatformFlags = 4;

class tBenchDevice final : public iDevice {
 public:
  tBenchDevice(u32 kind, const tSSGUID& guid) : kind_(kind), guid_(guid) {}
  ~tBenchDevice() override = default;

  void setAttribute(u32, const tDeviceAttributeRecord*, i32&) override {}

  tDeviceAttributeRecord* getAttribute(u32 attribute, i32& status) override {
    if (status < 0 || attribute != kGuidSelectorDevice) return nullptr;
    void* storage = _memNewUsingCRT(sizeof(tDeviceAttributeRecord), kPlatformFlags, &status);
    if (storage == nullptr) return nullptr;
    auto* record = new (storage) tDeviceAttributeRecord{0, sizeof guid_, {}};
    std::memcpy(record->data, guid_.word, sizeof guid_);
    return record;
  }

  u32 getDeviceKind(u32, i32& status) override { return status < 0 ? 0 : kind_; }

 private:
  u32 kind_;
  tSSGUID guid_;
};

tSSGUID guidOf(u32 index) { return tSSGUID{{index, 0xB0B0u, 0x5EED5EEDu, 0x0DE71CE5u}}; }

class tBenchDeviceTree final : public iDeviceTree {
 public:
  // `count` devices of the three kinds in turn, each named by its own GUID except that the last
  // one, and one "disk" device that must be passed over, carry the GUID sought.
  void fill(u32 count) {
    devices_.clear();
    devices_.reserve(count);
    const u32 kinds[] = {kDeviceKindDaq, kDeviceKindUser, kDeviceKindDisk};
    for (u32 i = 0; i + 1 < count; ++i) {
      const u32 kind = kinds[i % 3];
      devices_.emplace_back(kind, i == count / 2 && kind == kDeviceKindDisk ? sought() : guidOf(i));
    }
    devices_.emplace_back(kDeviceKindUser, sought());
  }

  static tSSGUID sought() { return guidOf(0xFFFFFFFFu); }
  iDevice* last() { return &devices_.back(); }
  u32 size() const { return static_cast<u32>(devices_.size()); }

  tDeviceList getDevices(tMemAllocationFlags listFlags, u32, u32, i32& status) override {
    tDeviceList list = {0, 0, 0, nullptr};
    if (status < 0) return list;
    const u32 count = size();
    list.devices =
        static_cast<iDevice**>(_memNewUsingCRT(count * sizeof(iDevice*), listFlags, nullptr));
    if (list.devices == nullptr) {
      list.failed = 1;
      return list;
    }
    list.capacity = list.count = count;
    for (u32 i = 0; i < count; ++i) list.devices[i] = &devices_[i];
    return list;
  }

 private:
  std::vector<tBenchDevice> devices_;
};

tBenchDeviceTree& benchTree() {
  static tBenchDeviceTree tree;
  return tree;
}

iDevice* lookUp(const tSSGUID& guid) {
  nHALVEK100::tStatus2 status;
  iDevice* device = nullptr;
  nVELDRA100::getQelDeviceFromGuid(guid, kGuidSelectorDevice, device, status);
  return device;
}

iDevice* walkByHand(const tSSGUID& guid) {
  i32 status = 0;
  const tDeviceList list = iDeviceTree::getDeviceTree().getDevices(kPlatformFlags, 0, 0, status);
  iDevice* found = nullptr;
  for (u32 i = 0; i < list.count && found == nullptr; ++i) {
    i32 local = 0;
    const u32 kind = list.devices[i]->getDeviceKind(0, local);
    if (kind != kDeviceKindDaq && kind != kDeviceKindUser) continue;
    tDeviceAttributeRecord* record = list.devices[i]->getAttribute(kGuidSelectorDevice, local);
    if (record != nullptr && local >= 0 && std::memcmp(record->data, guid.word, 16) == 0) {
      found = list.devices[i];
    }
    _memDelete(record);
  }
  _memDelete(list.devices);
  return found;
}

std::string compareLookups(u32 count) {
  benchTree().fill(count);
  iDevice* ours = lookUp(tBenchDeviceTree::sought());
  iDevice* byHand = walkByHand(tBenchDeviceTree::sought());
  if (ours != benchTree().last()) return "the lookup did not find the last device of the tree";
  if (byHand != ours) return "the walk by hand found another device";
  if (lookUp(guidOf(0xFFFFFFFEu)) != nullptr) return "the lookup found a GUID no device has";
  return std::string();
}

template <iDevice* (*kFind)(const tSSGUID&)>
void timeLookup(benchmark::State& state) {
  benchTree().fill(static_cast<u32>(state.range(0)));
  const tSSGUID sought = tBenchDeviceTree::sought();
  for (auto _ : state) {
    iDevice* device = kFind(sought);
    benchmark::DoNotOptimize(device);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void registerDeviceLookup() {
  for (u32 count : {10u, 1000u, 100000u}) {
    registerCheck("device_lookup:walk_by_hand/" + std::to_string(count),
                  [count] { return compareLookups(count); });
  }
  atSizes(registerCase("device_lookup", "ours", timeLookup<lookUp>), 10, 1000, 100000);
  atSizes(registerCase("device_lookup", "walk_by_hand", timeLookup<walkByHand>), 10, 1000, 100000);
}

const tRegistration kRegistration(registerDeviceLookup);

}  // namespace
}  // namespace zudirodBench

// The program's device tree in place of the platform layer's.
iDeviceTree& iDeviceTree::getDeviceTree() { return zudirodBench::benchTree(); }
