#include "controlElements.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zudirodTool {

namespace {

// The value vector each data type takes its values from, by field name.
const char* vectorOf(i32 dataType) {
  switch (dataType) {
    case 0:
    case 7:
    case 8:
    case 9:
      return "i32Values";
    case 1:
      return "u32Values";
    case 2:
      return "f64Values";
    case 3:
      return "guids";
    case 4:
      return "wideStrings";
    case 6:
      return "u64Values";
    default:
      return nullptr;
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
    case -1:
      return "none";
    case 0:
      return "i32";
    case 1:
      return "u32";
    case 2:
      return "f64";
    case 3:
      return "GUID";
    case 4:
      return "wide string";
    case 6:
      return "u64";
    case 7:
      return "attribute ID";
    case 8:
      return "attribute name";
    case 9:
      return "enumerated attribute value";
    default:
      return "";
  }
}

const char* usageName(i32 usage) {
  if (usage == 43) return "attribute name";
  return usage == 83 ? "corresponding value" : "";
}

const char* ownedDataTypeName(i32 dataType) {
  if (dataType != -1 && vectorOf(dataType) == nullptr) {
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
  const std::uint64_t needed = std::uint64_t{count} + (dataType == 9 ? 1 : 0);
  const u32 available = vector != nullptr ? vector->left : 0;
  const u32 taken = static_cast<u32>(std::min<std::uint64_t>(needed, available));
  tDecodedValue value;
  u32 values = taken;
  if (taken > 0 && (dataType == 8 || dataType == 9)) {
    vector->next.readKind(vector->kind, tExpected(), value);
    sink.scalar("attributeID", value, "");
    --values;
  }
  if (dataType != 8 || values > 0) {
    sink.beginList("values", values, tLayout::kInline);
    for (u32 i = 0; i < values; ++i) {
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
  for (tVector& vector : vectors_) {
    if (vector.left == 0) continue;
    sink.beginList(unownedName(vector.name), vector.left, tLayout::kInline);
    for (; vector.left > 0; --vector.left) {
      vector.next.readKind(vector.kind, tExpected(), value);
      sink.scalar("", value, "");
    }
    sink.endList();
  }
}

}  // namespace zudirodTool
