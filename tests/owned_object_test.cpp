// The owner of what the broker hands out (tOwned.h): the object goes back to its own class when
// the owner goes, whatever the caller's status holds by then, for objects from readObject, clone
// and newInstance; a read that fails in the middle of a status chain leaves nothing behind; moves
// hand the object on and give back what they replace; the typed form gives an object of another
// class back at once. The platform layer's live-allocation count checks every case (and the
// sanitizer build's LeakSanitizer the whole program).
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/status_codes.h"
#include "objects/codegen/veldra/ssMain.h"
#include "qel/testing.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/rogueClass.h"
#include "tests/support/streamBytes.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tOwned.h"
#include "zudirod/tRecordedEntries.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::tDeviceGUIDStatusDescription;
using nVELDRA100::tOwned;
using nVELDRA100::tOwnedObject;

class OwnedObjectTest : public tLeakCheckedTest {};

// What the owner offers on an lvalue and refuses on a temporary, whose object would be gone
// before the result is used (`for (auto e : tRecordedEntries(*tOwned<T>(...)))`).
template <class tOwner, class = void>
struct tDereferences : std::false_type {};
template <class tOwner>
struct tDereferences<tOwner, std::void_t<decltype(*std::declval<tOwner>())>> : std::true_type {};
template <class tOwner, class = void>
struct tGets : std::false_type {};
template <class tOwner>
struct tGets<tOwner, std::void_t<decltype(std::declval<tOwner>().get())>> : std::true_type {};

typedef tOwned<tGenericStatusDescription> tOwnedGeneric;
static_assert(tDereferences<tOwnedGeneric&>::value, "a named owner hands out its object");
static_assert(tGets<const tOwnedGeneric&>::value, "a named owner hands out its object");
static_assert(!tDereferences<tOwnedGeneric>::value,
              "a temporary owner hands out nothing that outlives it");
static_assert(!tGets<tOwnedGeneric>::value, "a temporary owner hands out nothing that outlives it");
static_assert(std::is_constructible<nVELDRA100::tRecordedEntries, tGenericStatusDescription&>());

// A stream of two whole descriptions, generic then device-GUID.
std::vector<u8> twoObjects(const tGenericStatusDescription& first) {
  std::vector<u8> bytes = objectBytesOf(first);
  const std::vector<u8> second = objectBytesOf(tDeviceGUIDStatusDescription(kGuidA));
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

TEST_F(OwnedObjectTest, WhatReadObjectCloneAndNewInstanceHandOutGoesBackWithTheOwner) {
  tGenericStatusDescription sent;
  fillRich(sent);
  const std::vector<u8> bytes = objectBytesOf(sent);
  const i32 live = qelTestLiveAllocations();
  {
    nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    i32 status = 0;
    tOwned<tGenericStatusDescription> read(reader.readObject(status));
    tOwned<tGenericStatusDescription> cloned(sent.clone(status));
    tOwnedObject made(tGenericStatusDescription::staticGetClass(status).newInstance(status));
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(read && cloned && made);
    EXPECT_TRUE(*read == sent);
    EXPECT_TRUE(*cloned == sent);
    EXPECT_NE(nVELDRA100::objectCast<tGenericStatusDescription>(made.get()), nullptr);
    EXPECT_GT(qelTestLiveAllocations(), live);
  }
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

// The chain: a read that succeeds, a read that fails (the stream ends inside the second object),
// then a clone and a read that do nothing because the status holds the error. The first object
// still goes back: its owner gives it back with a status of its own.
TEST_F(OwnedObjectTest, AFailingReadInTheMiddleOfAChainLeavesNothingBehind) {
  tGenericStatusDescription sent;
  fillRich(sent);
  std::vector<u8> bytes = twoObjects(sent);
  bytes.resize(bytes.size() - 3);
  const i32 live = qelTestLiveAllocations();
  {
    nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    i32 status = 0;
    tOwned<tGenericStatusDescription> first(reader.readObject(status));
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(first);
    tOwned<tDeviceGUIDStatusDescription> second(reader.readObject(status));
    EXPECT_EQ(status, nKAPLO100::kStatusStreamTruncated);
    EXPECT_FALSE(second);
    tOwned<tGenericStatusDescription> copy(first->clone(status));
    tOwnedObject third(reader.readObject(status));
    EXPECT_FALSE(copy || third);
    EXPECT_EQ(status, nKAPLO100::kStatusStreamTruncated);
    EXPECT_GT(qelTestLiveAllocations(), live);
  }
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

// Objects of the rogue class count their destruction, so each step shows what went back.
TEST_F(OwnedObjectTest, MovesHandTheObjectOnAndGiveBackWhatTheyReplace) {
  tRogueRegistration<tGenericStatusDescription> rogue;
  i32 status = 0;
  const nKAPLO100::tClass rogueClass = tGenericStatusDescription::staticGetClass(status);
  {
    tOwnedObject a(rogueClass.newInstance(status));
    nKAPLO100::tObject* const object = a.get();
    tOwnedObject b(std::move(a));
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
    EXPECT_EQ(b.get(), object);
    tOwnedObject c(rogueClass.newInstance(status));
    c = std::move(b);
    EXPECT_EQ(tRogue::destroyed(), 1u) << "c's own object went back";
    EXPECT_EQ(c.get(), object);
    tOwnedObject& alias = c;
    c = std::move(alias);
    EXPECT_EQ(c.get(), object) << "a move onto itself keeps the object";
    EXPECT_EQ(tRogue::destroyed(), 1u);

    nKAPLO100::tObject* released = c.release();
    EXPECT_FALSE(c);
    EXPECT_EQ(tRogue::destroyed(), 1u) << "a released object is the caller's";
    c.reset(released);
    c.reset(rogueClass.newInstance(status));
    EXPECT_EQ(tRogue::destroyed(), 2u);
    c.reset();
    EXPECT_EQ(tRogue::destroyed(), 3u);
    EXPECT_FALSE(c);

    tOwnedObject last(rogueClass.newInstance(status));
    status = -1;  // the owner gives back whatever the caller's status holds
  }
  EXPECT_EQ(tRogue::made(), 4u);
  EXPECT_EQ(tRogue::destroyed(), 4u);
}

TEST_F(OwnedObjectTest, TheTypedOwnerGivesAnObjectOfAnotherClassBackAtOnce) {
  {
    tRogueRegistration<tGenericStatusDescription> rogue;
    i32 status = 0;
    const nKAPLO100::tClass rogueClass = tGenericStatusDescription::staticGetClass(status);
    tOwned<tGenericStatusDescription> typed(rogueClass.newInstance(status));
    EXPECT_FALSE(typed);
    EXPECT_EQ(tRogue::destroyed(), 1u);
    tOwnedObject any(rogueClass.newInstance(status));
    tOwned<tGenericStatusDescription> fromAny(std::move(any));
    EXPECT_FALSE(fromAny || any);  // NOLINT(bugprone-use-after-move): moved-from is empty
    typed.reset(rogueClass.newInstance(status));
    EXPECT_FALSE(typed);
    EXPECT_EQ(tRogue::made(), 3u);
    EXPECT_EQ(tRogue::destroyed(), 3u);
  }
  // The component's own classes: a generic description is no device-GUID description, an f64
  // description is a generic one.
  tGenericStatusDescriptionWithF64 f64Description;
  fillRich(f64Description);
  const i32 live = qelTestLiveAllocations();
  const std::vector<u8> bytes = twoObjects(f64Description);
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  tOwned<tDeviceGUIDStatusDescription> wrong(reader.readObject(status));
  EXPECT_FALSE(wrong);
  tOwnedObject any(reader.readObject(status));
  tOwned<tDeviceGUIDStatusDescription> right(std::move(any));
  ASSERT_TRUE(right);
  EXPECT_TRUE(*right == tDeviceGUIDStatusDescription(kGuidA));
  tOwned<tGenericStatusDescription> base(f64Description.clone(status));
  ASSERT_TRUE(base);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(*nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(base.get()) ==
              f64Description);
  right.reset();
  base.reset();
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

// An owner that outlives its module's teardown cannot give its object back; giveBack says so and
// keeps the object, which goes back once the class is registered again.
TEST_F(OwnedObjectTest, AGiveBackAfterTheModulesTeardownSaysSoAndKeepsTheObject) {
  tGenericStatusDescription sent;
  fillRich(sent);
  const std::vector<u8> bytes = objectBytesOf(sent);
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  tOwned<tGenericStatusDescription> late(reader.readObject(status));
  ASSERT_TRUE(late);
  ASSERT_EQ(ssMain(1), 0);
  EXPECT_EQ(late.giveBack(), nKAPLO100::kStatusNoRegistration);
  EXPECT_TRUE(late);
  ASSERT_EQ(ssMain(0), 0);
  EXPECT_EQ(late.giveBack(), 0);
  EXPECT_FALSE(late);
}

}  // namespace
