// The component's classes as the suites that go over all of them take them: the typed suites
// the type lists, the module's tests the registered names. All of it is made from the module's
// own class list, so a class listed there is covered here without another edit.
#ifndef ZUDIROD_TESTS_COMPONENT_CLASSES_H_
#define ZUDIROD_TESTS_COMPONENT_CLASSES_H_

#include <tuple>
#include <type_traits>
#include <utility>

#include "objects/codegen/veldra/classList.h"

namespace zudirodTest {

// The classes of `List` for which Keep<X>::value holds, as a tuple in the list's order.
template <template <class> class Keep, class List>
struct tKept;
template <template <class> class Keep, class... X>
struct tKept<Keep, nVELDRA100::tClassList<X...>> {
  using type = decltype(std::tuple_cat(
      std::declval<std::conditional_t<Keep<X>::value, std::tuple<X>, std::tuple<>>>()...));
};

template <class X>
using tIsVariantClass = std::bool_constant<std::is_base_of<nVELDRA100::iVariantData, X>::value &&
                                           !std::is_abstract<X>::value>;
template <class X>
using tIsDescriptionClass =
    std::bool_constant<!std::is_base_of<nVELDRA100::iVariantData, X>::value>;
template <class X>
using tIsConcreteClass = std::bool_constant<!std::is_abstract<X>::value>;

// The description classes and the variant classes, most derived first where one derives from
// another.
using tDescriptionClasses = tKept<tIsDescriptionClass, nVELDRA100::tComponentClasses>::type;
using tVariantClasses = tKept<tIsVariantClass, nVELDRA100::tComponentClasses>::type;
using tConcreteClasses = tKept<tIsConcreteClass, nVELDRA100::tComponentClasses>::type;

// Every name the module registers, in the order it registers them.
inline const char* const* const kModuleClassNames = nVELDRA100::tComponentClasses::kNames;
constexpr u32 kModuleClassCount = nVELDRA100::tComponentClasses::kCount;

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_COMPONENT_CLASSES_H_
