/*
 * Writes decoded values as indented lines, with a stack of frames deciding how the next child
 * looks. In a lines frame a child starts with startLine; in an inline frame it starts with
 * separate and stays on the line. beginStream pushes the bottom frame and must come first, since
 * the other calls read the top one. Each begin call pushes one frame, which its end call pops
 * after writing the closing text.
 */
#include "textOutput.h"

#include <algorithm>

#include "valueText.h"

namespace zudirodTool {

namespace {

constexpr std::string_view kSpaces =
    "                                                                ";

void putIndentation(tOutput& out, std::size_t columns) {
  // Subtracting no more than what is left keeps the unsigned count from wrapping, so the last
  // piece is just the remainder.
  for (; columns > 0; columns -= std::min(columns, kSpaces.size())) {
    out.put(kSpaces.substr(0, std::min(columns, kSpaces.size())));
  }
}

}  // namespace

void tTextSink::beginStream(u32 size, u32 topLevelValues) {
  out_.put("stream of ");
  out_.putDecimal(std::uint64_t{size});
  out_.put(" bytes, ");
  out_.putDecimal(std::uint64_t{topLevelValues});
  out_.put(topLevelValues == 1 ? " top-level value\n" : " top-level values\n");
  // The bottom frame has depth 0, so top-level values start at the margin, labelled [0], [1] and
  // so on.
  frames_.push_back(tFrame());
  top().numbered = true;
  top().raw = true;
}

void tTextSink::startLine(std::string_view name, bool colon) {
  tFrame& frame = top();
  putIndentation(out_, 2 * static_cast<std::size_t>(frame.depth));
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
  // The first child gets the text that leads into the group, later ones a comma. A group that
  // stays empty never writes that lead.
  out_.put(frame.empty ? frame.before : ", ");
  frame.empty = false;
  if (frame.named) {
    out_.put(name);
    out_.put(": ");
  }
}

// The depth stays 0, as children of an inline frame start no line and need no indentation.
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
  frame.depth = top().depth + 1;
  frames_.push_back(frame);
}

void tTextSink::end() {
  // A lines frame has no closing text, because its last child already ended its line.
  out_.put(top().close);
  frames_.pop_back();
}

// Starts a line without looking at inline_, so the group on top must be a lines group. The size
// shown spans the whole object: offset 16 and end 58 give 42 bytes.
void tTextSink::beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                            bool known) {
  const bool label = top().numbered || !name.empty();
  startLine(name, true);
  out_.put(label ? " object " : "object ");
  putEscaped(out_, className);
  out_.put(" (offset ");
  out_.putDecimal(std::uint64_t{offset});
  out_.put(", ");
  out_.putDecimal(std::uint64_t{end - offset});
  out_.put(known ? " bytes)\n" : " bytes; class not known, raw values)\n");
  pushLines(!known, !known);
}

void tTextSink::beginList(std::string_view name, std::uint64_t count, tLayout layout) {
  // Inside a line, brackets mark where the nested list starts and stops, and the count is not
  // shown.
  if (top().inline_) {
    separate(name);
    out_.put('[');
    pushInline(false, "", "]");
    return;
  }
  // Copied now, because the label and the lead text depend on the parent, which is no longer on
  // top after a push.
  const bool numbered = top().numbered;
  startLine(name, false);
  if (!numbered) {
    out_.put(" (");
    out_.putDecimal(count);
    out_.put(')');
  }
  // An empty list ends its line at once: "guids (0)".
  if (layout == tLayout::kInline || count == 0) {
    pushInline(false, numbered ? " " : ": ", "\n");
  } else {
    out_.put(numbered ? "\n" : ":\n");
    pushLines(true, false);
  }
}

void tTextSink::beginRecord(std::string_view name, tLayout layout) {
  if (top().inline_) {
    separate(name);
    // A nested record gets no brackets, so its fields run on in the line as "name: value" pairs.
    pushInline(true, "", "");
    return;
  }
  // For an inline record the colon is part of this lead text, which is why startLine adds one only
  // for a record spread over lines.
  const char* before = top().numbered ? " " : (name.empty() ? "" : ": ");
  startLine(name, layout == tLayout::kLines);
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
    startLine(name, !top().numbered);
    if (label) out_.put(' ');
    if (raw) {
      out_.put(kindName(value.kind));
      out_.put(' ');
    }
    putScalar(out_, value);
    if (raw) {
      out_.put(" (offset ");
      out_.putDecimal(std::uint64_t{value.offset});
      out_.put(')');
    }
  }
  if (!meaning.word.empty()) {
    out_.put(" (");
    out_.put(meaning.word);
    // A name equal to the word is left out, so success reads "(success)" and not "(success:
    // success)".
    if (!meaning.name.empty() && meaning.name != meaning.word) {
      out_.put(": ");
      out_.put(meaning.name);
    }
    out_.put(')');
  }
  // In an inline group the line goes on; the newline comes from end() when the outermost inline
  // frame closes.
  if (!top().inline_) out_.put('\n');
}

}  // namespace zudirodTool
