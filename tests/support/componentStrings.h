// The component's strings built from standard ones, and a wide string back as a standard one
// (so that gtest can compare and print it).
#ifndef ZUDIROD_TESTS_COMPONENT_STRINGS_H_
#define ZUDIROD_TESTS_COMPONENT_STRINGS_H_

#include <string>

#include "zudirod/tString.h"

namespace zudirodTest {

inline nVELDRA100::tWideString wide(const std::u16string& text) {
  return nVELDRA100::tWideString(text.data(), static_cast<u32>(text.size()));
}

inline nVELDRA100::tNarrowString narrow(const std::string& text) {
  return nVELDRA100::tNarrowString(text.data(), static_cast<u32>(text.size()));
}

inline std::u16string plain(const nVELDRA100::tWideString& text) {
  return std::u16string(text.data(), text.size());
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_COMPONENT_STRINGS_H_
