// GUID conversions, reading and writing a device's GUID attribute, and finding devices by GUID
// in the platform layer's in-memory device tree.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/guid.h"
#include "qel/device.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "qel/testing_devices.h"
#include "zudirod/qelDevGuidUtils.h"

namespace {

using nHALVEK100::tStatus2;
using nVELDRA100::kDeviceKindDaq;
using nVELDRA100::kDeviceKindUser;
using nVELDRA100::kGuidSelectorDevice;
using nVELDRA100::kGuidSelectorUser;

// The sign carries the meaning: negative codes are errors and positive ones warnings. A missing
// device is therefore a warning, which does not displace one the caller already holds, whereas the
// errors do.
constexpr i32 kNullDevice = -50004;
constexpr i32 kNoGuidAttribute = -50104;
constexpr i32 kNoDeviceWithGuid = 50002;
constexpr i32 kContainerFailure = -50352;

// kSought is the word form of the first entry in kConversions. kOther differs from it only in the
// lowest bit of the last word, so a match has to compare all four words.
const tSSGUID kSought = {{0x00112233, 0x66774455, 0xBBAA9988, 0xFFEEDDCC}};
const tSSGUID kOther = {{0x00112233, 0x66774455, 0xBBAA9988, 0xFFEEDDCD}};
// A filler for output arguments: finding it unchanged after a call proves that the call wrote no
// result.
const tSSGUID kUntouched = {{0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF}};

// The words are carried over in order without swapping bytes, unlike the conversions from and to
// _GUID, which regroup the smaller fields.
nKAPLO100::tGUID asGUID(const tSSGUID& guid) {
  return nKAPLO100::tGUID(guid.word[0], guid.word[1], guid.word[2], guid.word[3]);
}

tSSGUID wordsOf(const nKAPLO100::tGUID& guid) {
  return {{guid.value[0], guid.value[1], guid.value[2], guid.value[3]}};
}

void setStatus(tStatus2& status, i32 code) {
  // A code of zero leaves the status fresh, without an implementation object. Other codes carry
  // this test's own file name, which lets later checks tell the caller's record from one set by
  // the library.
  if (code != 0) status.setCode(code, "test", "device_guid_utils_test", 1);
}

bool sameGuid(const _GUID& a, const _GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

// Every test starts with an empty device tree and must give back every allocation it made.
class DeviceGuidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tree is emptied before the count is taken, so devices left by an earlier test do not
    // enter the baseline.
    qelTestResetDevices();
    liveAtStart_ = qelTestLiveAllocations();
  }
  void TearDown() override {
    // A test that ends early on a fatal assertion may leave failures switched on; they are stopped
    // here so that they cannot reach the next test.
    qelTestStopFailingAllocations();
    // The count is compared before the devices are reset, so the reset cannot hide a block that
    // the tested call failed to release.
    EXPECT_EQ(qelTestLiveAllocations(), liveAtStart_);
    qelTestResetDevices();
  }

  // Only the chosen attribute gets a GUID; the device's other one stays unset unless the test sets
  // it.
  static iDevice* addDevice(u32 kind, const tSSGUID& guid,
                            nVELDRA100::tGuidSelector selector = kGuidSelectorDevice) {
    iDevice* device = qelTestAddDevice(kind);
    qelTestSetDeviceGuid(device, selector, guid);
    return device;
  }

 private:
  i32 liveAtStart_ = 0;
};

// Each pair is used in both directions, so every entry must convert back without loss.
struct tConversionCase {
  _GUID guid;
  tSSGUID words;
};

// In the first entry Data2 0x4455 fills the low half of the second word and Data3 0x6677 the high
// half, giving 0x66774455. The Data4 bytes 88 99 AA BB are taken lowest first and give 0xBBAA9988.
// The second entry sets top bits: 0x0001 and 0x8000 become 0x80000001, which would come out
// differently if the halves were swapped.
const tConversionCase kConversions[] = {
    {{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
     {{0x00112233, 0x66774455, 0xBBAA9988, 0xFFEEDDCC}}},
    {{0xFFFFFFFF, 0x0001, 0x8000, {0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x01}},
     {{0xFFFFFFFF, 0x80000001, 0x80000001, 0x01000000}}},
    {{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, {{0, 0, 0, 0}}},
};

TEST_F(DeviceGuidTest, ConversionKeepsTheWordLayoutBothWays) {
  // The 5 is a warning on entry: it must not stop the conversion, and it must still be there
  // afterwards.
  for (i32 entry : {0, 5}) {
    for (const tConversionCase& c : kConversions) {
      tStatus2 status;
      setStatus(status, entry);
      tSSGUID words = kUntouched;
      nVELDRA100::convertGUIDToSSGUID(c.guid, words, status);
      EXPECT_EQ(words, c.words) << "Data1 " << c.guid.Data1;
      _GUID back = {};
      nVELDRA100::convertSSGUIDToGUID(c.words, back, status);
      EXPECT_TRUE(sameGuid(back, c.guid)) << "Data1 " << c.guid.Data1;
      EXPECT_EQ(status.getCode(), entry);
    }
  }
}

TEST_F(DeviceGuidTest, ErrorOnEntryWritesNoResult) {
  // This device really holds kSought, so each read and lookup below would succeed if the error on
  // entry were ignored.
  iDevice* device = addDevice(kDeviceKindDaq, kSought);
  tStatus2 status;
  setStatus(status, -3);

  tSSGUID words = kUntouched;
  nVELDRA100::convertGUIDToSSGUID(kConversions[0].guid, words, status);
  EXPECT_EQ(words, kUntouched);
  _GUID guid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  const _GUID guidBefore = guid;
  nVELDRA100::convertSSGUIDToGUID(kSought, guid, status);
  EXPECT_TRUE(sameGuid(guid, guidBefore));

  nVELDRA100::getGuidFromQelDevice(device, kGuidSelectorDevice, words, status);
  EXPECT_EQ(words, kUntouched);
  nKAPLO100::tGUID brokerGuid = asGUID(kUntouched);
  nVELDRA100::getGuidFromQelDevice(device, kGuidSelectorDevice, brokerGuid, status);
  EXPECT_EQ(wordsOf(brokerGuid), kUntouched);

  // The sentinel is neither null nor the matching device, so an unchanged pointer rules out both a
  // cleared result and a successful lookup.
  iDevice* const sentinel = qelTestAddDevice(kDeviceKindUser);
  iDevice* found = sentinel;
  nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
  EXPECT_EQ(found, sentinel);
  nVELDRA100::getQelDeviceFromGuid(asGUID(kSought), kGuidSelectorDevice, found, status);
  EXPECT_EQ(found, sentinel);

  nVELDRA100::setGuidForDevice(device, kGuidSelectorDevice, kOther, 0, status);
  nVELDRA100::setGuidForDevice(device, kGuidSelectorDevice, asGUID(kOther), 0, status);
  // No write was recorded, so both forms of the setter returned before reaching the device.
  EXPECT_EQ(qelTestAttributeWriteCount(), 0u);

  EXPECT_EQ(status.getCode(), -3);
}

TEST_F(DeviceGuidTest, NullDeviceIsReported) {
  struct tCase {
    i32 entry;
    i32 expected;
  };
  // A null device replaces a clean status or a warning such as 7 with the error, but an error
  // already present, -3, stays.
  const tCase cases[] = {{0, kNullDevice}, {7, kNullDevice}, {-3, -3}};
  // Each call is made on a null device with a fresh status.
  typedef void (*tCall)(tStatus2&, tSSGUID&);
  // Lambdas without captures convert to plain function pointers, so the two forms of the getter
  // and of the setter can share one table and the same checks.
  const tCall calls[] = {
      [](tStatus2& s, tSSGUID& g) {
        nVELDRA100::getGuidFromQelDevice(nullptr, kGuidSelectorDevice, g, s);
      },
      [](tStatus2& s, tSSGUID& g) {
        nKAPLO100::tGUID guid = asGUID(g);
        nVELDRA100::getGuidFromQelDevice(nullptr, kGuidSelectorDevice, guid, s);
        // The broker form's output is copied back so that the check for kUntouched covers it as
        // well.
        g = wordsOf(guid);
      },
      [](tStatus2& s, tSSGUID& g) {
        nVELDRA100::setGuidForDevice(nullptr, kGuidSelectorDevice, g, 1, s);
      },
      [](tStatus2& s, tSSGUID& g) {
        nVELDRA100::setGuidForDevice(nullptr, kGuidSelectorDevice, asGUID(g), 1, s);
      },
  };
  for (const tCase& c : cases) {
    for (u32 i = 0; i < sizeof calls / sizeof calls[0]; ++i) {
      tStatus2 status;
      setStatus(status, c.entry);
      tSSGUID guid = kUntouched;
      calls[i](status, guid);
      EXPECT_EQ(status.getCode(), c.expected) << "call " << i << ", entry " << c.entry;
      EXPECT_EQ(guid, kUntouched) << "call " << i << ", entry " << c.entry;
      // The origin is checked only where the library set the code; with -3 on entry the record is
      // still the one made by setStatus.
      if (c.expected == kNullDevice) {
        ASSERT_NE(status.getImplementationObject(), nullptr);
        EXPECT_STREQ(status.getImplementationObject()->component, "zudirod");
        EXPECT_STREQ(status.getImplementationObject()->file, "qelDevGuidUtils");
      }
    }
  }
}

TEST_F(DeviceGuidTest, ReadsTheSelectedAttribute) {
  struct tCase {
    i32 deviceStatus;  // what the device reports on every attribute read
    bool hasAttribute;
    i32 expected;
  };
  // An error from the device comes before a missing attribute: -7 is reported in both cases. A
  // warning does not: with 9 the value is read and the 9 handed on, but without the attribute the
  // error -50104 takes its place.
  const tCase cases[] = {
      {0, true, 0}, {0, false, kNoGuidAttribute}, {-7, true, -7}, {-7, false, -7},
      {9, true, 9}, {9, false, kNoGuidAttribute},
  };
  for (const tCase& c : cases) {
    qelTestResetDevices();
    iDevice* device = qelTestAddDevice(kDeviceKindUser);
    // The attribute that is not asked for holds kOther, so reading through the wrong selector
    // would show up as the wrong GUID.
    qelTestSetDeviceGuid(device, kGuidSelectorDevice, kOther);
    if (c.hasAttribute) qelTestSetDeviceGuid(device, kGuidSelectorUser, kSought);
    qelTestSetAttributeStatus(device, c.deviceStatus);
    // Zero and warnings deliver the GUID; an error must leave the output as it was.
    const tSSGUID expected = c.expected >= 0 ? kSought : kUntouched;

    tStatus2 status;
    tSSGUID words = kUntouched;
    nVELDRA100::getGuidFromQelDevice(device, kGuidSelectorUser, words, status);
    EXPECT_EQ(status.getCode(), c.expected) << "device status " << c.deviceStatus;
    EXPECT_EQ(words, expected) << "device status " << c.deviceStatus;

    tStatus2 brokerStatus;
    nKAPLO100::tGUID brokerGuid = asGUID(kUntouched);
    nVELDRA100::getGuidFromQelDevice(device, kGuidSelectorUser, brokerGuid, brokerStatus);
    EXPECT_EQ(brokerStatus.getCode(), c.expected) << "device status " << c.deviceStatus;
    EXPECT_EQ(wordsOf(brokerGuid), expected) << "device status " << c.deviceStatus;
  }
}

TEST_F(DeviceGuidTest, WritesARecordWithHeaderWordAndSize) {
  iDevice* device = addDevice(kDeviceKindDaq, kOther);
  const u32 headerWords[] = {0, 1, 0x12345678, 0xFFFFFFFF};
  // The count runs on across both forms, four header words each, so the device ends with eight
  // writes and the newest record is always at writes - 1.
  u32 writes = 0;
  for (bool brokerForm : {false, true}) {
    for (u32 headerWord : headerWords) {
      tStatus2 status;
      if (brokerForm) {
        nVELDRA100::setGuidForDevice(device, kGuidSelectorUser, asGUID(kSought), headerWord,
                                     status);
      } else {
        nVELDRA100::setGuidForDevice(device, kGuidSelectorUser, kSought, headerWord, status);
      }
      EXPECT_EQ(status.getCode(), 0);
      ASSERT_EQ(qelTestAttributeWriteCount(), ++writes);
      const tQelTestAttributeWrite write = qelTestAttributeWrite(writes - 1);
      EXPECT_EQ(write.device, device);
      EXPECT_EQ(write.attribute, static_cast<u32>(kGuidSelectorUser));
      EXPECT_EQ(write.record.header, headerWord);
      // The size covers the GUID's four words of four bytes, 16 in all, and leaves out the header
      // word.
      EXPECT_EQ(write.record.dataSize, 16u);
      EXPECT_EQ(std::memcmp(write.record.data, kSought.word, 16), 0);
    }
  }
  tStatus2 status;
  tSSGUID words = kUntouched;
  nVELDRA100::getGuidFromQelDevice(device, kGuidSelectorUser, words, status);
  EXPECT_EQ(words, kSought);
  // After all the writes to the user attribute the device attribute still holds kOther, so the
  // selectors do not share storage.
  nVELDRA100::getGuidFromQelDevice(device, kGuidSelectorDevice, words, status);
  EXPECT_EQ(words, kOther);
}

TEST_F(DeviceGuidTest, WriteFailureOfTheDeviceReachesTheCaller) {
  iDevice* device = addDevice(kDeviceKindDaq, kOther);
  qelTestSetAttributeStatus(device, -11);
  tStatus2 status;
  // The warning 4 does not hold back the write. The device is reached once, and its error -11 then
  // replaces the warning.
  setStatus(status, 4);
  nVELDRA100::setGuidForDevice(device, kGuidSelectorDevice, kSought, 0, status);
  EXPECT_EQ(status.getCode(), -11);
  EXPECT_EQ(qelTestAttributeWriteCount(), 1u);
}

TEST_F(DeviceGuidTest, LookupExaminesOnlyDaqAndUserDevices) {
  struct tCase {
    u32 kind;
    bool matched;
  };
  const tCase cases[] = {
      {kDeviceKindDaq, true}, {kDeviceKindUser, true}, {0, false},
      {0x71616420, false},  // "daq " in the other byte order
      {0x55534552, false},  // "USER"
      {0x20646172, false},  // one bit away from " daq"
  };
  for (const tCase& c : cases) {
    qelTestResetDevices();
    iDevice* device = addDevice(c.kind, kSought);
    for (bool brokerForm : {false, true}) {
      tStatus2 status;
      // The pointer starts at the device itself, so in the unmatched cases the lookup has to clear
      // it and cannot pass by leaving it alone.
      iDevice* found = device;
      if (brokerForm) {
        nVELDRA100::getQelDeviceFromGuid(asGUID(kSought), kGuidSelectorDevice, found, status);
      } else {
        nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
      }
      EXPECT_EQ(found, c.matched ? device : nullptr) << std::hex << "kind " << c.kind;
      EXPECT_EQ(status.getCode(), c.matched ? 0 : kNoDeviceWithGuid) << std::hex << c.kind;
    }
  }
}

TEST_F(DeviceGuidTest, LookupTakesTheFirstMatchInListOrder) {
  // Each of the first three devices fails one condition: the kind, the GUID, or the attribute that
  // holds it. The fourth is the first to meet all of them, and the fifth would match too, which
  // shows that the search keeps the earlier one.
  addDevice(0x64657620, kSought);  // "dev ": never examined
  addDevice(kDeviceKindUser, kOther);
  addDevice(kDeviceKindDaq, kSought, kGuidSelectorUser);  // the other attribute holds it
  iDevice* first = addDevice(kDeviceKindDaq, kSought);
  addDevice(kDeviceKindUser, kSought);
  tStatus2 status;
  iDevice* found = nullptr;
  nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
  EXPECT_EQ(found, first);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(DeviceGuidTest, LookupSkipsDevicesThatFailWithoutReportingIt) {
  iDevice* failing = addDevice(kDeviceKindDaq, kSought);
  // This device holds the sought GUID, but its read fails with -7, so it must be passed over and
  // not returned.
  qelTestSetAttributeStatus(failing, -7);
  qelTestAddDevice(kDeviceKindUser);  // no attribute: -50104, kept to itself
  iDevice* warning = addDevice(kDeviceKindUser, kOther);
  qelTestSetAttributeStatus(warning, 9);
  iDevice* wanted = addDevice(kDeviceKindUser, kSought);
  // A warning from the device is no failure: the GUID read along with the 9 still counts as a
  // match, and the 9 does not reach the caller.
  qelTestSetAttributeStatus(wanted, 9);

  tStatus2 status;
  iDevice* found = nullptr;
  nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
  EXPECT_EQ(found, wanted);
  EXPECT_EQ(status.getCode(), 0);
  // The caller's status is as good as new: neither the code nor the origin of a skipped device's
  // failure is left in it.
  EXPECT_EQ(status.getImplementationObject(), nullptr);

  // A device that could not be read holds no GUID, not even the zero one.
  tStatus2 zeroStatus;
  // The pointer still holds the match of the previous lookup, so the null checked below must have
  // been written by this one.
  nVELDRA100::getQelDeviceFromGuid(tSSGUID{}, kGuidSelectorDevice, found, zeroStatus);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(zeroStatus.getCode(), kNoDeviceWithGuid);
}

TEST_F(DeviceGuidTest, LookupKeepsTheCallersWarning) {
  iDevice* failing = addDevice(kDeviceKindDaq, kSought);
  qelTestSetAttributeStatus(failing, -7);
  iDevice* wanted = addDevice(kDeviceKindUser, kSought);
  // The first pass finds a device and the second finds none. Both leave the 6 in place; the miss
  // does not put 50002 over it.
  for (const tSSGUID& sought : {kSought, kOther}) {
    tStatus2 status;
    setStatus(status, 6);
    iDevice* found = failing;
    nVELDRA100::getQelDeviceFromGuid(sought, kGuidSelectorDevice, found, status);
    EXPECT_EQ(found, sought == kSought ? wanted : nullptr);
    EXPECT_EQ(status.getCode(), 6);
    ASSERT_NE(status.getImplementationObject(), nullptr);
    // The file name shows that the caller's own record survived, not merely an equal code.
    EXPECT_STREQ(status.getImplementationObject()->file, "device_guid_utils_test");
  }
}

TEST_F(DeviceGuidTest, LookupMissIsAWarning) {
  addDevice(kDeviceKindDaq, kOther);
  tStatus2 status;
  // The pointer starts at a real device, so the null below is the lookup's doing.
  iDevice* found = qelTestAddDevice(kDeviceKindUser);
  nVELDRA100::getQelDeviceFromGuid(asGUID(kSought), kGuidSelectorDevice, found, status);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(status.getCode(), kNoDeviceWithGuid);
  ASSERT_NE(status.getImplementationObject(), nullptr);
  EXPECT_STREQ(status.getImplementationObject()->component, "zudirod");
  EXPECT_STREQ(status.getImplementationObject()->file, "qelDevGuidUtils");
}

// A list without storage is a shortage, not a missing device: the caller gets an error.
TEST_F(DeviceGuidTest, LookupWithoutListStorageIsAnErrorNotAMiss) {
  addDevice(kDeviceKindDaq, kSought);
  for (i32 entry : {0, 6}) {
    SCOPED_TRACE("status on entry " + std::to_string(entry));
    // The failure is set up again on each pass because it applies to the next list only.
    qelTestFailNextDeviceList();
    tStatus2 status;
    setStatus(status, entry);
    iDevice* found = nullptr;
    nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
    EXPECT_EQ(found, nullptr);
    // The shortage is an error, so unlike a miss it replaces the warning 6 that the second pass
    // enters with.
    EXPECT_EQ(status.getCode(), kContainerFailure);
  }
}

// A shortage of the platform's memory while a device is examined says nothing of that device, so
// the lookup reports it instead of passing the device over: when the holder's attribute record
// could not be read, or any device's before it, "no device holds this GUID" would be false.
TEST_F(DeviceGuidTest, LookupOutOfMemoryWhileExaminingADeviceIsReportedNotAMiss) {
  struct tCase {
    const char* name;
    bool nonHolderFirst;  // a device holding another GUID before the holder
    bool everyLater;      // every allocation after the lookup's two lists fails, else the last
  };
  const tCase cases[] = {
      {"the holder's record", false, false},
      {"every record", false, true},
      {"every record, a non-holder first", true, true},
  };
  for (const tCase& c : cases) {
    for (i32 entry : {0, 6}) {
      SCOPED_TRACE(testing::Message() << c.name << ", status on entry " << entry);
      qelTestResetDevices();
      if (c.nonHolderFirst) addDevice(kDeviceKindUser, kOther);
      iDevice* holder = addDevice(kDeviceKindDaq, kSought);

      tStatus2 status;
      setStatus(status, entry);
      iDevice* found = nullptr;
      const u32 before = qelTestAllocationRequests();
      // A first, undisturbed lookup counts the allocation requests. The search ends at the holder,
      // so the last request counted belongs to reading its record, and that number picks the
      // request to fail in the second lookup.
      nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
      ASSERT_EQ(found, holder);
      const u32 allocations = qelTestAllocationRequests() - before;

      tStatus2 failed;
      setStatus(failed, entry);
      found = holder;
      // The tree's list and the lookup's copy come first; the holder's record is read last.
      qelTestFailAllocation(c.everyLater ? 3 : allocations, c.everyLater);
      nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, failed);
      // Confirms that the second lookup got as far as the chosen request, so a change in the
      // number of allocations is noticed here.
      EXPECT_TRUE(qelTestInjectedFailureReached());
      qelTestStopFailingAllocations();
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(failed.getCode(), kQelStatusOutOfMemory);
      // The code must be right in every case, while the origin is checked only if present: the
      // test accepts a status without an implementation object when memory has run out.
      if (failed.getImplementationObject() != nullptr) {
        EXPECT_STREQ(failed.getImplementationObject()->file, "qelDevGuidUtils");
      }
    }
  }
}

// The record each device reports into starts as a copy of the caller's, so a warning the caller
// holds reaches every device examined.
TEST_F(DeviceGuidTest, DevicesSeeTheCallersWarning) {
  iDevice* other = addDevice(kDeviceKindDaq, kOther);
  iDevice* wanted = addDevice(kDeviceKindUser, kSought);
  tStatus2 status;
  setStatus(status, 6);
  iDevice* found = nullptr;
  nVELDRA100::getQelDeviceFromGuid(kSought, kGuidSelectorDevice, found, status);
  EXPECT_EQ(found, wanted);
  // The device that does not match is asked first and sees the 6 as well. The caller's own status
  // still reads 6 at the end, whatever the devices were given.
  EXPECT_EQ(qelTestDeviceKindStatusOnEntry(other), 6);
  EXPECT_EQ(qelTestDeviceKindStatusOnEntry(wanted), 6);
  EXPECT_EQ(status.getCode(), 6);
}

}  // namespace
