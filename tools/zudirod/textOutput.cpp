#include "textOutput.h"

#include "valueText.h"

namespace zudirodTool {

namespace {

bool allScalar(const tDecodedValue& group) {
  for (const tDecodedValue& child : group.children) {
    if (!isScalar(child)) return false;
  }
  return true;
}

// Whether a value fits on one line: a scalar, a list of scalars, or a record of those.
bool fitsOnOneLine(const tDecodedValue& value) {
  switch (value.kind) {
    case tValueKind::kObject:
      return false;
    case tValueKind::kList:
      return allScalar(value);
    case tValueKind::kRecord:
      for (const tDecodedValue& child : value.children) {
        if (child.kind == tValueKind::kRecord || !fitsOnOneLine(child)) return false;
      }
      return true;
    default:
      return true;
  }
}

std::string oneLine(const tDecodedValue& value) {
  std::string text;
  switch (value.kind) {
    case tValueKind::kList:
      for (const tDecodedValue& item : value.children) {
        text += (text.empty() ? "" : ", ") + oneLine(item);
      }
      return "[" + text + "]";
    case tValueKind::kRecord:
      for (const tDecodedValue& field : value.children) {
        text += (text.empty() ? "" : ", ") + field.name + ": " + oneLine(field);
      }
      return text;
    default:
      text = formatScalar(value);
      return value.meaning.empty() ? text : text + " (" + value.meaning + ")";
  }
}

class tTextWriter {
 public:
  std::string take() { return std::move(text_); }

  void line(int depth, const std::string& text) {
    text_.append(static_cast<std::size_t>(depth) * 2, ' ');
    text_ += text;
    text_ += '\n';
  }

  // Writes `value` at `depth`: as item `index` of a list when index >= 0, as a named field
  // otherwise. `raw` marks the values of an object whose class is not known.
  void write(const tDecodedValue& value, int depth, int index, bool raw) {
    std::string label;
    if (index >= 0) {
      label = "[" + std::to_string(index) + "] ";
    } else if (!value.name.empty()) {
      label = value.name;
      if (value.kind == tValueKind::kList)
        label += " (" + std::to_string(value.children.size()) + ")";
      label += ": ";
    }
    if (value.kind == tValueKind::kObject) {
      line(depth, label + objectHeader(value));
      writeChildren(value, depth + 1, !value.knownClass);
    } else if (raw && isScalar(value)) {
      line(depth, label + kindName(value.kind) + " " + formatScalar(value) + " (offset " +
                      std::to_string(value.offset) + ")");
    } else if (fitsOnOneLine(value)) {
      std::string text = oneLine(value);
      if (value.kind == tValueKind::kList) text = text.substr(1, text.size() - 2);
      line(depth, trimmed(label + text));
    } else {
      while (!label.empty() && label.back() == ' ') label.pop_back();
      line(depth, label);
      writeChildren(value, depth + 1, false);
    }
  }

 private:
  static std::string objectHeader(const tDecodedValue& object) {
    std::string header = "object " + object.className + " (offset " +
                         std::to_string(object.offset) + ", " +
                         std::to_string(object.end - object.offset) + " bytes";
    if (!object.knownClass) header += "; class not known, raw values";
    return header + ")";
  }

  // An empty one-line value ends its label: "guids (0)".
  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty() && text.back() == ':') text.pop_back();
    return text;
  }

  void writeChildren(const tDecodedValue& parent, int depth, bool raw) {
    const bool numbered = raw || parent.kind == tValueKind::kList;
    int index = 0;
    for (const tDecodedValue& child : parent.children) {
      write(child, depth, numbered ? index : -1, raw);
      ++index;
    }
  }

  std::string text_;
};

}  // namespace

std::string formatAsText(const tDecodedStream& stream) {
  tTextWriter writer;
  writer.line(0, "stream of " + std::to_string(stream.size) + " bytes, " +
                     std::to_string(stream.values.size()) + " top-level value" +
                     (stream.values.size() == 1 ? "" : "s"));
  int index = 0;
  for (const tDecodedValue& value : stream.values) writer.write(value, 0, index++, true);
  return writer.take();
}

}  // namespace zudirodTool
