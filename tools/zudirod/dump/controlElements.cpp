#include "controlElements.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "zudirod/tGenericStatusDescription.h"

namespace zudirodTool {

namespace {

// The kind of the value vector each data type takes its values from; false for a code that
// takes from none.
bool vectorOf(i32 dataType, tValueKind& kind) {
  switch (dataType) {
    case nVELDRA100::kDataTypeI32:
    case nVELDRA100::kDataTypeAttributeID:
    case nVELDRA100::kDataTypeAttributeName:
    case nVELDRA100::kDataTypeEnumAttrValue:
      kind = tValueKind::kI32;
      return true;
    case nVELDRA100::kDataTypeU32:
      kind = tValueKind::kU32;
      return true;
    case nVELDRA100::kDataTypeF64:
      kind = tValueKind::kF64;
      return true;
    case nVELDRA100::kDataTypeGUID:
      kind = tValueKind::kGuid;
      return true;
    case nVELDRA100::kDataTypeWideString:
      kind = tValueKind::kWideString;
      return true;
    case nVELDRA100::kDataTypeU64:
      kind = tValueKind::kU64;
      return true;
    default:
      return false;
  }
}

// "unownedI32Values" for "i32Values".
std::string unownedName(const char* vector) {
  std::string name = std::string("unowned") + vector;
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
  tValueKind kind;
  if (dataType != nVELDRA100::kDataTypeNone && !vectorOf(dataType, kind)) {
    return "not a data type of the component: owns no values";
  }
  return dataTypeName(dataType);
}

void tValueVectors::add(const char* name, tValueKind kind, u32 count, u32 firstValue) {
  vectors_[count_++] = {name, kind, count, stream_.at(firstValue)};
}

tValueVectors::tVector* tValueVectors::find(tValueKind kind) {
  for (u32 i = 0; i < count_; ++i) {
    if (vectors_[i].kind == kind) return &vectors_[i];
  }
  return nullptr;
}

void tValueVectors::giveOwnedValues(i32 dataType, u32 count, tDumpSink& sink) {
  tValueKind kind;
  if (!vectorOf(dataType, kind)) return;
  tVector* vector = find(kind);
  const std::uint64_t needed =
      std::uint64_t{count} + (dataType == nVELDRA100::kDataTypeEnumAttrValue ? 1 : 0);
  const u32 available = vector != nullptr ? vector->left : 0;
  const u32 taken = static_cast<u32>(std::min<std::uint64_t>(needed, available));
  tDecodedValue value;
  u32 values = taken;
  if (taken > 0 && (dataType == nVELDRA100::kDataTypeAttributeName ||
                    dataType == nVELDRA100::kDataTypeEnumAttrValue)) {
    vector->next.readKind(vector->kind, tExpected(), value);
    sink.scalar("attributeID", value, "");
    --values;
  }
  if (dataType != nVELDRA100::kDataTypeAttributeName || values > 0) {
    // The values an element owns lie in its vector, where the first of them starts.
    sink.beginList("values", values, tLayout::kInline,
                   values > 0 ? vector->next.position() : kNoOffset);
    for (u32 i = 0; i < values && !sink.stopped(); ++i) {
      vector->next.readKind(vector->kind, tExpected(), value);
      sink.scalar("", value, "");
    }
    sink.endList();
  }
  if (vector != nullptr) vector->left -= taken;
  if (taken < needed) sink.scalar("missing", derivedU64(needed - taken), "");
}

void tValueVectors::giveUnownedValues(tDumpSink& sink) {
  tDecodedValue value;
  for (u32 i = 0; i < count_; ++i) {
    tVector& vector = vectors_[i];
    if (vector.left == 0) continue;
    sink.beginList(unownedName(vector.name), vector.left, tLayout::kInline, vector.next.position());
    for (; vector.left > 0 && !sink.stopped(); --vector.left) {
      vector.next.readKind(vector.kind, tExpected(), value);
      sink.scalar("", value, "");
    }
    sink.endList();
  }
}

}  // namespace zudirodTool
