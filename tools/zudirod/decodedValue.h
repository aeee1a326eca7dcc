// What the dump decodes a stream into: a tree of values, each remembering where it starts and
// ends in the stream.
//
// Scalars are the stream's own tagged values. An object holds its class name and its fields:
// named fields when the class's form is known, the raw values of its body otherwise. Records
// and lists are the decoder's grouping of fields (a status record, the entries of a
// description); a GUID is four u32 values shown as one.
#ifndef ZUDIROD_TOOL_DECODEDVALUE_H_
#define ZUDIROD_TOOL_DECODEDVALUE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qel/types.h"

namespace zudirodTool {

enum class tValueKind { kI32, kU32, kU64, kF64, kWideString, kGuid, kObject, kRecord, kList };

struct tDecodedValue {
  tValueKind kind = tValueKind::kRecord;
  // The field's name within its record or object; empty for a raw value or a list item.
  std::string name;
  // What a number stands for, such as the name of a data type code; may be empty.
  std::string meaning;
  u32 offset = 0;  // the first byte
  u32 end = 0;     // one past the last byte

  i32 i32Value = 0;
  u32 u32Value = 0;
  std::uint64_t u64Value = 0;
  f64 f64Value = 0.0;
  std::u16string text;
  u32 guidWords[4] = {0, 0, 0, 0};

  std::string className;    // objects
  bool knownClass = false;  // objects: fields are named by the class's form
  std::vector<tDecodedValue> children;
};

// A record or list named `name`, starting at `offset`.
inline tDecodedValue makeGroup(tValueKind kind, const std::string& name, u32 offset) {
  tDecodedValue group;
  group.kind = kind;
  group.name = name;
  group.offset = offset;
  group.end = offset;
  return group;
}

// Appends `child` to `parent` and extends the parent to cover it.
inline tDecodedValue& addChild(tDecodedValue& parent, tDecodedValue child) {
  if (child.end > parent.end) parent.end = child.end;
  parent.children.push_back(std::move(child));
  return parent.children.back();
}

// The first child named `name`, or null.
inline const tDecodedValue* findChild(const tDecodedValue& parent, const std::string& name) {
  for (const tDecodedValue& child : parent.children) {
    if (child.name == name) return &child;
  }
  return nullptr;
}

inline bool isScalar(const tDecodedValue& value) {
  return value.kind != tValueKind::kObject && value.kind != tValueKind::kRecord &&
         value.kind != tValueKind::kList;
}

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DECODEDVALUE_H_
