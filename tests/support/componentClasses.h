// The component's classes, listed once for every suite that goes over all of them: the typed
// suites take the type lists, the module's tests the registered names. A new class goes into
// the lists here and nowhere else in the suites that cover every class.
#ifndef ZUDIROD_TESTS_COMPONENT_CLASSES_H_
#define ZUDIROD_TESTS_COMPONENT_CLASSES_H_

#include <cstddef>
#include <iterator>
#include <tuple>
#include <utility>

#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace zudirodTest {

// The description classes and the variant classes, most derived first where one derives from
// another.
using tDescriptionClasses =
    std::tuple<nVELDRA100::tGenericStatusDescriptionWithF64, nVELDRA100::tGenericStatusDescription,
               nVELDRA100::tConflictingAttributesStatusDescription,
               nVELDRA100::tDeviceGUIDStatusDescription>;
using tVariantClasses =
    std::tuple<nVELDRA100::tVariantAttributeData<i32>, nVELDRA100::tVariantAttributeData<u32>,
               nVELDRA100::tVariantAttributeData<u64>, nVELDRA100::tVariantAttributeData<f64>,
               nVELDRA100::tVariantAttributeData<nVELDRA100::tWideString>>;
using tConcreteClasses =
    decltype(std::tuple_cat(std::declval<tDescriptionClasses>(), std::declval<tVariantClasses>()));

// Every name the module registers, in the order it registers them: the abstract iVariantData,
// the descriptions, then the variant values.
inline const char* const kModuleClassNames[] = {
    "nVELDRA100::iVariantData",
    "nVELDRA100::tConflictingAttributesStatusDescription",
    "nVELDRA100::tGenericStatusDescriptionWithF64",
    "nVELDRA100::tDeviceGUIDStatusDescription",
    "nVELDRA100::tGenericStatusDescription",
    "nVELDRA100::tVariantAttributeData<i32>",
    "nVELDRA100::tVariantAttributeData<u32>",
    "nVELDRA100::tVariantAttributeData<u64>",
    "nVELDRA100::tVariantAttributeData<f64>",
    "nVELDRA100::tVariantAttributeData<_STL::wstring>",
};
constexpr u32 kModuleClassCount = static_cast<u32>(std::size(kModuleClassNames));
static_assert(kModuleClassCount == 1 + std::tuple_size<tConcreteClasses>::value,
              "every concrete class and iVariantData are registered");

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_COMPONENT_CLASSES_H_
