#include "jsonOutput.h"

#include <algorithm>
#include <cmath>

#include "valueText.h"

namespace zudirodTool {

namespace {

// A comma, a line feed and the deepest indentation, of which each line break takes its part.
constexpr char kLineBreak[] = ",\n                                ";
static_assert(sizeof kLineBreak == 3 + 2 * tJsonSink::kMaxIndentDepth, "room for the indentation");

}  // namespace

void tJsonSink::newLine(bool comma, int depth) {
  const std::size_t columns = 2 * static_cast<std::size_t>(std::min(depth, kMaxIndentDepth));
  out_.put(std::string_view(kLineBreak + (comma ? 0 : 1), (comma ? 2 : 1) + columns));
}

void tJsonSink::startEntry(std::string_view name, std::string_view suffix) {
  if (frames_.empty()) return;
  tFrame& frame = frames_.back();
  newLine(!frame.empty, frame.depth + 1);
  frame.empty = false;
  if (!frame.array) {
    out_.put('"');
    out_.put(name);
    out_.put(suffix);
    out_.put("\": ");
  }
}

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
  if (!frame.empty) newLine(false, frame.depth);
  out_.put(frame.array ? ']' : '}');
}

void tJsonSink::putMember(std::string_view name, std::string_view text) {
  startEntry(name);
  out_.put(text);
}

void tJsonSink::putNumber(std::string_view name, u32 number) {
  startEntry(name);
  out_.putDecimal(std::uint64_t{number});
}

void tJsonSink::beginInputs() {
  open('{', false);
  startEntry("inputs");
  open('[', false);
}

void tJsonSink::endInputs() {
  close();
  close();
  out_.put('\n');
}

void tJsonSink::beginStream(u32 size, u32 /*topLevelValues*/) {
  startEntry("");
  open('{', false);
  if (!nextInput_.empty()) {
    startEntry("input");
    putQuoted(out_, nextInput_);
    nextInput_ = {};
  }
  putNumber("size", size);
  startEntry("values");
  open('[', true);
}

void tJsonSink::endStream() {
  close();
  close();
  if (frames_.empty()) out_.put('\n');
}

void tJsonSink::beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                            bool known) {
  startEntry(name);
  open('{', false);
  putMember("type", "\"object\"");
  startEntry("class");
  putQuoted(out_, className);
  putMember("known", known ? "true" : "false");
  putNumber("offset", offset);
  putNumber("end", end);
  startEntry(known ? "fields" : "values");
  open(known ? '{' : '[', !known);
}

void tJsonSink::endObject() {
  close();
  close();
}

void tJsonSink::beginList(std::string_view name, std::uint64_t /*count*/, tLayout /*layout*/,
                          u32 /*offset*/) {
  startEntry(name);
  open('[', false);
}

void tJsonSink::beginRecord(std::string_view name, tLayout /*layout*/, u32 /*offset*/) {
  startEntry(name);
  open('{', false);
}

void tJsonSink::scalar(std::string_view name, const tDecodedValue& value, const tMeaning& meaning) {
  if (frames_.back().raw) {
    startEntry("");
    open('{', false);
    startEntry("type");
    putQuoted(out_, kindName(value.kind));
    putNumber("offset", value.offset);
    startEntry("value");
    putValue(value);
    close();
    return;
  }
  startEntry(name);
  putValue(value);
  if (frames_.back().array) return;
  if (!meaning.word.empty()) {
    startEntry(name, "Meaning");
    putQuoted(out_, meaning.word);
  }
  if (!meaning.name.empty()) {
    startEntry(name, "Name");
    putQuoted(out_, meaning.name);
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
    case tValueKind::kU64:
      // A 64-bit number read as a double, as most JSON readers do, would lose its low bits.
      if (value.derived) return putScalar(out_, value);
      out_.put('"');
      putScalar(out_, value);
      return out_.put('"');
    case tValueKind::kGuid:
      out_.put('"');
      putGuid(out_, value.guidWords);
      return out_.put('"');
    case tValueKind::kWideString:
      if (isWellFormed(value)) return putQuoted(out_, value, false);
      out_.put("{\"text\": ");
      putQuoted(out_, value, true);
      out_.put(", \"units\": [");
      for (u32 i = 0; i < value.unitCount; ++i) {
        if (i > 0) out_.put(", ");
        out_.putDecimal(std::uint64_t{value.unit(i)});
      }
      return out_.put("]}");
    default:
      return putScalar(out_, value);
  }
}

}  // namespace zudirodTool
