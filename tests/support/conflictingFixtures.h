// Helpers for the conflicting-attributes tests: the registered class names, a description's
// entries as plain values (so that gtest can compare and print them) and the stream form of a
// status record.
#ifndef ZUDIROD_TESTS_CONFLICTING_FIXTURES_H_
#define ZUDIROD_TESTS_CONFLICTING_FIXTURES_H_

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/componentStrings.h"
#include "tests/support/recordingStreams.h"
#include "zudirod/objectCast.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tVariantAttributeData.h"

namespace zudirodTest {

const char* const kDescriptionName = "nVELDRA100::tConflictingAttributesStatusDescription";
const char* const kI32 = "nVELDRA100::tVariantAttributeData<i32>";
const char* const kU32 = "nVELDRA100::tVariantAttributeData<u32>";
const char* const kU64 = "nVELDRA100::tVariantAttributeData<u64>";
const char* const kF64 = "nVELDRA100::tVariantAttributeData<f64>";
const char* const kWide = "nVELDRA100::tVariantAttributeData<_STL::wstring>";

typedef std::vector<tStreamCall> tScript;

// One entry in plain values: the attribute ID, the value's class name and its data type and
// value as text; an absent value has the class name "absent" and no text.
struct tEntry {
  i32 id;
  std::string className;
  std::string value;
  bool operator==(const tEntry& other) const {
    return id == other.id && className == other.className && value == other.value;
  }
};

inline void PrintTo(const tEntry& entry, std::ostream* out) {
  *out << "{" << entry.id << ", " << entry.className << ", " << entry.value << "}";
}

template <class T>
const nVELDRA100::tVariantAttributeData<T>* asVariant(const nVELDRA100::iVariantData& value) {
  return nVELDRA100::objectCast<nVELDRA100::tVariantAttributeData<T>>(&value);
}

// The data type and the value, as text: "0:-1"; f64 in hexadecimal, string units above 0x7F as
// '?', and a value of another class as "?".
inline std::string valueText(const nVELDRA100::iVariantData& value) {
  std::string text = std::to_string(value.getDataType()) + ":";
  if (auto* v = asVariant<i32>(value)) return text + std::to_string(v->getValue());
  if (auto* v = asVariant<u32>(value)) return text + std::to_string(v->getValue());
  if (auto* v = asVariant<u64>(value)) return text + std::to_string(v->getValue().value());
  if (auto* v = asVariant<f64>(value)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", v->getValue());
    return text + buffer;
  }
  if (auto* v = asVariant<nVELDRA100::tWideString>(value)) {
    for (char16_t unit : v->getValue()) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return text;
  }
  return text + "?";
}

inline std::vector<tEntry> entriesOf(const nVELDRA100::tConflictingAttributesStatusDescription& d) {
  std::vector<tEntry> entries;
  for (const nVELDRA100::tAttributeData& data : d.getAttributeData()) {
    if (data.second == nullptr) {
      entries.push_back({data.first, "absent", ""});
      continue;
    }
    i32 status = 0;
    const std::string name = data.second->getClass(status).getName(status);
    entries.push_back({data.first, name, valueText(*data.second)});
  }
  return entries;
}

// The stream form of a status record with no implementation object.
inline tScript statusRecord(i32 code) { return {tStreamCall::i32(code), tStreamCall::u32(0)}; }

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_CONFLICTING_FIXTURES_H_
