// The dump's text output: a stream as indented lines for a person to read, written as the
// decoder goes.
//
// Each object opens with its class name, its offset and size; its fields follow, indented, as
// "name: value", a number that means something followed by its meaning in parentheses ("(i32)",
// "(error: kStatusStreamTruncated)"). Lists of plain values and records of plain values fit on one
// line; anything holding an object or a record is spread over lines, its items numbered [i]. The
// raw values of an object whose class is not known are shown with their kind and offset. Class
// names are escaped (escapeText, valueText.h), wide strings quoted.
#ifndef ZUDIROD_TOOL_TEXTOUTPUT_H_
#define ZUDIROD_TOOL_TEXTOUTPUT_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "dumpOutput.h"
#include "dumpSink.h"

namespace zudirodTool {

class tTextSink : public tDumpSink {
 public:
  explicit tTextSink(tOutput& out) : out_(out) {}

  void beginStream(u32 size, u32 topLevelValues) override;
  void endStream() override { frames_.pop_back(); }
  void beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                   bool known) override;
  void endObject() override { end(); }
  void beginList(std::string_view name, std::uint64_t count, tLayout layout) override;
  void endList() override { end(); }
  void beginRecord(std::string_view name, tLayout layout) override;
  void endRecord() override { end(); }
  void scalar(std::string_view name, const tDecodedValue& value, const tMeaning& meaning) override;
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
  // Starts a line for the next child of the lines group on top, with its label: [i] when the
  // group numbers its children, else `name`, followed by a colon if `colon`.
  void startLine(std::string_view name, bool colon);
  // Separates the next child of the one-line group on top from what came before.
  void separate(std::string_view name);
  void pushInline(bool named, std::string_view before, std::string_view close);
  void pushLines(bool numbered, bool raw);
  void end();

  tOutput& out_;
  std::vector<tFrame> frames_;  // as deep as the nesting
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_TEXTOUTPUT_H_
