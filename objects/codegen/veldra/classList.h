// The component's classes, listed once, in the order the module registers them at load; unload
// withdraws them in reverse. The module's registration table is made from this list, and the
// demo and the suites that cover every class take it or are checked against it, so a new class
// is added here and in nothing else that walks every class.
#ifndef ZUDIROD_CLASSLIST_H_
#define ZUDIROD_CLASSLIST_H_

#include "qel/types.h"
#include "zudirod/iVariantData.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace nVELDRA100 {

// A list of classes and their registered names, in the list's order.
template <class... X>
struct tClassList {
  static constexpr u32 kCount = sizeof...(X);
  static constexpr const char* kNames[kCount] = {X::___registeredName...};
};

// The abstract iVariantData first, whose kept default objects follow its registration; then the
// descriptions; then the variant values.
using tComponentClasses =
    tClassList<iVariantData, tConflictingAttributesStatusDescription,
               tGenericStatusDescriptionWithF64, tDeviceGUIDStatusDescription,
               tGenericStatusDescription, tVariantAttributeData<i32>, tVariantAttributeData<u32>,
               tVariantAttributeData<u64>, tVariantAttributeData<f64>,
               tVariantAttributeData<tWideString>>;

}  // namespace nVELDRA100

#endif  // ZUDIROD_CLASSLIST_H_
