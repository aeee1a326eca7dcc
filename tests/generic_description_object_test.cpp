// The generic descriptions as broker objects: casts by class identity, class handles, the
// factory and destroy callback of their registrations, clone, and the trip through the byte
// stream as objects (writeObject / readObject).
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/status_codes.h"
#include "qel/testing.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/rogueClass.h"
#include "zudirod/objectCast.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace zudirodTest {
namespace {

using nHALVEK100::iStatus2Description;
using nKAPLO100::iCloneable;
using nKAPLO100::iExternalizable;
using nKAPLO100::tClass;
using nKAPLO100::tObject;
using nVELDRA100::tConflictingAttributesStatusDescription;

// Adds nothing to its base. Objects that clone, newInstance or readObject put on the heap belong
// to the test that receives them, which gives them back through destroy or the destroy callback
// before it ends.
class GenericObjectTest : public tLeakCheckedTest {};

// Releases an object through the class handle of X instead of a delete expression, so X should be
// the class the object was made as, as it is in the calls below.
template <class X>
void destroy(X* object) {
  // Starts at zero because the destroy callback leaves an object alone under a negative status.
  i32 status = 0;
  X::staticGetClass(status).deleteInstance(object, status);
  EXPECT_EQ(status, 0);
}

TEST_F(GenericObjectTest, CastsFollowTheChainToTheStatusLibrary) {
  tGenericStatusDescriptionWithF64 withF64;
  tObject& root = withF64;
  // The upcasts record where each subobject lies. With several bases these addresses may differ,
  // so the cast by identity has to return the adjusted address, not just the start of the object.
  const void* self = &withF64;
  const void* base = static_cast<tGenericStatusDescription*>(&withF64);
  const void* description = static_cast<iStatus2Description*>(&withF64);
  const void* cloneable = static_cast<iCloneable*>(&withF64);
  const void* externalizable = static_cast<iExternalizable*>(&withF64);
  // Each row pairs an identity with the address the cast must give. Null stands for a class
  // outside the chain of tGenericStatusDescriptionWithF64.
  struct {
    const u32* identity;
    const void* expected;
  } const rows[] = {
      {&tGenericStatusDescriptionWithF64::___classID, self},
      {&tGenericStatusDescription::___classID, base},
      {&iStatus2Description::___classID, description},
      {&iCloneable::___classID, cloneable},
      {&iExternalizable::___classID, externalizable},
      {&tObject::___classID, &root},
      {&tConflictingAttributesStatusDescription::___classID, nullptr},
      {&tRogue::___classID, nullptr},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(root.___ZERAZADynamicCast(row.identity), row.expected);
    // The const overload is a separate function, so every row runs through it as well.
    EXPECT_EQ(static_cast<const tObject&>(root).___ZERAZADynamicCast(row.identity), row.expected);
  }
  EXPECT_EQ(self, base) << "the base is the first, non-virtual base";
}

TEST_F(GenericObjectTest, IdentitiesHoldTheirOwnAddress) {
  // A cast receives the address of ___classID, and the value stored there is what
  // classIdentityValue makes of that same address, so the address and the value name the same
  // class.
  EXPECT_EQ(tGenericStatusDescription::___classID,
            nKAPLO100::classIdentityValue(&tGenericStatusDescription::___classID));
  EXPECT_EQ(tGenericStatusDescriptionWithF64::___classID,
            nKAPLO100::classIdentityValue(&tGenericStatusDescriptionWithF64::___classID));
}

TEST_F(GenericObjectTest, GetClassFillsAnEmptyRecordUnlessTheStatusIsNegative) {
  tGenericStatusDescriptionWithF64 description;
  // A negative status on entry gives a handle with no registration and is itself left as it was.
  i32 negative = -1;
  EXPECT_EQ(description.getClass(negative).getRegistration(), nullptr);
  EXPECT_EQ(description.getTObjectClass(negative).getRegistration(), nullptr);
  EXPECT_EQ(negative, -1);

  i32 status = 0;
  const tClass handle = description.getClass(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(handle.getRegistration(), tGenericStatusDescriptionWithF64::___myClassImplementation);
  EXPECT_EQ(handle.getLibrary(), nullptr);
  // Asking through getTObjectClass leads to the same registration as getClass, that of the
  // object's own class.
  EXPECT_EQ(description.getTObjectClass(status).getRegistration(), handle.getRegistration());
  EXPECT_STREQ(handle.getName(status), "nVELDRA100::tGenericStatusDescriptionWithF64");
}

TEST_F(GenericObjectTest, StaticGetClassIgnoresTheStatus) {
  // Unlike getClass on an object, the static form gives a full handle even for -9. The loop passes
  // a copy, because the argument is taken by reference and a change to it must show.
  for (i32 status : {0, 7, -9}) {
    i32 held = status;
    const tClass handle = tGenericStatusDescription::staticGetClass(held);
    EXPECT_EQ(held, status);
    EXPECT_EQ(handle.getRegistration(), tGenericStatusDescription::___myClassImplementation);
    EXPECT_EQ(handle.getLibrary(), nullptr);
  }
}

TEST_F(GenericObjectTest, FactoryWithNegativeStatusAllocatesNothing) {
  // Comparing the request count tells a factory that refuses at once from one that allocates and
  // then releases; the null result alone would not.
  const u32 requests = qelTestAllocationRequests();
  i32 status = -4;
  EXPECT_EQ(tGenericStatusDescription::___myClassImplementation->getFactory()(status), nullptr);
  EXPECT_EQ(status, -4);
  EXPECT_EQ(qelTestAllocationRequests(), requests);
}

TEST_F(GenericObjectTest, FactoryReportsAnAllocatorFailure) {
  i32 status = 0;
  // Arms the failure of the next allocation, so the factory, entered with status 0, has to return
  // null and put the out-of-memory code in the status.
  qelTestFailAllocation(1, false);
  EXPECT_EQ(tGenericStatusDescription::___myClassImplementation->getFactory()(status), nullptr);
  EXPECT_EQ(status, kQelStatusOutOfMemory);
}

TEST_F(GenericObjectTest, DestroyCallbackLeavesNullAndNegativeStatusAlone) {
  const nKAPLO100::tDestroyCallback destroyCallback =
      tGenericStatusDescription::___myClassImplementation->getDestroyCallback();
  // A null object is accepted under either status, and neither value is changed.
  for (i32 status : {0, -3}) {
    i32 held = status;
    destroyCallback(nullptr, held);
    EXPECT_EQ(held, status);
  }
  i32 status = 0;
  tObject* made = tGenericStatusDescription::staticGetClass(status).newInstance(status);
  ASSERT_NE(made, nullptr);
  // Counted after the object exists, so a destroy that does nothing keeps the number and a real
  // one lowers it.
  const i32 live = qelTestLiveAllocations();
  i32 negative = -3;
  destroyCallback(made, negative);
  EXPECT_EQ(qelTestLiveAllocations(), live) << "a negative status destroys nothing";
  // The object survived the call with -3, so this second call is the one that releases it. The
  // count falls by exactly one: an empty description holds no storage besides itself.
  destroyCallback(made, status);
  EXPECT_EQ(qelTestLiveAllocations(), live - 1);
}

TEST_F(GenericObjectTest, CloneIsAnIndependentEqualDescriptionOfTheSameClass) {
  tGenericStatusDescriptionWithF64 source;
  fillRich(source);
  i32 status = 0;
  // The result of clone is cast to the concrete class by identity. A clone of some other class
  // would give null here and stop the test at the assertion.
  auto* clone = nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(source.clone(status));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(*clone == source, 1u);
  // Contents and f64 values are also compared directly, so the check does not rest on operator==
  // alone.
  EXPECT_EQ(contentsOf(*clone), contentsOf(source));
  EXPECT_EQ(f64sOf(*clone), f64sOf(source));
  // One more recording on the clone must make the two unequal, which shows that the source does
  // not change along with it.
  clone->set(usage(99));
  EXPECT_EQ(*clone == source, 0u);
  EXPECT_STREQ(clone->getClass(status).getName(status),
               "nVELDRA100::tGenericStatusDescriptionWithF64");
  destroy(clone);
}

// A clone of an invalid base description carries the error; the f64 class's assignment ignores an
// invalid source, so its clone is empty and valid.
TEST_F(GenericObjectTest, CloneOfAnInvalidDescription) {
  tHolding<tGenericStatusDescription> base(-7);
  tHolding<tGenericStatusDescriptionWithF64> withF64(-7);
  // Both descriptions already hold -7 when these calls run. On the base class an error blocks
  // recording, so there is no content that its clone could carry.
  base.set(usage(1));
  withF64.set(usage(1), 1.5);
  i32 status = 0;
  auto* baseClone = nVELDRA100::objectCast<tGenericStatusDescription>(base.clone(status));
  auto* f64Clone = nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(withF64.clone(status));
  ASSERT_NE(baseClone, nullptr);
  ASSERT_NE(f64Clone, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(baseClone->getStatus().getCode(), -7);
  EXPECT_EQ(contentsOf(*baseClone), tContents{});
  EXPECT_EQ(f64Clone->isValid(), 1u);
  EXPECT_EQ(contentsOf(*f64Clone), tContents{});
  EXPECT_TRUE(f64sOf(*f64Clone).empty());
  destroy(baseClone);
  destroy(f64Clone);
}

TEST_F(GenericObjectTest, CloneWithNegativeStatusMakesNothing) {
  // Made before the counter is read, so that only requests made by the clone attempts can change
  // it.
  tGenericStatusDescription source;
  const u32 requests = qelTestAllocationRequests();
  expectClonesNothingUnderNegativeStatus(source, -12);
  EXPECT_EQ(qelTestAllocationRequests(), requests);
}

// Clones an X while a rogue registration for X is in force and expects null with the wrong-class
// code, whatever non-negative status the call was entered with.
template <class X>
void expectWrongClassRefused(i32 entryStatus) {
  X source;
  // Has to be a named local: it must live until clone has returned, and an unnamed temporary would
  // be gone at the end of its own statement.
  tRogueRegistration<X> rogue;
  i32 status = entryStatus;
  EXPECT_EQ(source.clone(status), nullptr);
  EXPECT_EQ(status, nVELDRA100::kStatusWrongClass);
}

TEST_F(GenericObjectTest, CloneRefusesAnObjectOfAnotherClass) {
  expectWrongClassRefused<tGenericStatusDescription>(0);
  expectWrongClassRefused<tGenericStatusDescriptionWithF64>(0);
  expectWrongClassRefused<tGenericStatusDescription>(5);  // a warning gives way to the error
}

// Writes all the objects to one writer under one status, in list order. Reading them back has to
// follow the same order.
std::vector<u8> writeObjects(const std::vector<const iExternalizable*>& objects) {
  return bytesWrittenBy([&](nKAPLO100::iObjectWriter& writer, i32& status) {
    for (const iExternalizable* object : objects) writer.writeObject(*object, status);
  });
}

TEST_F(GenericObjectTest, RoundTripAsObjectsThroughTheByteStream) {
  tGenericStatusDescription base;
  tGenericStatusDescriptionWithF64 withF64;
  fillRich(base);
  fillRich(withF64);
  const std::vector<u8> bytes = writeObjects({&base, &withF64});

  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  // The objects come back in the order they were written. The status is checked once after both
  // reads, before either pointer is used.
  iExternalizable* first = reader.readObject(status);
  iExternalizable* second = reader.readObject(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  // The cast by identity already returns the address of the requested class, so static_cast only
  // changes the pointer's type.
  auto* readBase = static_cast<tGenericStatusDescription*>(
      first->___ZERAZADynamicCast(&tGenericStatusDescription::___classID));
  auto* readF64 = static_cast<tGenericStatusDescriptionWithF64*>(
      second->___ZERAZADynamicCast(&tGenericStatusDescriptionWithF64::___classID));
  ASSERT_NE(readBase, nullptr);
  ASSERT_NE(readF64, nullptr);
  // The first object was written as the base class and must come back as exactly that, not as the
  // derived class.
  EXPECT_EQ(first->___ZERAZADynamicCast(&tGenericStatusDescriptionWithF64::___classID), nullptr);
  EXPECT_EQ(*readBase == base, 1u);
  EXPECT_EQ(*readF64 == withF64, 1u);
  // Must come before the two destroy calls, since it still reads both objects.
  EXPECT_EQ(writeObjects({first, second}), bytes) << "writing again gives the same bytes";
  destroy(readBase);
  destroy(readF64);
}

TEST_F(GenericObjectTest, ReadObjectOfAnUnknownClassGivesNothing) {
  tGenericStatusDescription description;
  std::vector<u8> bytes = writeObjects({&description});
  // The prefix nVELDRA100:: is 12 characters long, so offset 12 in the name is the t that follows
  // it; flipping 0x20 turns 0x74 into 0x54, a T. The length stays the same, so only the class
  // lookup can fail.
  bytes[5 + 12] ^= 0x20;  // a letter of the class name changes case
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  EXPECT_EQ(reader.readObject(status), nullptr);
  EXPECT_EQ(status, nKAPLO100::kStatusUnknownClass);
}

}  // namespace
}  // namespace zudirodTest
