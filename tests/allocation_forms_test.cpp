// Every form of new a client can write for the component's classes, single objects and arrays,
// takes its storage from the platform allocator and gives it back through the matching delete;
// without storage the form yields null and constructs nothing.
#include <tuple>

#include <gtest/gtest.h>

#include "qel/testing.h"
#include "tests/support/componentClasses.h"
#include "tests/support/leakCheckedTest.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace zudirodTest {
namespace {

using nVELDRA100::tGenericStatusDescription;
using nVELDRA100::tGenericStatusDescriptionWithF64;

// A GoogleTest type list of a tuple's types.
template <class tTuple>
struct tTestTypes;
template <class... X>
struct tTestTypes<std::tuple<X...>> {
  using type = ::testing::Types<X...>;
};

template <class X>
class AllocationFormsTest : public tLeakCheckedTest {};

TYPED_TEST_SUITE(AllocationFormsTest, tTestTypes<tDescriptionClasses>::type);

TYPED_TEST(AllocationFormsTest, ArrayNewAndDeleteUseThePlatformAllocator) {
  const i32 live = qelTestLiveAllocations();
  TypeParam* many = new TypeParam[3];
  ASSERT_NE(many, nullptr);
  EXPECT_GT(qelTestLiveAllocations(), live) << "the array is not on the platform allocator";
  EXPECT_EQ(many[2].isValid(), 1u);
  delete[] many;
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

TYPED_TEST(AllocationFormsTest, SingleNewAndDeleteUseThePlatformAllocator) {
  const i32 live = qelTestLiveAllocations();
  TypeParam* one = new TypeParam;
  ASSERT_NE(one, nullptr);
  EXPECT_GT(qelTestLiveAllocations(), live);
  delete one;
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

TYPED_TEST(AllocationFormsTest, NewWithoutStorageYieldsNull) {
  qelTestFailAllocation(1, false);
  EXPECT_EQ(new TypeParam[2], nullptr);
  qelTestFailAllocation(1, false);
  EXPECT_EQ(new TypeParam, nullptr);
}

template <class X>
class VariantAllocationTest : public tLeakCheckedTest {};

TYPED_TEST_SUITE(VariantAllocationTest, tTestTypes<tVariantClasses>::type);

TYPED_TEST(VariantAllocationTest, NewAndDeleteUseThePlatformAllocator) {
  const i32 live = qelTestLiveAllocations();
  TypeParam* value = new TypeParam;
  ASSERT_NE(value, nullptr);
  EXPECT_GT(qelTestLiveAllocations(), live) << "the value is not on the platform allocator";
  delete value;
  EXPECT_EQ(qelTestLiveAllocations(), live);

  qelTestFailAllocation(1, false);
  EXPECT_EQ(new TypeParam, nullptr);
}

TYPED_TEST(VariantAllocationTest, ArraysPairTheirNewAndDelete) {
  TypeParam* values = new TypeParam[2];
  ASSERT_NE(values, nullptr);
  delete[] values;
}

}  // namespace
}  // namespace zudirodTest
