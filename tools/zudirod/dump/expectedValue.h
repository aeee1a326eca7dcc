// What the dump's decoder expects at a place in the stream, put into words only when a read
// there fails, so that naming what is read costs nothing while reads succeed.
//
// The words are <prefix><name>[<index>] of <whose>, each part optional: "the count of i32Values
// of nVELDRA100::tGenericStatusDescription", "usage of controlElements[2] of ...". Whose value
// it is is another tExpected (`of`) or a class name as the stream holds it (`owner`), escaped
// (escapeText, valueText.h) only when the words are made. Every part is a view: what it views
// must outlive the tExpected.
#ifndef ZUDIROD_TOOL_EXPECTEDVALUE_H_
#define ZUDIROD_TOOL_EXPECTEDVALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/zudirod/valueText.h"

namespace zudirodTool {

struct tExpected {
  std::string_view prefix;
  std::string_view name;
  std::int64_t index = -1;  // shown as [index] after the name unless negative
  const tExpected* of = nullptr;
  std::string_view owner;  // whose, when `of` is null and this is not empty; alone when `name` is
  std::string_view suffix;

  std::string text() const {
    std::string words(prefix);
    words += name;
    if (index >= 0) words += "[" + std::to_string(index) + "]";
    if (of != nullptr) {
      words += " of " + of->text();
    } else if (!owner.empty()) {
      if (!name.empty()) words += " of ";
      words += escapeText(owner);
    }
    words += suffix;
    return words;
  }
};

// Just `text`.
inline tExpected named(std::string_view text) {
  tExpected expected;
  expected.name = text;
  return expected;
}

// `name` of `whose`.
inline tExpected fieldOf(std::string_view name, const tExpected& whose) {
  tExpected field;
  field.name = name;
  field.of = &whose;
  return field;
}

// The class named `className`, an object's own.
inline tExpected classNamed(std::string_view className) {
  tExpected expected;
  expected.owner = className;
  return expected;
}

// `name` of `owner`.
inline tExpected fieldOf(std::string_view name, std::string_view owner) {
  tExpected field;
  field.name = name;
  field.owner = owner;
  return field;
}

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_EXPECTEDVALUE_H_
