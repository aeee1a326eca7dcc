// Every form of new a client can write for the component's classes, single objects and arrays,
// takes its storage from the platform allocator and gives it back through the matching delete;
// without storage the form yields null and constructs nothing.
#include <gtest/gtest.h>

#include "leakCheckedTest.h"
#include "qel/testing.h"
#include "tConflictingAttributesStatusDescription.h"
#include "tDeviceGUIDStatusDescription.h"
#include "tGenericStatusDescription.h"
#include "tGenericStatusDescriptionWithF64.h"
#include "tVariantAttributeData.h"

namespace zudirodTest {
namespace {

using nVELDRA100::tConflictingAttributesStatusDescription;
using nVELDRA100::tDeviceGUIDStatusDescription;
using nVELDRA100::tGenericStatusDescription;
using nVELDRA100::tGenericStatusDescriptionWithF64;
using nVELDRA100::tVariantAttributeData;
using nVELDRA100::tWideString;

template <class X>
class AllocationFormsTest : public tLeakCheckedTest {};

using tDescriptionClasses =
    ::testing::Types<tGenericStatusDescription, tGenericStatusDescriptionWithF64,
                     tConflictingAttributesStatusDescription, tDeviceGUIDStatusDescription>;
TYPED_TEST_SUITE(AllocationFormsTest, tDescriptionClasses);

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

using tVariantClasses = ::testing::Types<tVariantAttributeData<i32>, tVariantAttributeData<u32>,
                                         tVariantAttributeData<u64>, tVariantAttributeData<f64>,
                                         tVariantAttributeData<tWideString>>;
TYPED_TEST_SUITE(VariantAllocationTest, tVariantClasses);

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
