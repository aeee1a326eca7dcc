// The dump's JSON output: the same content as the text output, as one JSON document, written as
// the decoder goes.
//
//   {"size": <bytes>, "values": [<value>, ...]}
//
// or, for several inputs, {"inputs": [{"input": <name>, "size", "values"}, ...]}.
//
// An object is {"type": "object", "class", "known", "offset", "end", then "fields": {...} when
// its class is known, or "values": [...] with its raw values}. A raw value is {"type", "offset",
// "value"}. Fields of known classes are plain JSON values: numbers, strings (wide strings, and
// GUIDs in registry form), arrays for lists and objects for records; a field whose number has a
// meaning is followed by "<field>Meaning", and a status code by "<field>Name" too, the name of its
// constant. A u64 of the stream is a string of its decimal digits,
// as the common JSON mappings of binary formats write 64-bit integers: a reader that takes every
// number as a double (JavaScript, jq) would round 18446744073709551615 to 18446744073709552000.
// Counts the dump derives ("missing", at most 2^32) stay numbers. An f64 that JSON cannot hold
// is the string "NaN", "Infinity" or "-Infinity". A wide string with a surrogate unit that is
// not half of a pair is {"text": <the string with U+FFFD for each such unit>, "units": [<every
// unit as a number>]}.
// The document is ASCII: every other character is escaped as \uXXXX, a class name's bytes from
// 0x7F up each as one (\u0080 to \u00FF).
//
// Each member and element starts a line, indented two spaces per level of nesting up to
// kMaxIndentDepth levels; deeper lines stay at that indentation. The component's own streams
// nest no deeper than 8 levels, but objects of other classes and conflicting-attributes entries
// can nest objects as deep as the broker allows, 4 levels of JSON for each object: without the
// cap a line's indentation, and with it the output per byte of stream, would grow with that
// depth (a 16 KiB stream gave 4 MB). With it every line is at most 32 columns of indentation
// beside text that the stream's own bytes account for.
//
// Each separator goes out as one token with the next line's indentation, each key as the dump's
// own field name (an ASCII identifier, which needs no escaping) between its quotes.
#ifndef ZUDIROD_TOOL_JSONOUTPUT_H_
#define ZUDIROD_TOOL_JSONOUTPUT_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/zudirod/dump/dumpSink.h"
#include "tools/zudirod/dumpOutput.h"

namespace zudirodTool {

// Why an input gave no stream: its `kind` ("unreadable", "tooLarge", "corrupt", "outOfMemory"),
// what the message on standard error says, and for a corrupt stream its size and the offset at
// which it is corrupt.
struct tInputFailure {
  std::string_view kind;
  std::string_view message;
  bool located = false;
  u32 offset = 0;
  bool sized = false;
  u32 size = 0;
};

class tJsonSink : public tDumpSink {
 public:
  static constexpr int kMaxIndentDepth = 16;
  static constexpr std::size_t kReservedFrames = 64;

  // The frames are reserved up front, so that the calls the tool makes itself (beginInputs,
  // failedInput, at most 6 frames deep) allocate nothing inside the renderer library.
  explicit tJsonSink(tOutput& out) : out_(out) { frames_.reserve(kReservedFrames); }

  // Around the streams of several inputs: each stream is an element of "inputs", with the name
  // nameNextStream gave it.
  void beginInputs();
  void endInputs();
  void nameNextStream(std::string_view input) {
    nextInput_ = input;
    named_ = true;
  }

  // An input that gave no stream: {["input",] ["size",] "error": {"kind", ["offset",]
  // "message"}}, in place of the stream.
  void failedInput(const tInputFailure& failure);

  void beginStream(u32 size, u32 topLevelValues) override;
  void endStream() override;
  void beginObject(std::string_view name, std::string_view className, u32 offset, u32 end,
                   bool known) override;
  void endObject() override;
  void beginList(std::string_view name, std::uint64_t count, tLayout layout, u32 offset) override;
  void endList() override { close(); }
  void beginRecord(std::string_view name, tLayout layout, u32 offset) override;
  void endRecord() override { close(); }
  void scalar(std::string_view name, const tDecodedValue& value, const tMeaning& meaning) override;
  void flag(std::string_view name, bool value, const tMeaning& meaning) override;
  void note(std::string_view name, std::string_view text) override;
  bool stopped() const override { return out_.failed(); }

 private:
  // A JSON object or array that is open.
  struct tFrame {
    bool array = false;
    bool raw = false;   // an array of raw values: scalars as {"type", "offset", "value"}
    bool empty = true;  // no member or element yet
    int depth = 0;      // the indentation of its brackets
  };

  // Ends the line (after a comma with `comma`) and indents the next `depth` levels, at most
  // kMaxIndentDepth.
  void newLine(bool comma, int depth);
  // Starts the next member (named `name` followed by `suffix`) or element of what is open.
  void startEntry(std::string_view name, std::string_view suffix = {});
  void open(char bracket, bool raw);
  void close();
  void putValue(const tDecodedValue& value);
  void putF64(f64 value);
  // After the member `name`, its "<name>Meaning" and "<name>Name" where `meaning` has them.
  void putMeaning(std::string_view name, const tMeaning& meaning);
  void putMember(std::string_view name, std::string_view text);
  void putNumber(std::string_view name, u32 number);

  tOutput& out_;
  std::vector<tFrame> frames_;  // as deep as the nesting
  // Opens the next input's object, with its name when it has one.
  void beginInput();

  std::string_view nextInput_;  // the name of the next stream, if named_
  bool named_ = false;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_JSONOUTPUT_H_
