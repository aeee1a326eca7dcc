// The dump's decoder: reads the bytes of a broker stream and tells a sink (dumpSink.h) what
// they hold as it goes, reading the encoding itself rather than through the classes, so that it
// can show classes nobody has registered and streams that no class would accept.
//
// A stream is a sequence of values, usually objects. An object of a class whose form is known
// (classForms.h) gets named fields; any other object gets the raw values of its body. Objects
// nest at most as deep as the broker allows. The first thing that does not fit the encoding or
// a known form stops the decoding with the byte offset and what was expected there.
//
// Dumping is two passes over bytes held in memory: checkStream decodes without output, and only
// a stream it accepts goes to writeStream. Each pass decodes each value once: before the sink
// hears of an object, writeStream finds where the object ends by stepping over the tags and
// lengths of its values, reading none of them. Neither pass keeps any of the stream's content:
// their memory is bounded by the nesting depth. Once the sink has stopped (its output failed),
// the decoding stops before the next value, as at a failure at that offset.
#ifndef ZUDIROD_TOOL_STREAMDECODER_H_
#define ZUDIROD_TOOL_STREAMDECODER_H_

#include <string>
#include <string_view>

#include "qel/types.h"
#include "tools/zudirod/dump/byteCursor.h"
#include "tools/zudirod/dump/dumpSink.h"

namespace zudirodTool {

// How much of a stream has been checked: its first `values` top-level values, which end at
// byte `end`.
struct tCheckedPrefix {
  u32 end = 0;
  u32 values = 0;
};

// None of these four throws: memory that runs out while they decode is a failure with
// `error.outOfMemory` set, so that no exception leaves the renderer library (on win32 one would
// not unwind into the program that called it: each module has its own unwinder).
//
// Decodes the first `size` bytes of `data` without output, from the end of the prefix `checked`
// on, and moves `checked` past each top-level value read whole, so that the check of a longer
// stream that starts with the same bytes can go on from there. On failure `error` says where
// and why. An empty stream is a failure: it holds no object.
bool checkStream(const u8* data, u32 size, tCheckedPrefix& checked, tDecodeError& error);

// The same for a whole stream: on success `topLevelValues` is the number of values at the top
// of the stream.
bool checkStream(const u8* data, u32 size, u32& topLevelValues, tDecodeError& error);

// Decodes all of `data`, which checkStream accepted with `topLevelValues`, to `sink`. Returns
// false, with `error`, if the stream is not the one checkStream accepted, or when the sink
// stopped: then `error` holds the offset where the decoding stopped.
bool writeStream(const u8* data, u32 size, u32 topLevelValues, tDumpSink& sink,
                 tDecodeError& error);

// Decodes `data`, which checkStream refused with `found`, to `sink` as far as it decodes, then
// tells the sink the bytes from there to the end: the dump with offsets of a corrupt stream. An
// object whose bytes end before its end tag has the end kNoOffset. Returns false, with `error`,
// when the decoding stopped anywhere else than where `found` says, as when the sink stopped.
bool writeCorruptStream(const u8* data, u32 size, const tDecodeError& found, tDumpSink& sink,
                        tDecodeError& error);

// What a decoding is for: a check, without output, or output of a stream the check accepted,
// or of one it refused.
enum class tPass { kCheck, kWrite, kWriteCorrupt };

class tStreamDecoder {
 public:
  // Each pass but kCheck finds each object's end, by stepping over its values, before the sink
  // hears of the object.
  tStreamDecoder(const tByteCursor& cursor, tDumpSink& sink, tPass pass)
      : cursor_(cursor), sink_(sink), pass_(pass) {}

  // Decodes values up to the end of the bytes; `count` receives how many.
  bool readValues(u32& count);

  // Decodes one value at the top of the stream.
  bool readTopLevelValue();

  // Reads one object (begin tag, class name, body, end tag) as the field `name` of its parent.
  // `what` names the object in a failure.
  bool readObject(std::string_view name, const tExpected& what);

  // Whether the sink still takes output; once it has stopped, records a failure at the
  // cursor and returns false. Called before each value of a sequence.
  bool sinkTakesMore();

  tByteCursor& cursor() { return cursor_; }
  tDumpSink& sink() { return sink_; }
  const tDecodeError& error() const { return cursor_.error(); }

 private:
  // The body of an object of an unknown class: raw values and nested objects up to the end tag.
  bool readRawBody(std::string_view className);
  bool readRawValue(const tExpected& what);

  // Where the object that opens at the cursor ends, or kNoOffset when its bytes end before it
  // does (kWriteCorrupt only; kWrite fails).
  bool measureObject(u32& end);

  tByteCursor cursor_;
  tDumpSink& sink_;
  tPass pass_;
  u32 depth_ = 0;  // objects open
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_STREAMDECODER_H_
