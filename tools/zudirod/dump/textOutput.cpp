/*
 * Turns the decoder's begin, value and end calls into indented text by way of a stack of frames,
 * each saying how the children of one open group are laid out. A lines group gives a child a line
 * of its own (startLine); an inline group strings its children together (separate), and the
 * outermost inline frame supplies the line feed when it closes. beginStream or beginCorruptStream
 * has to come first, because it pushes the frame the later calls read through top(). Every begin
 * then needs its matching end, or the children that follow are laid out by the wrong frame.
 */
#include "tools/zudirod/dump/textOutput.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "tools/zudirod/valueText.h"

namespace zudirodTool {

namespace {

constexpr std::string_view kSpaces =
    "                                                                ";

constexpr u32 kBytesPerLine = 16;
// A line of bytes: each in hexadecimal with a space, one more space after the eighth, then the
// bytes as ASCII between bars, and the line feed.
constexpr std::size_t kByteLineSize = 3 * kBytesPerLine + 1 + 2 + kBytesPerLine + 2;

void putIndentation(tOutput& out, std::size_t columns) {
  // The step is the same minimum as the slice written, so the unsigned count lands exactly on 0
  // instead of wrapping.
  for (; columns > 0; columns -= std::min(columns, kSpaces.size())) {
    out.put(kSpaces.substr(0, std::min(columns, kSpaces.size())));
  }
}

// Writes the bytes from `offset` to `end` of `data`, at most kBytesPerLine, as a dump line shows
// them: in hexadecimal, a gap after the eighth, and then as ASCII between bars, each byte
// outside printable ASCII as a dot. It takes at most kByteLineSize bytes.
char* writeByteLine(char* at, const u8* data, u32 offset, u32 end) {
  constexpr char kHex[] = "0123456789ABCDEF";
  // Runs over all sixteen positions even when the data ends early: blanks stand in for missing
  // bytes, so the ASCII part starts in the same column on a short last line.
  for (u32 i = 0; i < kBytesPerLine; ++i) {
    if (i == kBytesPerLine / 2) *at++ = ' ';
    const bool present = offset + i < end;
    *at++ = present ? kHex[data[offset + i] >> 4] : ' ';
    *at++ = present ? kHex[data[offset + i] & 0xF] : ' ';
    *at++ = ' ';
  }
  *at++ = ' ';
  *at++ = '|';
  for (u32 i = offset; i < end && i < offset + kBytesPerLine; ++i) {
    *at++ = data[i] >= 0x20 && data[i] < 0x7F ? static_cast<char>(data[i]) : '.';
  }
  *at++ = '|';
  *at++ = '\n';
  return at;
}

}  // namespace

void tTextSink::pushStream() {
  // Top-level values have no field names, so they are labelled [0], [1] and so on, and scalars
  // among them show their kind.
  frames_.push_back(tFrame());
  top().numbered = true;
  top().raw = true;
}

void tTextSink::beginStream(u32 size, u32 topLevelValues) {
  out_.put("stream of ");
  out_.putDecimal(std::uint64_t{size});
  out_.put(" bytes, ");
  out_.putDecimal(std::uint64_t{topLevelValues});
  out_.put(topLevelValues == 1 ? " top-level value\n" : " top-level values\n");
  pushStream();
}

void tTextSink::beginCorruptStream(u32 size, const tDecodeError& error) {
  out_.put("stream of ");
  out_.putDecimal(std::uint64_t{size});
  out_.put(" bytes, corrupt at byte offset ");
  out_.putDecimal(std::uint64_t{error.offset});
  out_.put('\n');
  pushStream();
}

void tTextSink::undecodable(const u8* data, u32 offset, u32 size, std::string_view message) {
  putOffset(offset);
  out_.put("cannot decode from here: ");
  out_.put(message);
  out_.put('\n');
  // `size` is the end of the stream, not a count from `offset`. With offset 100 and size 120 the
  // lines start at 100 and 116; the last step is min(16, 4) = 4, which ends the loop exactly at
  // 120.
  for (u32 line = offset; line < size && !out_.failed();
       line += std::min<u32>(kBytesPerLine, size - line)) {
    putOffset(line);
    out_.commit(writeByteLine(out_.room(kByteLineSize), data, line, size));
  }
}

void tTextSink::putOffset(u32 offset) {
  if (!offsets_) return;
  // Blanks the column and its two-space gap first, then copies the digits over its right end: 1234
  // goes to at + 6. Ten columns hold the largest 32-bit offset, and kNoOffset leaves just the
  // blanks.
  char* const at = out_.room(kOffsetColumns + 2);
  std::memset(at, ' ', kOffsetColumns + 2);
  if (offset != kNoOffset) {
    char digits[kOffsetColumns];
    const char* end = std::to_chars(digits, digits + kOffsetColumns, offset).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    std::memcpy(at + kOffsetColumns - length, digits, length);
  }
  out_.commit(at + kOffsetColumns + 2);
}

void tTextSink::startLine(std::string_view name, bool colon, u32 offset) {
  tFrame& frame = top();
  putOffset(offset);
  // Past kMaxIndentDepth the text stops moving right, though the frame's depth goes on counting.
  putIndentation(out_, 2 * static_cast<std::size_t>(std::min(frame.depth, kMaxIndentDepth)));
  if (frame.numbered) {
    out_.put('[');
    out_.putDecimal(frame.next);
    out_.put(']');
  } else {
    out_.put(name);
    if (colon && !name.empty()) out_.put(':');
  }
  ++frame.next;
}

void tTextSink::separate(std::string_view name) {
  tFrame& frame = top();
  // The first child gets the group's `before` text instead of a comma, so a group that stays empty
  // prints neither.
  out_.put(frame.empty ? frame.before : ", ");
  frame.empty = false;
  if (frame.named) {
    out_.put(name);
    out_.put(": ");
  }
}

// The frame keeps views of `before` and `close`, so both must outlive it; the callers here pass
// literals.
void tTextSink::pushInline(bool named, std::string_view before, std::string_view close) {
  tFrame frame;
  frame.inline_ = true;
  frame.named = named;
  frame.before = before;
  frame.close = close;
  frames_.push_back(frame);
}

void tTextSink::pushLines(bool numbered, bool raw) {
  tFrame frame;
  frame.numbered = numbered;
  frame.raw = raw;
  // Taken from the parent before the push. The parent should be a lines group, since pushInline
  // leaves depth at 0.
  frame.depth = top().depth + 1;
  frames_.push_back(frame);
}

void tTextSink::end() {
  // A lines group has an empty `close`, as its children have already ended their own lines.
  out_.put(top().close);
  frames_.pop_back();
}

void tTextSink::beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                            bool known) {
  // Without an index or a name nothing precedes the word "object", so the space before it is
  // dropped.
  const bool label = top().numbered || !name.empty();
  startLine(name, true, offset);
  out_.put(label ? " object " : "object ");
  putEscaped(out_, className);
  out_.put(" (offset ");
  out_.putDecimal(std::uint64_t{offset});
  if (end == kNoOffset) {
    out_.put(", its end not found");
  } else {
    out_.put(", ");
    out_.putDecimal(std::uint64_t{end - offset});
    out_.put(" bytes");
  }
  out_.put(known ? ")\n" : "; class not known, raw values)\n");
  // Fields of an unknown class are numbered and shown raw; those of a known class go by name.
  pushLines(!known, !known);
}

void tTextSink::beginList(std::string_view name, std::uint64_t count, tLayout layout, u32 offset) {
  // Inside a one-line group the list is bracketed to set its items apart from its siblings, and
  // its count is not shown.
  if (top().inline_) {
    separate(name);
    out_.put('[');
    pushInline(false, "", "]");
    return;
  }
  const bool numbered = top().numbered;
  startLine(name, false, offset);
  if (!numbered) {
    out_.put(" (");
    out_.putDecimal(count);
    out_.put(')');
  }
  // An empty list ends its line at once: "guids (0)".
  if (effective(layout) == tLayout::kInline || count == 0) {
    // Three items in a field `ids` give "ids (3): 1, 2, 3"; as item 0 of a numbered group the same
    // list gives "[0] 1, 2, 3".
    pushInline(false, numbered ? " " : ": ", "\n");
  } else {
    out_.put(numbered ? "\n" : ":\n");
    pushLines(true, false);
  }
}

void tTextSink::beginRecord(std::string_view name, tLayout layout, u32 offset) {
  if (top().inline_) {
    separate(name);
    pushInline(true, "", "");
    return;
  }
  const char* before = top().numbered ? " " : (name.empty() ? "" : ": ");
  layout = effective(layout);
  // Only the lines layout takes its colon here. Inline, the colon waits in `before` for the first
  // field, as in "r: a: 1, b: 2".
  startLine(name, layout == tLayout::kLines, offset);
  if (layout == tLayout::kInline) {
    pushInline(true, before, "\n");
  } else {
    out_.put('\n');
    pushLines(false, false);
  }
}

void tTextSink::scalar(std::string_view name, const tDecodedValue& value, const tMeaning& meaning) {
  if (top().inline_) {
    separate(name);
    putScalar(out_, value);
  } else {
    const bool label = top().numbered || !name.empty();
    const bool raw = top().raw;
    startLine(name, !top().numbered, value.derived ? kNoOffset : value.offset);
    if (label) out_.put(' ');
    if (raw) {
      out_.put(kindName(value.kind));
      out_.put(' ');
    }
    putScalar(out_, value);
    // With offsets on, the column at the start of the line takes the place of this suffix.
    if (raw && !offsets_) {
      out_.put(" (offset ");
      out_.putDecimal(std::uint64_t{value.offset});
      out_.put(')');
    }
  }
  endScalar(meaning);
}

void tTextSink::flag(std::string_view name, bool value, const tMeaning& meaning) {
  putDerived(name, value ? "yes" : "no");
  endScalar(meaning);
}

void tTextSink::note(std::string_view name, std::string_view text) {
  putDerived(name, text);
  endScalar(tMeaning());
}

void tTextSink::putDerived(std::string_view name, std::string_view text) {
  if (top().inline_) {
    separate(name);
  } else {
    // A conclusion of the dump has no bytes of its own in the stream, hence the blank offset
    // column.
    startLine(name, true, kNoOffset);
    out_.put(' ');
  }
  out_.put(text);
}

void tTextSink::endScalar(const tMeaning& meaning) {
  if (!meaning.word.empty()) {
    out_.put(" (");
    out_.put(meaning.word);
    // A name equal to the word is left out, so the same text is not shown twice.
    if (!meaning.name.empty() && meaning.name != meaning.word) {
      out_.put(": ");
      out_.put(meaning.name);
    }
    out_.put(')');
  }
  // Within an inline group the line is still open; the frame's `close` ends it.
  if (!top().inline_) out_.put('\n');
}

}  // namespace zudirodTool
