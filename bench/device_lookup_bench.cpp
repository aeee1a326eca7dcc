// Device lookup: getQelDeviceFromGuid over trees of 10, 1k and 100k devices, where only the
// last device carries the GUID sought, so every device is examined; timed per device. Beside it
// the walk a user would write by hand over the same tree: getDevices, then per device its kind
// and, for the two kinds looked at, its GUID attribute.
//
// The devices are the platform layer's own, put into its in-memory tree through its test
// control: every attribute read hands out a new record from _memNewUsingCRT.
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "qel/device.h"
#include "qel/guid.h"
#include "qel/memory.h"
#include "qel/testing_devices.h"
#include "zudirod/qelDevGuidUtils.h"

namespace zudirodBench {
namespace {

using nVELDRA100::kDeviceKindDaq;
using nVELDRA100::kDeviceKindUser;
using nVELDRA100::kGuidSelectorDevice;

constexpr u32 kDeviceKindDisk = 0x6469736B;  // "disk", a kind the lookup passes over
constexpr tMemAllocationFlags kPlatformFlags = 4;

tSSGUID guidOf(u32 index) { return tSSGUID{{index, 0xB0B0u, 0x5EED5EEDu, 0x0DE71CE5u}}; }

tSSGUID sought() { return guidOf(0xFFFFFFFFu); }

iDevice* addDevice(u32 kind, const tSSGUID& guid) {
  iDevice* device = qelTestAddDevice(kind);
  qelTestSetDeviceGuid(device, kGuidSelectorDevice, guid);
  return device;
}

// Fills the platform's tree with `count` devices of the three kinds in turn, each named by its
// own GUID except that the last one, and one "disk" device that must be passed over, carry the
// GUID sought. Returns the last device.
iDevice* fillTree(u32 count) {
  qelTestResetDevices();
  const u32 kinds[] = {kDeviceKindDaq, kDeviceKindUser, kDeviceKindDisk};
  for (u32 i = 0; i + 1 < count; ++i) {
    const u32 kind = kinds[i % 3];
    addDevice(kind, i == count / 2 && kind == kDeviceKindDisk ? sought() : guidOf(i));
  }
  return addDevice(kDeviceKindUser, sought());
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
  iDevice* const last = fillTree(count);
  iDevice* ours = lookUp(sought());
  iDevice* byHand = walkByHand(sought());
  if (ours != last) return "the lookup did not find the last device of the tree";
  if (byHand != ours) return "the walk by hand found another device";
  if (lookUp(guidOf(0xFFFFFFFEu)) != nullptr) return "the lookup found a GUID no device has";
  return std::string();
}

template <iDevice* (*kFind)(const tSSGUID&)>
void timeLookup(benchmark::State& state) {
  fillTree(static_cast<u32>(state.range(0)));
  const tSSGUID guid = sought();
  for (auto _ : state) {
    iDevice* device = kFind(guid);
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
