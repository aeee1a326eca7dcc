// The dump's text output: a stream as indented lines for a person to read, written as the
// decoder goes.
//
// Each object opens with its class name, its offset and size; its fields follow, indented, as
// "name: value", a number that means something followed by its meaning in parentheses ("(i32)",
// "(error: kStatusStreamTruncated)"). Lists of plain values and records of plain values fit on one
// line; anything holding an object or a record is spread over lines, its items numbered [i]. The
// raw values of an object whose class is not known are shown with their kind and offset. Class
// names are escaped (escapeText, valueText.h), wide strings quoted.
//
// With offsets, for a person who reads a stream byte by byte, every line starts with the byte
// offset in the stream of what it shows, right-aligned in kOffsetColumns columns (blank for
// what the stream does not hold, such as a count of missing values), and every field, list item
// and record takes a line of its own. A corrupt stream is shown as far as it decodes; then a
// line says why the decoding stops, and the bytes from there to the end follow, 16 to a line
// in hexadecimal and as ASCII.
#ifndef ZUDIROD_TOOL_TEXTOUTPUT_H_
#define ZUDIROD_TOOL_TEXTOUTPUT_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/zudirod/dump/dumpSink.h"
#include "tools/zudirod/dumpOutput.h"

namespace zudirodTool {

class tTextSink : public tDumpSink {
 public:
  static constexpr std::size_t kOffsetColumns = 10;
  // Lines are indented two columns per level of nesting up to this many levels, as in JSON.
  static constexpr int kMaxIndentDepth = 16;

  explicit tTextSink(tOutput& out, bool offsets = false) : out_(out), offsets_(offsets) {}

  void beginStream(u32 size, u32 topLevelValues) override;
  void beginCorruptStream(u32 size, const tDecodeError& error) override;
  void undecodable(const u8* data, u32 offset, u32 size, std::string_view message) override;
  void endStream() override { frames_.clear(); }
  void beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                   bool known) override;
  void endObject() override { end(); }
  void beginList(std::string_view name, std::uint64_t count, tLayout layout, u32 offset) override;
  void endList() override { end(); }
  void beginRecord(std::string_view name, tLayout layout, u32 offset) override;
  void endRecord() override { end(); }
  void scalar(std::string_view name, const tDecodedValue& value, const tMeaning& meaning) override;
  void flag(std::string_view name, bool value, const tMeaning& meaning) override;
  void note(std::string_view name, std::string_view text) override;
  bool stopped() const override { return out_.failed(); }

 private:
  // What is open: a group whose children go on lines of their own, or one on a single line.
  struct tFrame {
    bool inline_ = false;
    bool numbered = false;    // lines: children are labelled [i]
    bool raw = false;         // lines: scalars are shown with their kind and offset
    bool named = false;       // inline: children are labelled "name: "
    std::string_view before;  // inline: what comes before the first child
    std::string_view close;   // inline: what ends the group, "\n" when it ends its line
    bool empty = true;        // inline: no child yet
    std::uint64_t next = 0;   // lines: the index of the next child
    int depth = 0;            // lines: the indentation of the children
  };

  tFrame& top() { return frames_.back(); }
  // The top of a stream's lines.
  void pushStream();
  // Starts a line for the next child of the lines group on top, with its label: [i] when the
  // group numbers its children, else `name`, followed by a colon if `colon`. With offsets the
  // line starts with `offset`.
  void startLine(std::string_view name, bool colon, u32 offset);
  // With offsets, the column of a line that shows what starts at `offset`.
  void putOffset(u32 offset);
  // A list or record laid out as `layout` asks, or on lines of its own with offsets.
  tLayout effective(tLayout layout) const { return offsets_ ? tLayout::kLines : layout; }
  // Separates the next child of the one-line group on top from what came before.
  void separate(std::string_view name);
  // Starts what the dump concludes, named `name`, and puts its `text`.
  void putDerived(std::string_view name, std::string_view text);
  // Ends a scalar's output with its meaning, and its line if it has one of its own.
  void endScalar(const tMeaning& meaning);
  void pushInline(bool named, std::string_view before, std::string_view close);
  void pushLines(bool numbered, bool raw);
  void end();

  tOutput& out_;
  const bool offsets_;
  std::vector<tFrame> frames_;  // as deep as the nesting
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_TEXTOUTPUT_H_
