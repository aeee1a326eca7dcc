// Many client threads at once, as in a driver process: each thread records, copies, clones,
// compares, streams and reads descriptions of its own, runs the utilities on buffers of its own
// and looks devices up in the one shared device tree, while two more threads register and
// withdraw classes of their own as two modules' loads and unloads would, and one more looks
// those classes up. Then threads write,
// compare and clone one shared, unchanging description at once. And one thread sweeps an
// operation through every allocation while the others allocate.
//
// Every outcome is checked; the broker's registry, the library reference count, the allocator's
// counters, the device tree and the trace capture are shared by all of them, and the counts
// they keep must come out exact. Under ThreadSanitizer (preset host-tsan) any data race fails
// the test.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "halvek/testing_trace.h"
#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/status_codes.h"
#include "qel/eventlog.h"
#include "qel/testing.h"
#include "qel/testing_devices.h"
#include "qel/testing_lifecycle.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/componentStrings.h"
#include "tests/support/descriptionFixtures.h"
#include "zudirod/_utilities.h"
#include "zudirod/objectCast.h"
#include "zudirod/qelDevGuidUtils.h"
#include "zudirod/stringUtilities.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/version.h"

namespace zudirodTest {
namespace {

using nKAPLO100::iCloneable;
using nKAPLO100::iExternalizable;
using nKAPLO100::tByteStreamReader;
using nKAPLO100::tByteStreamWriter;
using nKAPLO100::tClass;
using nKAPLO100::tGUID;
using nKAPLO100::tLibrary;
using nVELDRA100::tConflictingAttributesStatusDescription;
using nVELDRA100::tDeviceGUIDStatusDescription;

// Rounds per thread: enough for every operation to meet every other many times over, few
// enough for seconds under ThreadSanitizer and under Wine.
constexpr u32 kRounds = 25;

u32 threadCount() { return std::max(4u, std::thread::hardware_concurrency()); }

// What one thread checked, and the first check that failed. Threads keep their own tally; the
// test thread reports them once all are done.
struct tTally {
  std::uint64_t checks = 0;
  std::uint64_t failures = 0;
  std::string firstFailure;
  std::string where;

  void expect(bool holds, const char* what) {
    ++checks;
    if (holds || failures++ > 0) return;
    firstFailure = where + ": " + what;
  }
};

void expectClean(const std::vector<tTally>& tallies) {
  for (const tTally& tally : tallies) {
    EXPECT_EQ(tally.failures, 0u) << "first: " << tally.firstFailure;
  }
}

std::uint64_t checksOf(const std::vector<tTally>& tallies) {
  std::uint64_t checks = 0;
  for (const tTally& tally : tallies) checks += tally.checks;
  return checks;
}

// Runs work(index) on `count` threads at once and waits for all of them. The threads start
// together, so that their first operations meet.
template <class tWork>
void runTogether(u32 count, const tWork& work) {
  std::atomic<u32> waiting{count};
  std::vector<std::thread> threads;
  for (u32 index = 0; index < count; ++index) {
    threads.emplace_back([&, index] {
      waiting.fetch_sub(1);
      while (waiting.load() != 0) std::this_thread::yield();
      work(index);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// --- The descriptions a thread makes -----------------------------------------------------

i32 seedOf(u32 thread, u32 round) { return static_cast<i32>(thread * 1000 + round); }

// Records through every recording form of tGenericStatusDescription, with values from `seed`.
// Returns the number of control elements the calls append. Every string but the empty one is
// longer than the seven units a wide string keeps inside itself, so that each takes storage.
u32 recordEveryForm(nVELDRA100::tGenericStatusDescription& d, i32 seed) {
  const u32 unsignedSeed = static_cast<u32>(seed);
  const u64 wideSeed(static_cast<std::uint64_t>(unsignedSeed) << 32 | 0x9ABCDEF0u);
  const tGUID guid(unsignedSeed, 0x44556677, 0x8899AABB, 0xCCDDEEFF);
  d.set(usage(1));
  d.set(usage(2), -seed);
  d.set(usage(3), vectorOf<i32>({seed, -7}));
  d.set(usage(4), unsignedSeed);
  d.set(usage(5), vectorOf<u32>({unsignedSeed, 0xFFFFFFFF}));
  d.set(usage(6), wideSeed);
  d.set(usage(7), vectorOf<u64>({wideSeed, u64(1, 2)}));
  d.set(usage(8), guid);
  d.set(usage(9), vectorOf<tGUID>({guid, kGuidB}));
  d.set(usage(10), wide(u"h\u00e9llo w\u00f6rld \u4e16"));
  d.set(usage(11), wideVector({u"", u"x of the vector"}));
  d.set(usage(12), narrow("in\tand out"));
  d.set(usage(13), narrowVector({"a of the vector", "b c of the vector"}));
  d.setWithAttributeID(usage(14), seed);
  d.setWithAttributeID(usage(15), vectorOf<i32>({1150, seed}));
  d.setWithEnumAttrValue(usage(16), 1250, seed);
  d.setWithEnumAttrValue(usage(17), 1251, vectorOf<i32>({1, seed}));
  // Each of these appends two elements: the attribute name and the value.
  d.setAttributeAndCorrespondingValue(1350, seed);
  d.setAttributeAndCorrespondingValue(1351, vectorOf<i32>({seed, 2}));
  d.setAttributeAndCorrespondingValue(1352, unsignedSeed);
  d.setAttributeAndCorrespondingValue(1353, vectorOf<u32>({unsignedSeed}));
  d.setAttributeAndCorrespondingValue(1354, wideSeed);
  d.setAttributeAndCorrespondingValue(1355, vectorOf<u64>({wideSeed}));
  d.setAttributeAndCorrespondingValue(1356, wide(u"value of 1356"));
  d.setAttributeAndCorrespondingValue(1357, wideVector({u"w of the vector", u"z of the vector"}));
  return 17 + 2 * 8;
}

// The f64 forms of tGenericStatusDescriptionWithF64 besides the inherited ones.
u32 recordEveryForm(nVELDRA100::tGenericStatusDescriptionWithF64& d, i32 seed) {
  const f64 value = seed + 0.25;
  const u32 inherited =
      recordEveryForm(static_cast<nVELDRA100::tGenericStatusDescription&>(d), seed);
  d.set(usage(20), value);
  d.set(usage(21), vectorOf<f64>({-0.0, value, 1e300}));
  d.setAttributeAndCorrespondingValue(1550, value);
  d.setAttributeAndCorrespondingValue(1551, vectorOf<f64>({value, -1.5}));
  return inherited + 2 + 2 * 2;
}

// One value of each of the five variant types.
void recordConflicting(tConflictingAttributesStatusDescription& d, i32 seed) {
  d.set(4432, -seed);
  d.set(4433, static_cast<u32>(seed));
  d.set(4434, u64(static_cast<u32>(seed), 0x80000000));
  d.set(4435, seed / 8.0);
  d.set(4436, wide(u"conflict"));
}

void destroyThroughClass(iExternalizable* object, tTally& tally) {
  if (object == nullptr) return;
  i32 status = 0;
  object->getClass(status).deleteInstance(object, status);
  tally.expect(status == 0, "an object goes back through its class");
}

// A clone of `source` equals it and goes back through its class.
template <class X>
void checkClone(const X& source, tTally& tally) {
  i32 status = 0;
  iCloneable* cloned = source.clone(status);
  const X* clone = nVELDRA100::objectCast<X>(cloned);
  tally.expect(status == 0 && clone != nullptr, "clone gives an object of the class");
  if (clone == nullptr) return;
  tally.expect((*clone == source) == 1u, "a clone equals its source");
  cloned->getClass(status).deleteInstance(cloned, status);
  tally.expect(status == 0, "a clone goes back through its class");
}

template <class X>
void checkCopy(const X& source, tTally& tally) {
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
  const X copy(source);
  tally.expect((copy == source) == 1u, "a copy equals its source");
}

template <class X>
void checkAssignment(const X& source, tTally& tally) {
  X assigned;
  assigned.set(usage(99), 1);
  assigned = source;
  tally.expect((assigned == source) == 1u, "an assigned description equals its source");
}

std::vector<u8> bytesOf(const tByteStreamWriter& writer) {
  return std::vector<u8>(writer.data(), writer.data() + writer.size());
}

// The descriptions of one round of one thread.
struct tThreadDescriptions {
  nVELDRA100::tGenericStatusDescription generic;
  nVELDRA100::tGenericStatusDescriptionWithF64 withF64;
  tConflictingAttributesStatusDescription conflicting;
  tDeviceGUIDStatusDescription device;
};

void recordAll(tThreadDescriptions& d, i32 seed, tTally& tally) {
  const u32 genericElements = recordEveryForm(d.generic, seed);
  tally.expect(d.generic.isValid() == 1u, "every recording form succeeds");
  tally.expect(d.generic.getUsageAndDataTypeVector().size() == genericElements,
               "every recording form appends its control elements");
  const u32 f64Elements = recordEveryForm(d.withF64, seed);
  tally.expect(d.withF64.isValid() == 1u, "every f64 recording form succeeds");
  tally.expect(d.withF64.getUsageAndDataTypeVector().size() == f64Elements &&
                   d.withF64.getF64Vector().size() == 7u,
               "every f64 recording form appends its control elements and values");
  recordConflicting(d.conflicting, seed);
  tally.expect(d.conflicting.isValid() == 1u && d.conflicting.getAttributeData().size() == 5u,
               "five conflicting attributes, one of each variant type");
  d.device.setGUID(tGUID(static_cast<u32>(seed), 1, 2, 3));
  tally.expect(d.device.getGUID().value[0] == static_cast<u32>(seed), "the device GUID is set");
}

void copyAll(const tThreadDescriptions& d, tTally& tally) {
  checkCopy(d.generic, tally);
  checkCopy(d.withF64, tally);
  checkCopy(d.conflicting, tally);
  checkCopy(d.device, tally);
  checkAssignment(d.generic, tally);
  checkAssignment(d.withF64, tally);
  checkClone(d.generic, tally);
  checkClone(d.withF64, tally);
  checkClone(d.conflicting, tally);
  checkClone(d.device, tally);
}

// Reads the next object of `reader`: it must be an X equal to `original`. Returns it for the
// rewrite.
template <class X>
iExternalizable* readBack(tByteStreamReader& reader, const X& original, tTally& tally) {
  i32 status = 0;
  iExternalizable* object = reader.readObject(status);
  const X* read = nVELDRA100::objectCast<X>(object);
  tally.expect(status == 0 && read != nullptr, "readObject gives an object of the class written");
  tally.expect(read != nullptr && (*read == original) == 1u, "the object read equals the original");
  return object;
}

// Writes all four as objects into one stream, reads them back, writes what was read again
// (the same bytes) and destroys it through the classes.
void streamAll(const tThreadDescriptions& d, tTally& tally) {
  tByteStreamWriter writer;
  i32 status = 0;
  writer.writeObject(d.generic, status);
  writer.writeObject(d.withF64, status);
  writer.writeObject(d.conflicting, status);
  writer.writeObject(d.device, status);
  tally.expect(status == 0, "writeObject of all four");
  const std::vector<u8> bytes = bytesOf(writer);

  tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  iExternalizable* read[] = {readBack(reader, d.generic, tally), readBack(reader, d.withF64, tally),
                             readBack(reader, d.conflicting, tally),
                             readBack(reader, d.device, tally)};
  tally.expect(reader.remaining() == 0u, "the four objects fill the stream");

  tByteStreamWriter rewriter;
  for (const iExternalizable* object : read) {
    if (object != nullptr) rewriter.writeObject(*object, status);
  }
  tally.expect(status == 0 && bytesOf(rewriter) == bytes, "what was read writes the same bytes");
  for (iExternalizable* object : read) destroyThroughClass(object, tally);
}

// --- The utilities ---------------------------------------------------------------------------

std::u16string widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void checkIntegerText(i32 seed, tTally& tally) {
  char buffer[80];
  const u32 value = static_cast<u32>(seed) * 2654435761u;
  const std::string decimal = std::to_string(value);
  char* end = nVELDRA100::itoa(buffer, value, 10);
  tally.expect(decimal == buffer && end == buffer + decimal.size(), "itoa in base 10");

  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(value));
  nVELDRA100::xitoa(buffer, value, 16);
  tally.expect(std::strcmp(buffer, hex) == 0, "xitoa in base 16");

  const i64 negative(-static_cast<std::int64_t>(value) * 1000);
  nVELDRA100::itoa(buffer, negative, 10);
  tally.expect(std::to_string(-static_cast<std::int64_t>(value) * 1000) == buffer,
               "itoa of a negative i64");

  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(value));
  nVELDRA100::paditoa(buffer, value, 8, 16);
  tally.expect(std::strcmp(buffer, hex) == 0, "paditoa to eight digits");

  nVELDRA100::xstrrncpy(buffer, decimal.c_str(), 3);
  const std::string lastThree = decimal.substr(decimal.size() > 3 ? decimal.size() - 3 : 0);
  tally.expect(lastThree == buffer, "xstrrncpy keeps the last three");
}

void checkTokens(i32 seed, tTally& tally) {
  std::string text = "set \"a b\" " + std::to_string(seed);
  tally.expect(nVELDRA100::getTokenCount(text.c_str()) == 3u, "three tokens");
  char* tokens[3] = {};
  nVELDRA100::tokenizeString(3, &text[0], tokens);
  tally.expect(tokens[0] != nullptr && std::strcmp(tokens[0], "set") == 0 && tokens[1] != nullptr &&
                   std::strcmp(tokens[1], "a b") == 0 && tokens[2] != nullptr &&
                   std::to_string(seed) == tokens[2],
               "tokenizeString splits in place");
}

void checkWideText(i32 seed, tTally& tally) {
  nHALVEK100::tStatus2 status;
  tally.expect(
      plain(nVELDRA100::convertToWideString(-seed, status)) == widened(std::to_string(-seed)),
      "convertToWideString of an i32");
  const u64 wideSeed(static_cast<u32>(seed), 7);
  tally.expect(plain(nVELDRA100::convertToWideString(wideSeed, status)) ==
                   widened(std::to_string(wideSeed.value())),
               "convertToWideString of a u64");
  const f64 real = seed / 3.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.16le", real);
  tally.expect(plain(nVELDRA100::convertToWideString(real, status)) == widened(text),
               "convertToWideString of an f64");
  nVELDRA100::tWideString target;
  nVELDRA100::convertNarrowToWideString(narrow("n\x80"), target, status);
  tally.expect(plain(target) == u"n\u0080", "convertNarrowToWideString");
  tally.expect(status.getCode() == 0, "the conversions report nothing");
}

void checkGuidForms(i32 seed, tTally& tally) {
  nHALVEK100::tStatus2 status;
  const tSSGUID words = {{static_cast<u32>(seed), 0x66774455, 0xBBAA9988, 0xFFEEDDCC}};
  _GUID guid = {};
  tSSGUID back = {};
  nVELDRA100::convertSSGUIDToGUID(words, guid, status);
  nVELDRA100::convertGUIDToSSGUID(guid, back, status);
  tally.expect(status.getCode() == 0 && guid.Data1 == words.word[0] && guid.Data2 == 0x4455 &&
                   std::memcmp(&back, &words, sizeof words) == 0,
               "GUID forms convert both ways");
}

// A misfit version range is traced under the thread's own component name.
void checkVersionMisfit(const std::string& name, tTally& tally) {
  i32 status = 0;
  nVELDRA100::compareVersion(tSSVersion(0x01000000), tSSVersion(0x00F00000), status, name.c_str());
  tally.expect(status == -50253, "a range below the oldest compatible version is too old");
}

// --- The shared device tree --------------------------------------------------------------------

constexpr u32 kOtherKind = 0x6F746872;  // "othr", a kind the lookup passes over
constexpr u32 kDevices = 48;

tSSGUID deviceGuid(u32 index) { return {{index, 0xD0D0D0D0, 0x12345678, 0x9ABCDEF0}}; }
tSSGUID userGuid(u32 index) { return {{index, 0x05E505E5, 0x12345678, 0x9ABCDEF0}}; }

u32 kindOf(u32 index) {
  const u32 kinds[] = {nVELDRA100::kDeviceKindDaq, nVELDRA100::kDeviceKindUser, kOtherKind};
  return kinds[index % 3];
}

// Fills the tree: device i of kind daq, user or other in turn, with a device GUID and a user
// GUID of its own; then one daq device for each thread, whose user GUID the thread rewrites.
std::vector<iDevice*> fillDeviceTree(u32 threads) {
  qelTestResetDevices();
  std::vector<iDevice*> devices;
  for (u32 index = 0; index < kDevices + threads; ++index) {
    iDevice* device = qelTestAddDevice(index < kDevices ? kindOf(index) : kindOf(0));
    qelTestSetDeviceGuid(device, nVELDRA100::kGuidSelectorDevice, deviceGuid(index));
    qelTestSetDeviceGuid(device, nVELDRA100::kGuidSelectorUser, userGuid(index));
    devices.push_back(device);
  }
  return devices;
}

// Looks up three of the shared devices by their GUIDs and reads one's user GUID, while the
// other threads do the same and rewrite their own devices' user GUIDs.
void checkDeviceLookups(const std::vector<iDevice*>& devices, u32 first, tTally& tally) {
  constexpr i32 kNoDeviceWithGuid = 50002;
  for (u32 step = 0; step < 3; ++step) {
    const u32 index = (first + step) % kDevices;
    const bool examined = kindOf(index) != kOtherKind;
    nHALVEK100::tStatus2 status;
    iDevice* found = nullptr;
    nVELDRA100::getQelDeviceFromGuid(deviceGuid(index), nVELDRA100::kGuidSelectorDevice, found,
                                     status);
    tally.expect(found == (examined ? devices[index] : nullptr) &&
                     status.getCode() == (examined ? 0 : kNoDeviceWithGuid),
                 "the lookup finds the device of the GUID, and only of a kind it examines");
    const tSSGUID user = userGuid(index);
    nVELDRA100::getQelDeviceFromGuid(tGUID(user.word[0], user.word[1], user.word[2], user.word[3]),
                                     nVELDRA100::kGuidSelectorUser, found, status);
    tally.expect(found == (examined ? devices[index] : nullptr),
                 "the lookup by the broker's GUID form finds the same device");
    tSSGUID read = {};
    nHALVEK100::tStatus2 readStatus;
    nVELDRA100::getGuidFromQelDevice(devices[index], nVELDRA100::kGuidSelectorUser, read,
                                     readStatus);
    tally.expect(readStatus.getCode() == 0 && std::memcmp(&read, &user, sizeof user) == 0,
                 "getGuidFromQelDevice reads the device's user GUID");
  }
}

// Gives the thread's own device a new user GUID from `seed`, then finds the device by it.
void checkOwnDevice(iDevice* own, i32 seed, tTally& tally) {
  const tSSGUID guid = {{static_cast<u32>(seed), 0x0DDBA11, 0x12345678, 0x9ABCDEF0}};
  nHALVEK100::tStatus2 status;
  nVELDRA100::setGuidForDevice(own, nVELDRA100::kGuidSelectorUser, guid, 0, status);
  iDevice* found = nullptr;
  nVELDRA100::getQelDeviceFromGuid(guid, nVELDRA100::kGuidSelectorUser, found, status);
  tally.expect(status.getCode() == 0 && found == own, "a device is found by the GUID just set");
}

// --- Modules that come and go -------------------------------------------------------------

// A module with one class of its own, loaded and unloaded again and again by one thread.
struct tVisitingModule {
  const char* fileName;
  const char* className;
  u32 identity;
  u32 visits;
};

nKAPLO100::tObject* makeNothing(i32&) { return nullptr; }
void destroyNothing(nKAPLO100::tObject*, i32&) {}

// One load and unload of `module`, as its entry routine would do it: the event log hears each
// phase, the class is found while registered and unknown once withdrawn.
void visitOnce(tVisitingModule& module, tTally& tally) {
  pkgModulePackageEventLog(0, module.fileName, "", "ssMain", nullptr);
  auto registration = std::make_unique<nKAPLO100::tClassImplementation>(
      module.className, &makeNothing, &destroyNothing, &module.identity);
  i32 status = 0;
  const tClass found = tClass::forName(module.className, status);
  tally.expect(status == 0 && found.getRegistration() == registration.get(),
               "a registered class is found whole");
  registration.reset();
  pkgModulePackageEventLog(1, module.fileName, "", "ssMain", nullptr);
  const tClass gone = tClass::forName(module.className, status);
  tally.expect(status == nKAPLO100::kStatusUnknownClass && gone.getRegistration() == nullptr,
               "a withdrawn class is unknown");
  ++module.visits;
}

// One lookup of each visiting module's class by name, from a thread that is neither module's,
// while the modules come and go: the class is found whole (its own registration, the
// registry's library) or is unknown, never anything between.
void lookUpVisitors(const tVisitingModule* modules, u32 count, tTally& tally) {
  for (u32 index = 0; index < count; ++index) {
    i32 status = 0;
    const tClass found = tClass::forName(modules[index].className, status);
    const bool whole = status == 0 && found.getRegistration() != nullptr &&
                       found.getLibrary() == &tLibrary::registryLibrary();
    const bool unknown = status == nKAPLO100::kStatusUnknownClass &&
                         found.getRegistration() == nullptr && found.getLibrary() == nullptr;
    tally.expect(whole || unknown, "a class coming and going is found whole or not at all");
  }
}

// --- The fixture ---------------------------------------------------------------------------------

// Every test must give back every allocation and every library reference, and leaves the trace
// capture and the device tree as it found them.
class ConcurrencyStressTest : public tLeakCheckedTest {
 protected:
  void SetUp() override {
    tLeakCheckedTest::SetUp();
    referencesAtStart_ = tLibrary::registryLibrary().getReferenceCount();
  }
  void TearDown() override {
    EXPECT_EQ(tLibrary::registryLibrary().getReferenceCount(), referencesAtStart_)
        << "library references lost or left";
    halvekTestCaptureTrace(false);
    qelTestResetDevices();
    tLeakCheckedTest::TearDown();
  }

  static void report(const char* what, u32 threads, u32 rounds, std::uint64_t checks) {
    std::printf("[ stress ] %s: %u threads, %u rounds, %llu operations checked\n", what, threads,
                rounds, static_cast<unsigned long long>(checks));
  }

 private:
  u32 referencesAtStart_ = 0;
};

// The trace line a misfit range gives under `name`, as one thread alone traces it.
std::string misfitLine(const std::string& name) {
  halvekTestCaptureTrace(true);
  tTally ignored;
  checkVersionMisfit(name, ignored);
  const tHalvekTestCall end = halvekTestCall(halvekTestCallCount() - 1);
  halvekTestCaptureTrace(false);
  return end.kind == kHalvekTestEndl ? end.text : "";
}

std::string threadName(u32 index) { return "stress thread " + std::to_string(index); }

TEST_F(ConcurrencyStressTest, ThreadsOnObjectsOfTheirOwnWhileModulesComeAndGo) {
  const u32 threads = threadCount();
  const std::vector<iDevice*> devices = fillDeviceTree(threads);
  std::vector<std::string> lines;
  for (u32 index = 0; index < threads; ++index) lines.push_back(misfitLine(threadName(index)));
  tVisitingModule modules[] = {{"visitingA.dll", "zudirodTest::tVisitingA", 0, 0},
                               {"visitingB.dll", "zudirodTest::tVisitingB", 0, 0}};
  constexpr u32 kModules = 2;
  qelTestResetEventLog();

  halvekTestCaptureTrace(true);
  std::vector<tTally> tallies(threads + kModules + 1);
  std::atomic<u32> working{threads};
  runTogether(threads + kModules + 1, [&](u32 index) {
    tTally& tally = tallies[index];
    if (index == threads + kModules) {
      tally.where = "looking the visiting classes up";
      // Like the visiting modules, it yields between rounds: lookups take no lock, so without it
      // the thread would keep its core from the workers wherever threads outnumber cores.
      while (working.load() != 0) {
        lookUpVisitors(modules, kModules, tally);
        std::this_thread::yield();
      }
      return;
    }
    if (index >= threads) {
      tVisitingModule& module = modules[index - threads];
      tally.where = module.fileName;
      // At least one visit, however soon the workers are done.
      do {
        visitOnce(module, tally);
        std::this_thread::yield();
      } while (working.load() != 0);
      return;
    }
    for (u32 round = 0; round < kRounds; ++round) {
      tally.where = threadName(index) + ", round " + std::to_string(round);
      const i32 seed = seedOf(index, round);
      tThreadDescriptions d;
      recordAll(d, seed, tally);
      copyAll(d, tally);
      streamAll(d, tally);
      checkIntegerText(seed, tally);
      checkTokens(seed, tally);
      checkWideText(seed, tally);
      checkGuidForms(seed, tally);
      checkVersionMisfit(threadName(index), tally);
      checkDeviceLookups(devices, index + round, tally);
      checkOwnDevice(devices[kDevices + index], seed, tally);
    }
    working.fetch_sub(1);
  });
  expectClean(tallies);

  // Every thread's misfit is seven calls of the check sequence and the trace; every line kept
  // is whole, one thread's own.
  constexpr u32 kCallsPerMisfit = 7;
  EXPECT_EQ(halvekTestCallCount(), kCallsPerMisfit * threads * kRounds);
  for (u32 index = 0; index < std::min(halvekTestCallCount(), kHalvekTestMaxCalls); ++index) {
    const tHalvekTestCall call = halvekTestCall(index);
    if (call.kind != kHalvekTestEndl) continue;
    EXPECT_NE(std::find(lines.begin(), lines.end(), call.text), lines.end())
        << "a trace line mixes threads: " << call.text;
  }
  // Each visit logged two phases; every call kept is whole, one module's own.
  const u32 visits = modules[0].visits + modules[1].visits;
  EXPECT_GT(modules[0].visits, 0u);
  EXPECT_GT(modules[1].visits, 0u);
  EXPECT_EQ(qelTestEventLogCallCount(), 2 * visits);
  for (u32 index = 0; index < std::min(qelTestEventLogCallCount(), kQelTestMaxEventLogCalls);
       ++index) {
    const tQelTestEventLogCall call = qelTestEventLogCall(index);
    const std::string fileName = call.moduleFileName;
    EXPECT_TRUE(fileName == modules[0].fileName || fileName == modules[1].fileName) << fileName;
    EXPECT_STREQ(call.entryName, "ssMain");
  }
  qelTestResetEventLog();

  std::uint64_t visitingChecks = 0;
  for (u32 module = 0; module <= kModules; ++module)
    visitingChecks += tallies[threads + module].checks;
  report("own objects", threads, kRounds, checksOf(tallies) - visitingChecks);
  std::printf(
      "[ stress ] beside them: %u loads and unloads of two modules and lookups of their classes, "
      "%llu operations checked\n",
      visits, static_cast<unsigned long long>(visitingChecks));
}

// writeObject, copy construction, == and clone only read their source, so threads may share
// one description that none of them changes. The first getClass of a description made outside the
// broker stores its class into the object's class record; the threads meet there on every
// round, since each round's descriptions are new.
TEST_F(ConcurrencyStressTest, ThreadsSharingOneUnchangingDescription) {
  const u32 threads = threadCount();
  std::vector<tTally> tallies(threads);
  for (u32 round = 0; round < kRounds; ++round) {
    tThreadDescriptions shared;
    tTally setup;
    recordAll(shared, seedOf(threads, round), setup);
    ASSERT_EQ(setup.failures, 0u) << setup.firstFailure;
    // The bytes every thread must write, taken from copies, so that the shared objects' class
    // records stay empty until the threads meet.
    const auto expected = [](const auto& original) {
      const std::remove_reference_t<decltype(original)> copy(original);
      tByteStreamWriter writer;
      i32 status = 0;
      writer.writeObject(copy, status);
      return bytesOf(writer);
    };
    const std::vector<u8> genericBytes = expected(shared.generic);
    const std::vector<u8> f64Bytes = expected(shared.withF64);
    const std::vector<u8> conflictingBytes = expected(shared.conflicting);
    const std::vector<u8> deviceBytes = expected(shared.device);

    runTogether(threads, [&](u32 index) {
      tTally& tally = tallies[index];
      tally.where = threadName(index) + ", round " + std::to_string(round);
      const auto writesExpectedBytes = [&](const iExternalizable& object,
                                           const std::vector<u8>& bytes) {
        tByteStreamWriter writer;
        i32 status = 0;
        writer.writeObject(object, status);
        tally.expect(status == 0 && bytesOf(writer) == bytes, "the shared object writes its bytes");
      };
      writesExpectedBytes(shared.generic, genericBytes);
      writesExpectedBytes(shared.withF64, f64Bytes);
      writesExpectedBytes(shared.conflicting, conflictingBytes);
      writesExpectedBytes(shared.device, deviceBytes);
      checkCopy(shared.generic, tally);
      checkCopy(shared.withF64, tally);
      checkCopy(shared.conflicting, tally);
      checkCopy(shared.device, tally);
      checkClone(shared.generic, tally);
      checkClone(shared.withF64, tally);
      checkClone(shared.conflicting, tally);
      checkClone(shared.device, tally);
    });
    i32 status = 0;
    EXPECT_EQ(shared.generic.getTObjectClass(status).getRegistration(),
              tClass::forName(nVELDRA100::tGenericStatusDescription::___registeredName, status)
                  .getRegistration())
        << "the first getClass recorded the class";
  }
  expectClean(tallies);
  report("one shared description", threads, kRounds, checksOf(tallies));
}

// A sweep of clone through every allocation on one thread, while the other threads allocate:
// fault injection belongs to the thread that arms it, so every round of the sweep meets exactly
// the allocations and codes its row states, and no other thread meets a failure. The live
// allocations are checked once all threads have stopped (by the fixture).
TEST_F(ConcurrencyStressTest, SweepOnOneThreadWhileOthersAllocate) {
  const u32 threads = threadCount();
  typedef nVELDRA100::tGenericStatusDescriptionWithF64 tDescription;
  struct tClone {
    tDescription source;
    iCloneable* cloned = nullptr;
    ~tClone() { delete cloned; }
  };
  const zudirodTest::tSweepRow cloneRow = zudirodTest::sweepRow<tClone>(
      "clone of a description holding every form", 16,
      zudirodTest::gives({{1, kQelStatusOutOfMemory}, {2, nVELDRA100::kStatusContainerFailure}}),
      [](tClone& s) { recordEveryForm(s.source, 5); },
      [](tClone& s) {
        i32 status = 0;
        s.cloned = s.source.clone(status);
        const auto* clone = nVELDRA100::objectCast<tDescription>(s.cloned);
        return clone == nullptr ? status : clone->getStatus().getCode();
      },
      [](tClone& s, const zudirodTest::tRun& run) {
        if (!run.reached) {
          const auto* clone = nVELDRA100::objectCast<tDescription>(s.cloned);
          EXPECT_TRUE(clone != nullptr && (*clone == s.source) == 1u);
        }
      });
  u32 allocations = 0;

  std::vector<tTally> tallies(threads);
  std::atomic<bool> sweeping{true};
  runTogether(threads, [&](u32 index) {
    tTally& tally = tallies[index];
    tally.where = threadName(index);
    if (index == 0) {
      for (u32 round = 0; round < kRounds; ++round) {
        allocations = zudirodTest::sweep(cloneRow, zudirodTest::tLeakCheck::kByCaller);
        tally.checks += 2 * (allocations + 1);  // the runs of the sweep, each checked
      }
      sweeping.store(false);
      return;
    }
    for (u32 round = 0; sweeping.load(); ++round) {
      tThreadDescriptions d;
      recordAll(d, seedOf(index, round), tally);
      copyAll(d, tally);
    }
  });
  expectClean(tallies);
  std::printf(
      "[ stress ] a sweep of clone through its %u allocations, %u times, beside %u "
      "allocating threads: %llu operations checked\n",
      allocations, kRounds, threads - 1, static_cast<unsigned long long>(checksOf(tallies)));
}

}  // namespace
}  // namespace zudirodTest
