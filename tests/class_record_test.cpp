// The class an object records is always its own: assignments across classes (through a shared
// base, or through the tObject part every class shares) keep the target's record, and getClass
// never hands out, nor writeObject writes, a record that names another class. A class of another
// module built without run-time type information takes part beside the component's classes.
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/class.h"
#include "kaplo/object.h"
#include "tests/support/componentClasses.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/noRttiObject.h"
#include "tests/support/streamBytes.h"
#include "zudirod/iVariantData.h"
#include "zudirod/objectCast.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace zudirodTest {
namespace {

using nKAPLO100::tObject;

using tEveryClass = decltype(std::tuple_cat(std::declval<zudirodTest::tConcreteClasses>(),
                                            std::declval<std::tuple<tNoRttiObject>>()));

// An object the broker made, so that its record names its class from the start.
template <class X>
X* madeByBroker() {
  i32 status = 0;
  tObject* made = X::staticGetClass(status).newInstance(status);
  EXPECT_EQ(status, 0);
  return nVELDRA100::objectCast<X>(made);
}

template <class X>
void destroyThroughClass(X* object) {
  i32 status = 0;
  object->getClass(status).deleteInstance(object, status);
  EXPECT_EQ(status, 0);
}

template <class X>
nKAPLO100::tClassImplementation* recordedRegistration(const X& object) {
  i32 status = 0;
  return object.getTObjectClass(status).getRegistration();
}

// `object` records no class or its own, reports and writes its own class, and comes back from
// its stream as one.
template <class X>
void expectOwnClassEverywhere(const X& object) {
  const nKAPLO100::tClassImplementation* record = recordedRegistration(object);
  EXPECT_TRUE(record == nullptr || record == X::___myClassImplementation)
      << "the object records another class";
  i32 status = 0;
  EXPECT_EQ(object.getClass(status).getRegistration(), X::___myClassImplementation);
  EXPECT_EQ(status, 0);
  nKAPLO100::iExternalizable* read = readWholeObject(objectBytesOf(object));
  EXPECT_NE(nVELDRA100::objectCast<X>(read), nullptr) << "the stream names another class";
  if (read != nullptr) destroyThroughClass(read);
}

class ClassRecordTest : public tLeakCheckedTest {};

// Target class A, source class B, assigned through the tObject part both share.
template <class A, class B>
void expectRootAssignmentKeepsTheTargetsClass() {
  i32 status = 0;
  SCOPED_TRACE(testing::Message() << A::staticGetClass(status).getName(status) << " = "
                                  << B::staticGetClass(status).getName(status));
  A* target = madeByBroker<A>();
  B* source = madeByBroker<B>();
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, nullptr);
  static_cast<tObject&>(*target) = *source;
  expectOwnClassEverywhere(*target);
  destroyThroughClass(source);
  destroyThroughClass(target);
}

template <class A, class... tSources>
void expectRootAssignmentsInto(std::tuple<tSources...>*) {
  (expectRootAssignmentKeepsTheTargetsClass<A, tSources>(), ...);
}

template <class... tTargets>
void expectEveryPair(std::tuple<tTargets...>*) {
  (expectRootAssignmentsInto<tTargets>(static_cast<tEveryClass*>(nullptr)), ...);
}

TEST_F(ClassRecordTest, AssignmentThroughTheRootKeepsTheTargetsClassForEveryPair) {
  expectEveryPair(static_cast<tEveryClass*>(nullptr));
}

TEST_F(ClassRecordTest, CopyOfAnF64DescriptionThroughItsBaseIsABaseDescription) {
  tGenericStatusDescriptionWithF64* withF64 = madeByBroker<tGenericStatusDescriptionWithF64>();
  ASSERT_NE(withF64, nullptr);
  withF64->set(usage(3), 7);
  withF64->set(usage(4), 2.5);
  const tGenericStatusDescription& base = *withF64;

  tGenericStatusDescription copied(base);
  expectOwnClassEverywhere(copied);
  tGenericStatusDescription assigned;
  assigned = base;
  expectOwnClassEverywhere(assigned);
  EXPECT_TRUE(assigned == copied);
  destroyThroughClass(withF64);
}

TEST_F(ClassRecordTest, F64DescriptionAssignedThroughItsBaseKeepsItsClass) {
  tGenericStatusDescription* base = madeByBroker<tGenericStatusDescription>();
  tGenericStatusDescriptionWithF64* withF64 = madeByBroker<tGenericStatusDescriptionWithF64>();
  ASSERT_NE(base, nullptr);
  ASSERT_NE(withF64, nullptr);
  base->set(usage(3), 7);
  static_cast<tGenericStatusDescription&>(*withF64) = *base;
  expectOwnClassEverywhere(*withF64);
  EXPECT_EQ(withF64->getI32Vector().size(), 1u);
  destroyThroughClass(base);
  destroyThroughClass(withF64);
}

// Whatever a client records by hand, the object reports and writes its own class.
TEST_F(ClassRecordTest, ARecordOfAnotherClassIsNeverHandedOut) {
  tGenericStatusDescription description;
  i32 status = 0;
  description.setTObjectClass(tGenericStatusDescriptionWithF64::staticGetClass(status), status);
  i32 negative = -3;
  EXPECT_EQ(description.getClass(negative).getRegistration(),
            tGenericStatusDescription::___myClassImplementation);
  EXPECT_EQ(negative, -3);
  EXPECT_EQ(recordedRegistration(description),
            tGenericStatusDescriptionWithF64::___myClassImplementation)
      << "with a negative status getClass stores nothing";
  EXPECT_EQ(description.getClass(status).getRegistration(),
            tGenericStatusDescription::___myClassImplementation);
  expectOwnClassEverywhere(description);
}

}  // namespace
}  // namespace zudirodTest
