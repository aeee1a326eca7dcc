/*
 * Hands out the values of a decoded description to the control elements that own them and turns
 * data type and usage codes into text. Each value vector is registered with add, which keeps a
 * reading position and a count of values left. giveOwnedValues then has to run once per control
 * element in recorded order, since each call moves that shared position on. giveUnownedValues
 * comes last and lists what is still left. Output goes to the dump sink, and the loops end early
 * once the sink has stopped.
 */
#include "controlElements.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tGenericStatusDescription.h"

namespace zudirodTool {

namespace {

// The value vector each data type takes its values from, by field name.
const char* vectorOf(i32 dataType) {
  // Four data types share i32Values, so elements of these types draw from one common position and
  // their relative order decides which value each gets.
  switch (dataType) {
    case nVELDRA100::kDataTypeI32:
    case nVELDRA100::kDataTypeAttributeID:
    case nVELDRA100::kDataTypeAttributeName:
    case nVELDRA100::kDataTypeEnumAttrValue:
      return "i32Values";
    case nVELDRA100::kDataTypeU32:
      return "u32Values";
    case nVELDRA100::kDataTypeF64:
      return "f64Values";
    case nVELDRA100::kDataTypeGUID:
      return "guids";
    case nVELDRA100::kDataTypeWideString:
      return "wideStrings";
    case nVELDRA100::kDataTypeU64:
      return "u64Values";
    // Covers kDataTypeNone as well as unknown codes; callers take the null as "owns no values".
    default:
      return nullptr;
  }
}

// "unownedI32Values" for "i32Values".
std::string unownedName(const char* vector) {
  std::string name = std::string("unowned") + vector;
  // Index 7 is the first letter after the seven letters of "unowned". The arithmetic needs a
  // lowercase ASCII letter there: 'i' (105) - 97 + 65 gives 73, 'I'.
  name[7] = static_cast<char>(name[7] - 'a' + 'A');
  return name;
}

}  // namespace

const char* dataTypeName(i32 dataType) {
  switch (dataType) {
    case nVELDRA100::kDataTypeNone:
      return "none";
    case nVELDRA100::kDataTypeI32:
      return "i32";
    case nVELDRA100::kDataTypeU32:
      return "u32";
    case nVELDRA100::kDataTypeF64:
      return "f64";
    case nVELDRA100::kDataTypeGUID:
      return "GUID";
    case nVELDRA100::kDataTypeWideString:
      return "wide string";
    case nVELDRA100::kDataTypeU64:
      return "u64";
    case nVELDRA100::kDataTypeAttributeID:
      return "attribute ID";
    case nVELDRA100::kDataTypeAttributeName:
      return "attribute name";
    case nVELDRA100::kDataTypeEnumAttrValue:
      return "enumerated attribute value";
    default:
      return "";
  }
}

const char* usageName(i32 usage) {
  if (usage == nVELDRA100::kUsageAttributeName) return "attribute name";
  return usage == nVELDRA100::kUsageCorrespondingValue ? "corresponding value" : "";
}

const char* ownedDataTypeName(i32 dataType) {
  // kDataTypeNone has no vector either, but it is a proper code and keeps its plain name.
  if (dataType != nVELDRA100::kDataTypeNone && vectorOf(dataType) == nullptr) {
    return "not a data type of the component: owns no values";
  }
  return dataTypeName(dataType);
}

void tValueVectors::add(const char* name, tValueKind kind, u32 count, u32 firstValue) {
  vectors_.push_back({name, kind, count, stream_.at(firstValue)});
}

tValueVectors::tVector* tValueVectors::find(const char* name) {
  for (tVector& vector : vectors_) {
    if (std::strcmp(vector.name, name) == 0) return &vector;
  }
  return nullptr;
}

void tValueVectors::giveOwnedValues(i32 dataType, u32 count, tDumpSink& sink) {
  const char* vectorName = vectorOf(dataType);
  if (vectorName == nullptr) return;
  tVector* vector = find(vectorName);
  // Summed in 64 bits, because a count of 0xFFFFFFFF plus the attribute ID would wrap to 0 in 32
  // bits.
  const std::uint64_t needed =
      std::uint64_t{count} + (dataType == nVELDRA100::kDataTypeEnumAttrValue ? 1 : 0);
  const u32 available = vector != nullptr ? vector->left : 0;
  const u32 taken = static_cast<u32>(std::min<std::uint64_t>(needed, available));
  tDecodedValue value;
  u32 values = taken;
  // The attribute ID comes first in the element's share. An enumerated value with count 1 needs 2
  // entries: the ID, then one value.
  if (taken > 0 && (dataType == nVELDRA100::kDataTypeAttributeName ||
                    dataType == nVELDRA100::kDataTypeEnumAttrValue)) {
    vector->next.readKind(vector->kind, tExpected(), value);
    sink.scalar("attributeID", value, "");
    --values;
  }
  // An attribute name with count 1 has nothing after its ID and gets no list, while other types
  // show even an empty one.
  if (dataType != nVELDRA100::kDataTypeAttributeName || values > 0) {
    sink.beginList("values", values, tLayout::kInline);
    for (u32 i = 0; i < values && !sink.stopped(); ++i) {
      vector->next.readKind(vector->kind, tExpected(), value);
      sink.scalar("", value, "");
    }
    sink.endList();
  }
  if (vector != nullptr) vector->left -= taken;
  // With count 3 and two values left, two are listed and "missing" is 1.
  if (taken < needed) sink.scalar("missing", derivedU64(needed - taken), "");
}

void tValueVectors::giveUnownedValues(tDumpSink& sink) {
  tDecodedValue value;
  for (tVector& vector : vectors_) {
    if (vector.left == 0) continue;
    sink.beginList(unownedName(vector.name), vector.left, tLayout::kInline);
    for (; vector.left > 0 && !sink.stopped(); --vector.left) {
      vector.next.readKind(vector.kind, tExpected(), value);
      sink.scalar("", value, "");
    }
    sink.endList();
  }
}

}  // namespace zudirodTool
