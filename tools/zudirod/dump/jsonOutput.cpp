/*
 * Turns the decoder's calls into JSON text that goes straight to the output, keeping just a stack
 * of open brackets in between. Each begin call starts an entry in the innermost frame and pushes
 * one or two frames; the matching end call pops as many, so the calls must pair up. startEntry has
 * to come before every value, since it alone decides on the comma, the line break and the key. A
 * single input has no frame around it, and the code tests that to choose who ends the document
 * with a line feed.
 */
#include "tools/zudirod/dump/jsonOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/zudirod/valueText.h"

namespace zudirodTool {

namespace {

// A comma, a line feed and the deepest indentation, of which each line break takes its part.
constexpr char kLineBreak[] = ",\n                                ";
// sizeof counts the terminating NUL, so the 3 is the comma, the line feed and the NUL; 16 levels
// of two columns make the other 32.
static_assert(sizeof kLineBreak == 3 + 2 * tJsonSink::kMaxIndentDepth, "room for the indentation");

}  // namespace

// Cuts the separator out of kLineBreak in one piece: with a comma from its start, without one from
// the line feed on. A comma at depth 3 gives 2 + 6 = 8 characters.
void tJsonSink::newLine(bool comma, int depth) {
  const std::size_t columns = 2 * static_cast<std::size_t>(std::min(depth, kMaxIndentDepth));
  out_.put(std::string_view(kLineBreak + (comma ? 0 : 1), (comma ? 2 : 1) + columns));
}

// With no frame open this writes nothing, so the outermost bracket begins the document. In an
// array `name` is ignored, which lets callers pass the same name for a field and for a list item.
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

// Needs an open frame. One that got no entry closes on the same line, so an empty list reads [].
void tJsonSink::close() {
  const tFrame frame = frames_.back();
  frames_.pop_back();
  if (!frame.empty) newLine(false, frame.depth);
  out_.put(frame.array ? ']' : '}');
}

// `text` goes out as it is, so it must already be JSON, with its own quotes if it is a string.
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

// Uses up the name, so nameNextStream has to be called again before each named input. Leaves the
// input's object open for the caller to close.
void tJsonSink::beginInput() {
  startEntry("");
  open('{', false);
  if (!named_) return;
  named_ = false;
  startEntry("input");
  if (isUtf8(nextInput_)) return putQuotedUtf8(out_, nextInput_);
  // Bytes that are no UTF-8 stay in the document as they are, beside its text.
  open('{', false);
  startEntry("text");
  putQuotedUtf8(out_, nextInput_);
  startEntry("bytes");
  open('[', false);
  for (const char byte : nextInput_) {
    startEntry("");
    // Where char is signed, the byte 0xFF would widen to 18446744073709551615 without the cast to
    // unsigned char.
    out_.putDecimal(std::uint64_t{static_cast<unsigned char>(byte)});
  }
  close();
  close();
}

void tJsonSink::failedInput(const tInputFailure& failure) {
  beginInput();
  if (failure.sized) putNumber("size", failure.size);
  startEntry("error");
  open('{', false);
  startEntry("kind");
  putQuoted(out_, failure.kind);
  if (failure.located) putNumber("offset", failure.offset);
  startEntry("message");
  putQuoted(out_, failure.message);
  close();
  close();
  // Among several inputs the enclosing array is still open here, and endInputs writes the final
  // line feed instead.
  if (frames_.empty()) out_.put('\n');
}

// Leaves two frames open, the stream's object and its "values" array, which endStream closes. The
// array is raw because values at the top of a stream have no names.
void tJsonSink::beginStream(u32 size, u32 /*topLevelValues*/) {
  beginInput();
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
  // Only the body of an unknown class is raw, so its scalars carry their own type and offset;
  // those of a known class are plain members.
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

// Needs an open frame. In a raw array `name` and `meaning` are dropped.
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
  putMeaning(name, meaning);
}

void tJsonSink::flag(std::string_view name, bool value, const tMeaning& meaning) {
  putMember(name, value ? "true" : "false");
  putMeaning(name, meaning);
}

void tJsonSink::note(std::string_view name, std::string_view text) {
  startEntry(name);
  putQuoted(out_, text);
}

void tJsonSink::putMeaning(std::string_view name, const tMeaning& meaning) {
  // An array element has no key that a "Meaning" or "Name" member could be built on.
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

// A double as a number that every reader takes for one: with a fraction or an exponent, so that
// -0.0 and 5.0 do not read back as the integers 0 and 5.
void tJsonSink::putF64(f64 value) {
  // The shortest form of a double takes at most 24 characters, so 32 leave room for the two that
  // may be added below.
  char* const at = out_.room(32);
  char* const end = std::to_chars(at, at + 32, value).ptr;
  if (std::find_if(at, end, [](char c) { return c == '.' || c == 'e'; }) != end) {
    return out_.commit(end);
  }
  // Only digits and perhaps a sign were written: 5 becomes 5.0. NaN and infinities must not get
  // here, as they would become text such as inf.0; putValue takes them out first.
  end[0] = '.';
  end[1] = '0';
  out_.commit(end + 2);
}

void tJsonSink::putValue(const tDecodedValue& value) {
  switch (value.kind) {
    case tValueKind::kF64:
      if (std::isnan(value.f64Value)) return out_.put("\"NaN\"");
      if (std::isinf(value.f64Value)) {
        return out_.put(value.f64Value < 0 ? "\"-Infinity\"" : "\"Infinity\"");
      }
      return putF64(value.f64Value);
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
      // Written by hand on one line, without frames, so the nesting state stays as it was.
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
