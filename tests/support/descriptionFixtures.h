// Helpers for the generic-description tests: the content of a description as plain standard
// values (so that gtest can compare and print it), builders for the component's containers,
// containers whose allocation failed, and a description whose status can be set directly.
#ifndef ZUDIROD_TESTS_DESCRIPTION_FIXTURES_H_
#define ZUDIROD_TESTS_DESCRIPTION_FIXTURES_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/guid.h"
#include "qel/testing.h"
#include "tests/support/componentStrings.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/streamBytes.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace zudirodTest {

using nVELDRA100::tGenericStatusDescription;
using nVELDRA100::tGenericStatusDescriptionWithF64;

typedef std::tuple<i32, i32, u32> tControl;  // usage, data type, count

// Everything a generic description holds, in plain values.
struct tContents {
  std::vector<tControl> control = {};
  std::vector<i32> i32s = {};
  std::vector<u32> u32s = {};
  std::vector<std::uint64_t> u64s = {};
  std::vector<std::array<u32, 4>> guids = {};
  std::vector<std::u16string> strings = {};

  bool operator==(const tContents& other) const {
    return control == other.control && i32s == other.i32s && u32s == other.u32s &&
           u64s == other.u64s && guids == other.guids && strings == other.strings;
  }
};

inline void PrintTo(const tContents& c, std::ostream* out) {
  *out << "{control " << ::testing::PrintToString(c.control) << ", i32 "
       << ::testing::PrintToString(c.i32s) << ", u32 " << ::testing::PrintToString(c.u32s)
       << ", u64 " << ::testing::PrintToString(c.u64s) << ", guids "
       << ::testing::PrintToString(c.guids) << ", strings " << ::testing::PrintToString(c.strings)
       << "}";
}

inline tContents contentsOf(const tGenericStatusDescription& d) {
  tContents c;
  for (const auto& e : d.getUsageAndDataTypeVector()) {
    c.control.emplace_back(e.usage, e.dataType, e.count);
  }
  for (i32 v : d.getI32Vector()) c.i32s.push_back(v);
  for (u32 v : d.getU32Vector()) c.u32s.push_back(v);
  for (u64 v : d.getU64Vector()) c.u64s.push_back(v.value());
  for (const auto& g : d.getGUIDVector())
    c.guids.push_back({g.value[0], g.value[1], g.value[2], g.value[3]});
  for (const auto& s : d.getWideStringVector()) c.strings.push_back(plain(s));
  return c;
}

inline std::vector<f64> f64sOf(const tGenericStatusDescriptionWithF64& d) {
  return std::vector<f64>(d.getF64Vector().begin(), d.getF64Vector().end());
}

inline nVELDRA100::tUsageType usage(i32 code) { return static_cast<nVELDRA100::tUsageType>(code); }

template <class T>
nVELDRA100::tVector<T> vectorOf(std::initializer_list<T> values) {
  nVELDRA100::tVector<T> v;
  for (const T& value : values) v.push_back(value);
  return v;
}

inline nVELDRA100::tWideStringVector wideVector(std::initializer_list<std::u16string> texts) {
  nVELDRA100::tWideStringVector v;
  for (const auto& text : texts) v.push_back(wide(text));
  return v;
}

inline nVELDRA100::tNarrowStringVector narrowVector(std::initializer_list<std::string> texts) {
  nVELDRA100::tNarrowStringVector v;
  for (const auto& text : texts) v.push_back(narrow(text));
  return v;
}

// A container whose first allocation failed: empty, with its failure flag set. It asks for room
// for more than a wide string keeps inside itself, so that a string asks for storage too.
template <class tContainer>
tContainer failedContainer() {
  tContainer container;
  qelTestFailAllocation(1, false);
  container.reserve(16);
  qelTestStopFailingAllocations();
  EXPECT_TRUE(container.failed());
  return container;
}

// A description whose status record a test can set directly.
template <class tDescription>
class tHolding : public tDescription {
 public:
  tHolding() = default;
  explicit tHolding(i32 code) { hold(code); }
  void hold(i32 code) { this->status_.setCode(code, "test", "descriptionFixtures", 1); }
};

const nKAPLO100::tGUID kGuidA(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF);
const nKAPLO100::tGUID kGuidB(0xFFFFFFFF, 0x00000001, 0x80000000, 0x7FFFFFFF);

// Records one value of every kind, and the composite forms.
inline void fillRich(tGenericStatusDescription& d) {
  d.set(usage(1));
  d.set(usage(2), -5);
  d.set(usage(3), vectorOf<i32>({7, -8}));
  d.set(usage(4), u32{0xFFFFFFFF});
  d.set(usage(5), u64(0x1122334455667788ull));
  d.set(usage(6), kGuidA);
  d.set(usage(7), vectorOf({kGuidB, kGuidA}));
  d.set(usage(8), wide(u"h\u00e9llo w\u00f6rld \u4e16"));
  d.set(usage(9), wideVector({u"", u"x of the vector"}));
  d.setWithAttributeID(usage(10), 1150);
  d.setWithEnumAttrValue(usage(11), 1250, vectorOf<i32>({1, 2}));
  d.setAttributeAndCorrespondingValue(1350, u64(0xFFFFFFFF00000001ull));
  d.setAttributeAndCorrespondingValue(1450, wide(u"value of 1450"));
  d.set(usage(-1), vectorOf<u32>({0, 1}));
}

inline void fillRich(tGenericStatusDescriptionWithF64& d) {
  d.set(usage(20), 2.5);
  fillRich(static_cast<tGenericStatusDescription&>(d));
  d.set(usage(21), vectorOf<f64>({-0.0, 1e300, -1.25}));
  d.setAttributeAndCorrespondingValue(1550, 3.0);
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_DESCRIPTION_FIXTURES_H_
