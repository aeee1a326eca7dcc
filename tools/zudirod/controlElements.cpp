#include "controlElements.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

std::string usageMeaning(i32 usage) {
  if (usage == 43) return "attribute name";
  return usage == 83 ? "corresponding value" : "";
}

struct tValueVector {
  std::string name;
  std::vector<tDecodedValue> values;
  std::size_t next = 0;
};

tValueVector* findVector(std::vector<tValueVector>& vectors, const char* name) {
  for (tValueVector& vector : vectors) {
    if (vector.name == name) return &vector;
  }
  return nullptr;
}

tDecodedValue derivedU32(const std::string& name, u32 value) {
  tDecodedValue derived;
  derived.kind = tValueKind::kU32;
  derived.name = name;
  derived.u32Value = value;
  return derived;
}

// Gives `element` the values it owns from `vectors`.
void attributeElement(tDecodedValue& element, std::vector<tValueVector>& vectors) {
  tDecodedValue* usage = nullptr;
  tDecodedValue* dataType = nullptr;
  u32 count = 0;
  for (tDecodedValue& field : element.children) {
    if (field.name == "usage") usage = &field;
    if (field.name == "dataType") dataType = &field;
    if (field.name == "count") count = field.u32Value;
  }
  if (usage == nullptr || dataType == nullptr) return;
  usage->meaning = usageMeaning(usage->i32Value);
  const i32 type = dataType->i32Value;
  dataType->meaning = dataTypeName(type);
  if (type == -1) return;
  const char* vectorName = vectorOf(type);
  if (vectorName == nullptr) {
    dataType->meaning = "not a data type of the component: owns no values";
    return;
  }
  tValueVector* vector = findVector(vectors, vectorName);

  const std::uint64_t needed = std::uint64_t{count} + (type == 9 ? 1 : 0);
  const std::size_t available = vector != nullptr ? vector->values.size() - vector->next : 0;
  const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(needed, available));
  tDecodedValue values = makeGroup(tValueKind::kList, "values", 0);
  for (std::size_t i = 0; i < taken; ++i) {
    tDecodedValue value = vector->values[vector->next++];
    if (i == 0 && (type == 8 || type == 9)) {
      value.name = "attributeID";
      element.children.push_back(std::move(value));
    } else {
      values.children.push_back(std::move(value));
    }
  }
  if (type != 8 || !values.children.empty()) element.children.push_back(std::move(values));
  if (taken < needed)
    element.children.push_back(derivedU32("missing", static_cast<u32>(needed - taken)));
}

}  // namespace

std::string dataTypeName(i32 dataType) {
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

void attributeValuesToControlElements(tDecodedValue& description) {
  std::vector<tValueVector> vectors;
  tDecodedValue* elements = nullptr;
  for (tDecodedValue& field : description.children) {
    if (field.name == "controlElements") {
      elements = &field;
    } else if (field.kind == tValueKind::kList) {
      vectors.push_back({field.name, field.children});
    }
  }
  if (elements == nullptr) return;
  for (tDecodedValue& element : elements->children) attributeElement(element, vectors);

  for (tValueVector& vector : vectors) {
    if (vector.next == vector.values.size()) continue;
    std::string name = vector.name;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    tDecodedValue unowned = makeGroup(tValueKind::kList, "unowned" + name, 0);
    unowned.children.assign(vector.values.begin() + static_cast<std::ptrdiff_t>(vector.next),
                            vector.values.end());
    description.children.push_back(std::move(unowned));
  }
}

}  // namespace zudirodTool
