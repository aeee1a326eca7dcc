// Fuzz target: the zudirod tool's dump (tools/zudirod/), its decoder with the text and the JSON
// output, on arbitrary bytes. Each input is dumped as a whole stream, and then as the body of an
// object of each class registered with the broker (the input follows that class's name), so
// that every known form meets arbitrary bytes without the fuzzer having to find the names.
//
// Beyond "no crash":
// - a refused stream's error offset lies inside the stream, and with offsets the dump shows it
//   as far as it decodes, then where and why the decoding stops as the check said, then exactly
//   the bytes from there to the end;
// - an accepted stream writes out as the check accepted it, its top-level values cover it
//   exactly, and the raw values of every object of an unknown class cover its body exactly;
// - the JSON is one strictly valid document, ASCII only, without duplicate keys; the text, with
//   offsets or without, is printable ASCII lines, with offsets each starting with a blank column
//   or an offset inside the stream; none is more than its bound times the stream's size;
// - whatever the broker's readObject accepts as an object, the dump accepts as one object of
//   the same extent, with named fields exactly when the broker made it as one of the
//   component's classes; a generic description the dump calls inconsistent is one the component
//   reads as invalid with kStatusInconsistentContent, and only such a one.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kaplo/byte_stream.h"
#include "kaplo/testing.h"
#include "tests/fuzz/fuzzChecks.h"
#include "tests/support/objectHeader.h"
#include "tools/zudirod/dump/jsonOutput.h"
#include "tools/zudirod/dump/streamDecoder.h"
#include "tools/zudirod/dump/textOutput.h"
#include "tools/zudirod/dumpOutput.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"

namespace {

using namespace zudirodFuzz;
using namespace zudirodTool;

// The most output one byte of stream may give, per form, as a fraction: the longest output of
// the construct that gives most per byte, over its bytes (docs/tool.md derives them). Every line
// is indented at most 32 columns. In the text and in JSON the most comes from empty objects of a
// one-byte class name that must be escaped: 7 bytes, one line of up to 114 bytes in the text, 8
// lines of up to 368 bytes in JSON. In the text with offsets a control element of 15 bytes whose
// vector is empty takes 7 lines of up to 458 bytes. The seeds nested-deepest-objects and
// nested-deepest-scalars hold each at the deepest nesting.
struct tGrowth {
  std::size_t output;
  std::size_t bytes;
};
constexpr tGrowth kMaxTextGrowth{114, 7};
constexpr tGrowth kMaxOffsetsGrowth{458, 15};
constexpr tGrowth kMaxJsonGrowth{368, 7};
constexpr std::size_t kMaxFixedOutput = 4096;

// A strict reader of JSON (RFC 8259) that only says whether a text is one valid document, with
// no duplicate key in any object and no unpaired surrogate escape in any string.
class tJsonChecker {
 public:
  explicit tJsonChecker(std::string_view text) : text_(text) {}

  bool isOneDocument() {
    skipSpace();
    if (!value(0)) return false;
    skipSpace();
    return at_ == text_.size();
  }

 private:
  static constexpr int kMaxDepth = 512;

  bool more() const { return at_ < text_.size(); }
  char peek() const { return more() ? text_[at_] : '\0'; }
  bool take(char expected) {
    if (peek() != expected) return false;
    ++at_;
    return true;
  }
  bool takeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  void skipSpace() {
    while (more() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')) ++at_;
  }
  bool digits() {
    const std::size_t start = at_;
    while (more() && peek() >= '0' && peek() <= '9') ++at_;
    return at_ > start;
  }

  bool value(int depth) {
    if (depth > kMaxDepth) return false;
    switch (peek()) {
      case '{':
        return object(depth);
      case '[':
        return array(depth);
      case '"': {
        std::string ignored;
        return string(ignored);
      }
      case 't':
        return takeWord("true");
      case 'f':
        return takeWord("false");
      case 'n':
        return takeWord("null");
      default:
        return number();
    }
  }

  bool object(int depth) {
    take('{');
    skipSpace();
    if (take('}')) return true;
    std::set<std::string> keys;
    do {
      skipSpace();
      std::string key;
      if (!string(key) || !keys.insert(key).second) return false;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      if (!value(depth + 1)) return false;
      skipSpace();
    } while (take(','));
    return take('}');
  }

  bool array(int depth) {
    take('[');
    skipSpace();
    if (take(']')) return true;
    do {
      skipSpace();
      if (!value(depth + 1)) return false;
      skipSpace();
    } while (take(','));
    return take(']');
  }

  bool hexUnit(unsigned& unit) {
    if (at_ + 4 > text_.size()) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return true;
  }

  // A string; `text` receives its characters, escapes kept as written (the keys are ASCII).
  bool string(std::string& text) {
    if (!take('"')) return false;
    while (more() && peek() != '"') {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c < 0x20) return false;
      text += static_cast<char>(c);
      if (c != '\\') continue;
      const char escape = more() ? text_[at_++] : '\0';
      text += escape;
      if (std::string_view("\"\\/bfnrt").find(escape) != std::string_view::npos) continue;
      unsigned unit = 0;
      if (escape != 'u' || !hexUnit(unit)) return false;
      if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        unsigned low = 0;
        if (!takeWord("\\u") || !hexUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
      }
    }
    return take('"');
  }

  bool number() {
    take('-');
    if (!take('0') && !(peek() >= '1' && peek() <= '9' && digits())) return false;
    if (take('.') && !digits()) return false;
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Checks the structure the decoder reports: groups open and close in order, and the raw values
// at the top of the stream and in the body of every object of an unknown class follow one
// another without a gap, from the body's first byte to its end tag.
class tCoverageSink : public tDumpSink {
 public:
  void beginStream(u32 size, u32 /*topLevelValues*/) override {
    size_ = size;
    open_.push_back({true, 0, size});
  }
  void endStream() override {
    FUZZ_CHECK(open_.size() == 1 && open_.back().next == size_);
    open_.pop_back();
  }
  void beginObject(std::string_view /*name*/, std::string_view className, u32 offset, u32 end,
                   bool known) override {
    if (open_.size() == 1) lastTopLevelKnown_ = known;
    cover(offset, end);
    FUZZ_CHECK(offset < end && end <= size_);
    open_.push_back({!known, offset + 5 + static_cast<u32>(className.size()), end});
  }
  void endObject() override {
    FUZZ_CHECK(open_.size() > 1);
    if (open_.back().raw) FUZZ_CHECK(open_.back().next + 1 == open_.back().end);
    open_.pop_back();
  }
  void beginList(std::string_view, std::uint64_t, tLayout, u32) override { open_.push_back({}); }
  void endList() override { closeGroup(); }
  void beginRecord(std::string_view, tLayout, u32) override { open_.push_back({}); }
  void endRecord() override { closeGroup(); }
  void scalar(std::string_view name, const tDecodedValue& value, const tMeaning&) override {
    cover(value.offset, value.end);
    // The status record of an object at the top of the stream.
    if (open_.size() == 3 && name == "code") lastStatusCode_ = value.i32Value;
  }
  void flag(std::string_view name, bool value, const tMeaning&) override {
    if (open_.size() == 2 && name == "consistent") lastConsistent_ = value;
  }

  // Whether the last object at the top of the stream came with named fields.
  bool lastTopLevelKnown() const { return lastTopLevelKnown_; }
  // What the dump says of the last generic description at the top of the stream: whether it is
  // consistent, and its status code.
  bool lastConsistent() const { return lastConsistent_; }
  i32 lastStatusCode() const { return lastStatusCode_; }

 private:
  struct tOpen {
    bool raw = false;  // its children are raw values that must cover it
    u32 next = 0;      // where the next raw child must start
    u32 end = 0;
  };

  void cover(u32 offset, u32 end) {
    FUZZ_CHECK(!open_.empty());
    tOpen& parent = open_.back();
    if (!parent.raw) return;
    FUZZ_CHECK(offset == parent.next && end > offset && end <= parent.end);
    parent.next = end;
  }
  void closeGroup() {
    FUZZ_CHECK(open_.size() > 1 && !open_.back().raw);
    open_.pop_back();
  }

  u32 size_ = 0;
  std::vector<tOpen> open_;
  bool lastTopLevelKnown_ = false;
  bool lastConsistent_ = true;
  i32 lastStatusCode_ = 0;
};

bool isAsciiText(const std::string& text, bool linesOnly) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x7F || (byte < 0x20 && byte != '\n' && (linesOnly || byte != '\t'))) return false;
  }
  return true;
}

void checkOutputSize(const std::string& output, std::size_t streamSize, tGrowth growth) {
  FUZZ_CHECK(output.size() * growth.bytes <=
             growth.output * streamSize + kMaxFixedOutput * growth.bytes);
}

// The lines of the text with offsets after its first, each split into its offset column and
// the rest: the offset is kNoOffset for a blank column, and every offset shown lies within the
// stream's `size` bytes (at `size` only where a corrupt stream's decoding stops at its end).
struct tOffsetLine {
  u32 offset;
  std::string_view text;
};
std::vector<tOffsetLine> offsetLines(const std::string& output, u32 size) {
  constexpr std::size_t kColumn = tTextSink::kOffsetColumns;
  std::vector<tOffsetLine> lines;
  std::string_view rest(output);
  FUZZ_CHECK(!rest.empty() && rest.back() == '\n');
  rest.remove_suffix(1);
  std::size_t end = rest.find('\n');
  while (end != std::string_view::npos) {
    rest.remove_prefix(end + 1);
    end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    FUZZ_CHECK(line.size() > kColumn + 2 && line.substr(kColumn, 2) == "  ");
    const std::size_t digits = line.find_first_not_of(' ');
    std::uint64_t offset = kNoOffset;
    if (digits < kColumn) {
      offset = 0;
      for (std::size_t i = digits; i < kColumn; ++i) {
        FUZZ_CHECK(line[i] >= '0' && line[i] <= '9');
        offset = offset * 10 + static_cast<unsigned>(line[i] - '0');
      }
      FUZZ_CHECK(offset <= size);
    }
    lines.push_back({static_cast<u32>(offset), line.substr(kColumn + 2)});
  }
  return lines;
}

unsigned hexDigit(char c) {
  FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
  return c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'A' + 10);
}

// A corrupt stream with offsets: shown as far as it decodes, then the line that says why its
// decoding stops where `error` says, then exactly the bytes from there to the end, 16 a line.
void checkCorruptWithOffsets(const tBytes& stream, const tDecodeError& error) {
  const u32 size = static_cast<u32>(stream.size());
  tStringOutput out;
  tTextSink text(out, true);
  tDecodeError stoppedAt;
  FUZZ_CHECK(writeCorruptStream(stream.data(), size, error, text, stoppedAt));
  FUZZ_CHECK(isAsciiText(out.text(), true));
  checkOutputSize(out.text(), stream.size(), kMaxOffsetsGrowth);
  const std::vector<tOffsetLine> lines = offsetLines(out.text(), size);
  const std::string why = "cannot decode from here: " + error.message;
  std::size_t at = 0;
  while (at < lines.size() && lines[at].text != why) ++at;
  FUZZ_CHECK(at < lines.size() && lines[at].offset == error.offset);
  u32 next = error.offset;
  for (++at; at < lines.size(); ++at) {
    FUZZ_CHECK(lines[at].offset == next && next < size);
    const std::string_view hex = lines[at].text;
    for (std::size_t i = 0; i < 16 && next < size; ++i, ++next) {
      const std::size_t column = 3 * i + (i >= 8 ? 1 : 0);
      FUZZ_CHECK(hex.size() > column + 1);
      FUZZ_CHECK(hexDigit(hex[column]) * 16 + hexDigit(hex[column + 1]) == stream[next]);
    }
  }
  FUZZ_CHECK(next == size);
}

// What the dump makes of the last value at the top of a stream.
struct tLastValue {
  bool known = false;      // an object with named fields
  bool consistent = true;  // not a generic description the dump calls inconsistent
  i32 statusCode = 0;      // of a description
};

// Dumps `stream` every way; returns whether the dump accepts it, with its number of
// top-level values and what it makes of the last of them.
bool checkDump(const tBytes& stream, u32& values, tLastValue& last) {
  const u32 size = static_cast<u32>(stream.size());
  tDecodeError error;
  if (!checkStream(stream.data(), size, values, error)) {
    FUZZ_CHECK(error.offset <= size && (error.cutShort || error.offset < size));
    FUZZ_CHECK(!error.message.empty());
    checkCorruptWithOffsets(stream, error);
    return false;
  }
  tCoverageSink coverage;
  FUZZ_CHECK(writeStream(stream.data(), size, values, coverage, error));
  last.known = coverage.lastTopLevelKnown();
  last.consistent = coverage.lastConsistent();
  last.statusCode = coverage.lastStatusCode();

  tStringOutput textOut;
  tTextSink text(textOut);
  FUZZ_CHECK(writeStream(stream.data(), size, values, text, error));
  FUZZ_CHECK(isAsciiText(textOut.text(), true));
  checkOutputSize(textOut.text(), stream.size(), kMaxTextGrowth);

  tStringOutput offsetsOut;
  tTextSink offsets(offsetsOut, true);
  FUZZ_CHECK(writeStream(stream.data(), size, values, offsets, error));
  FUZZ_CHECK(isAsciiText(offsetsOut.text(), true));
  checkOutputSize(offsetsOut.text(), stream.size(), kMaxOffsetsGrowth);
  for (const tOffsetLine& line : offsetLines(offsetsOut.text(), size)) {
    FUZZ_CHECK(line.offset == kNoOffset || line.offset < size);
  }

  tStringOutput jsonOut;
  tJsonSink json(jsonOut);
  FUZZ_CHECK(writeStream(stream.data(), size, values, json, error));
  FUZZ_CHECK(isAsciiText(jsonOut.text(), false));
  FUZZ_CHECK(tJsonChecker(jsonOut.text()).isOneDocument());
  checkOutputSize(jsonOut.text(), stream.size(), kMaxJsonGrowth);
  return true;
}

// The broker reads `stream` as one object: the dump must accept the bytes it took as one, and
// know its form exactly when it is the component's.
void checkBrokerAcceptanceIsDumped(const tBytes& stream) {
  nKAPLO100::tByteStreamReader reader(stream.data(), static_cast<u32>(stream.size()));
  i32 status = 0;
  nKAPLO100::iExternalizable* object = reader.readObject(status);
  if (object == nullptr) return;
  // The dump knows the form of every class of the component.
  const bool componentObject =
      isOneOf(*object, static_cast<zudirodTest::tConcreteClasses*>(nullptr));
  const auto* generic = nVELDRA100::objectCast<nVELDRA100::tGenericStatusDescription>(object);
  const i32 readCode = generic != nullptr ? generic->getStatus().getCode() : 0;
  destroyThroughClass(object);
  const tBytes taken(stream.begin(), stream.end() - reader.remaining());
  u32 values = 0;
  tLastValue last;
  FUZZ_CHECK(checkDump(taken, values, last) && values == 1);
  FUZZ_CHECK(last.known == componentObject);
  // A description whose own status is an error is not checked when it is read.
  if (generic != nullptr && last.statusCode >= 0) {
    FUZZ_CHECK(last.consistent == (readCode != nVELDRA100::kStatusInconsistentContent));
  }
}

void checkStreamDumps(const tBytes& stream) {
  u32 values = 0;
  tLastValue last;
  checkDump(stream, values, last);
  checkBrokerAcceptanceIsDumped(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > UINT32_MAX / 2) return 0;
  tNoLeak noLeak;
  const tBytes input(data, data + size);
  checkStreamDumps(input);
  for (u32 i = 0; const char* name = kaploTestRegisteredClassName(i); ++i) {
    if (*name == '\0') continue;
    tBytes stream = zudirodTest::objectHeader(name);
    stream.insert(stream.end(), input.begin(), input.end());
    checkStreamDumps(stream);
  }
  return 0;
}
