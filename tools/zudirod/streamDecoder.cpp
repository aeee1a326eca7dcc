/*
 * Walks a stream and hands each value to a sink as soon as it is read, building no tree.
 * readObject and readRawValue call each other for nested objects, with depth_ counting those open.
 * A failure is recorded in the cursor and passed up as false, which ends the walk. checkStream
 * makes such a walk with its output ignored, and its count is what writeStream expects.
 */
#include "streamDecoder.h"

#include "classForms.h"
#include "kaplo/byte_stream.h"
#include "valueText.h"

namespace zudirodTool {

bool checkStream(const u8* data, u32 size, u32& topLevelValues, tDecodeError& error) {
  tDumpSink ignored;
  tStreamDecoder decoder(tByteCursor(data, size), ignored, false);
  const bool read = decoder.readValues(topLevelValues);
  if (!read) error = decoder.error();
  return read;
}

bool writeStream(const u8* data, u32 size, u32 topLevelValues, tDumpSink& sink,
                 tDecodeError& error) {
  tStreamDecoder decoder(tByteCursor(data, size), sink, true);
  sink.beginStream(size, topLevelValues);
  u32 count = 0;
  // Output has begun by now, so a failure leaves it partly written and without its endStream.
  if (!decoder.readValues(count)) {
    error = decoder.error();
    return false;
  }
  sink.endStream();
  if (count == topLevelValues) return true;
  error.offset = size;
  error.message = "the stream changed between its check and its output";
  return false;
}

namespace {

const tExpected kTopOfStream = named("a value at the top of the stream");

}  // namespace

bool tStreamDecoder::readValues(u32& count) {
  count = 0;
  if (cursor_.atEnd()) return cursor_.fail(0, "expected an object, but the stream is empty", true);
  while (!cursor_.atEnd()) {
    // Asking the sink before each value ends the walk soon after an output fails, instead of
    // decoding the rest for nothing.
    if (!sinkTakesMore() || !readRawValue(kTopOfStream)) return false;
    ++count;
  }
  return true;
}

bool tStreamDecoder::sinkTakesMore() {
  return !sink_.stopped() || cursor_.fail(cursor_.position(), "the output stopped here");
}

bool tStreamDecoder::readRawValue(const tExpected& what) {
  u8 tag = 0;
  cursor_.peekTag(tag);
  if (tag == nKAPLO100::kTagObjectBegin) return readObject("", what);
  // Only the top of the stream can get here, since readRawBody stops at an end tag before calling
  // this.
  if (tag == nKAPLO100::kTagObjectEnd) {
    return cursor_.fail(cursor_.position(), "expected " + what.text() +
                                                ", but found the end tag 0x07 with no object open");
  }
  tDecodedValue value;
  if (!cursor_.readAnyScalar(what, value)) return false;
  sink_.scalar("", value, "");
  return true;
}

// Finds where the object ends before its body is read, because beginObject is told the end. A
// second decoder runs ahead on its own cursor and cursor_ stays put. It does not measure in turn:
// a byte three objects deep is read 4 times, not 8. It takes over depth_ so that the nesting limit
// falls at the same place.
bool tStreamDecoder::measureObject(u32& end) {
  tDumpSink ignored;
  tStreamDecoder measure(cursor_, ignored, false, depth_);
  if (!measure.readObject("", tExpected()))
    return cursor_.fail(measure.error().offset, measure.error().message, measure.error().cutShort);
  end = measure.cursor().position();
  return true;
}

bool tStreamDecoder::readObject(std::string_view name, const tExpected& what) {
  u32 end = 0;
  // Measuring starts from the begin tag, so it has to come before readObjectBegin moves past it.
  if (measureObjects_ && !measureObject(end)) return false;
  std::string_view className;
  u32 offset = 0;
  if (!cursor_.readObjectBegin(what, className, offset)) return false;
  const std::string shownName = escapeText(className);
  // Tested before depth_ grows, so exactly kMaxObjectNesting objects may be open at once; this
  // also bounds the recursion.
  if (depth_ == nKAPLO100::kMaxObjectNesting) {
    return cursor_.fail(offset, "expected " + what.text() + ", but objects nest deeper than " +
                                    std::to_string(nKAPLO100::kMaxObjectNesting) + " levels here");
  }
  const tBodyDecoder body = findBodyDecoder(className);
  sink_.beginObject(name, className, offset, end, body != nullptr);
  ++depth_;
  const bool read = body != nullptr ? body(*this, shownName) : readRawBody(shownName);
  --depth_;
  // A body decoder that leaves values unread fails here, as the end tag must come next.
  if (!read || !cursor_.readObjectEnd(shownName)) return false;
  sink_.endObject();
  return true;
}

bool tStreamDecoder::readRawBody(const std::string& className) {
  tExpected what = fieldOf("a value", className);
  what.suffix = " or its end tag";
  u8 tag = 0;
  // The end tag is left for readObject. If the bytes run out first, the loop ends as well and
  // readObjectEnd reports it.
  while (cursor_.peekTag(tag) && tag != nKAPLO100::kTagObjectEnd) {
    if (!sinkTakesMore() || !readRawValue(what)) return false;
  }
  return true;
}

}  // namespace zudirodTool
