/*
 * Writes decoded values as one JSON document while they arrive, keeping a stack of open brackets
 * instead of the document itself. A child passes through startEntry, which writes the comma, line
 * break, indentation and key its parent needs, and then puts a value or calls open. Some calls
 * open two brackets at once, so beginStream and endStream, like beginObject and endObject, must
 * pair up exactly.
 */
#include "jsonOutput.h"

#include <cmath>
#include <string>

#include "valueText.h"

namespace zudirodTool {

// The cap bounds the blanks one line can cost however deep objects nest; deeper levels share the
// last margin.
void tJsonSink::indent(int depth) {
  for (int i = 0; i < depth && i < kMaxIndentDepth; ++i) out_.put("  ");
}

void tJsonSink::startEntry(std::string_view name) {
  // With nothing open there is no parent to separate the value from or to name it in.
  if (frames_.empty()) return;
  tFrame& frame = frames_.back();
  out_.put(frame.empty ? "\n" : ",\n");
  frame.empty = false;
  indent(frame.depth + 1);
  if (!frame.array) {
    out_.put(quote(name));
    out_.put(": ");
  }
}

// Writes only the bracket, so startEntry must come first for a child. The outermost frame has
// depth 0 and the array inside it depth 1, so items of that array are indented two levels, four
// spaces.
void tJsonSink::open(char bracket, bool raw) {
  out_.put(bracket);
  tFrame frame;
  frame.array = bracket == '[';
  frame.raw = raw;
  frame.depth = frames_.empty() ? 0 : frames_.back().depth + 1;
  frames_.push_back(frame);
}

void tJsonSink::close() {
  const tFrame frame = frames_.back();
  frames_.pop_back();
  // A group without children closes on the line that opened it, as [] or {}.
  if (!frame.empty) {
    out_.put('\n');
    indent(frame.depth);
  }
  out_.put(frame.array ? ']' : '}');
}

void tJsonSink::putMember(std::string_view name, std::string_view text) {
  startEntry(name);
  out_.put(text);
}

void tJsonSink::beginStream(u32 size, u32 /*topLevelValues*/) {
  open('{', false);
  putMember("size", std::to_string(size));
  startEntry("values");
  // The array is raw, so scalars at the top of the stream are written with their type and offset.
  open('[', true);
}

void tJsonSink::endStream() {
  close();
  close();
  out_.put('\n');
}

void tJsonSink::beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                            bool known) {
  startEntry(name);
  open('{', false);
  putMember("type", "\"object\"");
  putMember("class", quote(className));
  putMember("known", known ? "true" : "false");
  putMember("offset", std::to_string(offset));
  putMember("end", std::to_string(end));
  startEntry(known ? "fields" : "values");
  // This second bracket is the body: an object keyed by field name for a known class, else a raw
  // array. endObject closes it first and the object around it next.
  open(known ? '{' : '[', !known);
}

void tJsonSink::endObject() {
  close();
  close();
}

void tJsonSink::beginList(std::string_view name, std::uint64_t /*count*/, tLayout /*layout*/) {
  startEntry(name);
  open('[', false);
}

void tJsonSink::beginRecord(std::string_view name, tLayout /*layout*/) {
  startEntry(name);
  open('{', false);
}

void tJsonSink::scalar(std::string_view name, const tDecodedValue& value,
                       std::string_view meaning) {
  // Reads the innermost frame, so a group must be open. The wrapper opened here is not raw itself,
  // so its members come out plain.
  if (frames_.back().raw) {
    startEntry("");
    open('{', false);
    putMember("type", quote(std::string_view(kindName(value.kind))));
    putMember("offset", std::to_string(value.offset));
    startEntry("value");
    putValue(value);
    close();
    return;
  }
  startEntry(name);
  putValue(value);
  // An array has no keys, so a meaning has nowhere to go there and is dropped.
  if (!meaning.empty() && !frames_.back().array) {
    putMember(std::string(name) + "Meaning", quote(meaning));
  }
}

void tJsonSink::putValue(const tDecodedValue& value) {
  switch (value.kind) {
    case tValueKind::kF64:
      if (std::isnan(value.f64Value)) return out_.put("\"NaN\"");
      if (std::isinf(value.f64Value)) {
        return out_.put(value.f64Value < 0 ? "\"-Infinity\"" : "\"Infinity\"");
      }
      return putScalar(out_, value);
    case tValueKind::kGuid:
      return out_.put(quote(formatGuid(value.guidWords)));
    case tValueKind::kWideString:
      // Text that is not well formed cannot stand for its units exactly, so they follow as numbers
      // beside it.
      if (isWellFormed(value)) return putQuoted(out_, value, false);
      out_.put("{\"text\": ");
      putQuoted(out_, value, true);
      out_.put(", \"units\": [");
      for (u32 i = 0; i < value.unitCount; ++i) {
        if (i > 0) out_.put(", ");
        out_.put(std::to_string(static_cast<unsigned>(value.unit(i))));
      }
      return out_.put("]}");
    default:
      return putScalar(out_, value);
  }
}

}  // namespace zudirodTool
