#include "jsonOutput.h"

#include <cmath>

#include "valueText.h"

namespace zudirodTool {

namespace {

std::string indentation(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

std::string jsonScalar(const tDecodedValue& value) {
  if (value.kind == tValueKind::kF64) {
    if (std::isnan(value.f64Value)) return "\"NaN\"";
    if (std::isinf(value.f64Value)) return value.f64Value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
  }
  if (value.kind == tValueKind::kGuid) return quote(formatGuid(value.guidWords));
  return formatScalar(value);
}

// One JSON member or array element per entry, joined and indented at `depth`.
std::string joinLines(const std::string& open, const std::string& close,
                      const std::vector<std::string>& entries, int depth) {
  if (entries.empty()) return open + close;
  std::string text = open + "\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text += indentation(depth + 1) + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return text + indentation(depth) + close;
}

std::string jsonValue(const tDecodedValue& value, int depth, bool raw);

// The members of a record or of a known object's fields.
std::string jsonFields(const tDecodedValue& parent, int depth) {
  std::vector<std::string> members;
  for (const tDecodedValue& field : parent.children) {
    members.push_back(quote(field.name) + ": " + jsonValue(field, depth + 1, false));
    if (!field.meaning.empty()) {
      members.push_back(quote(field.name + "Meaning") + ": " + quote(field.meaning));
    }
  }
  return joinLines("{", "}", members, depth);
}

std::string jsonItems(const tDecodedValue& parent, int depth, bool raw) {
  std::vector<std::string> items;
  for (const tDecodedValue& item : parent.children)
    items.push_back(jsonValue(item, depth + 1, raw));
  return joinLines("[", "]", items, depth);
}

std::string jsonObject(const tDecodedValue& object, int depth) {
  std::vector<std::string> members = {
      "\"type\": \"object\"",
      "\"class\": " + quote(object.className),
      std::string("\"known\": ") + (object.knownClass ? "true" : "false"),
      "\"offset\": " + std::to_string(object.offset),
      "\"end\": " + std::to_string(object.end),
  };
  if (object.knownClass) {
    members.push_back("\"fields\": " + jsonFields(object, depth + 1));
  } else {
    members.push_back("\"values\": " + jsonItems(object, depth + 1, true));
  }
  return joinLines("{", "}", members, depth);
}

// `raw` marks the values of an object whose class is not known, and the top of the stream.
std::string jsonValue(const tDecodedValue& value, int depth, bool raw) {
  switch (value.kind) {
    case tValueKind::kObject:
      return jsonObject(value, depth);
    case tValueKind::kList:
      return jsonItems(value, depth, false);
    case tValueKind::kRecord:
      return jsonFields(value, depth);
    default:
      break;
  }
  if (!raw) return jsonScalar(value);
  return joinLines(
      "{", "}",
      {std::string("\"type\": ") + quote(std::string(kindName(value.kind))),
       "\"offset\": " + std::to_string(value.offset), "\"value\": " + jsonScalar(value)},
      depth);
}

}  // namespace

std::string formatAsJson(const tDecodedStream& stream) {
  std::vector<std::string> values;
  for (const tDecodedValue& value : stream.values) values.push_back(jsonValue(value, 2, true));
  const std::vector<std::string> members = {"\"size\": " + std::to_string(stream.size),
                                            "\"values\": " + joinLines("[", "]", values, 1)};
  return joinLines("{", "}", members, 0) + "\n";
}

}  // namespace zudirodTool
