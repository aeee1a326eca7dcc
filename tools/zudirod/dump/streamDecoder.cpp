/*
 * Decodes a stream by recursive descent: a top-level value is a scalar or an object, and an
 * object's body goes to the decoder for its class or, without one, is read as raw values. The free
 * functions run this same descent with a different pass and sink, once to check and once to write.
 * A failure is recorded in the cursor and travels up as false, and the free functions copy it into
 * `error`. The writing functions compare their result with what the check found, so the bytes must
 * stay unchanged between the two.
 */
#include "tools/zudirod/dump/streamDecoder.h"

#include <new>

#include "kaplo/byte_stream.h"
#include "tools/zudirod/dump/classForms.h"
#include "tools/zudirod/valueText.h"

namespace zudirodTool {

namespace {

const tExpected kTopOfStream = named("a value at the top of the stream");
// Shared by the check and readValues, so that for an empty stream both report the same words,
// which writeCorruptStream compares.
const char* const kEmptyStream = "expected an object, but the stream is empty";

// Runs `decode`; memory that runs out ends it as a failure that says so.
template <class tDecode>
bool withoutThrowing(tDecodeError& error, tDecode decode) {
  try {
    return decode();
  } catch (const std::bad_alloc&) {
    error.offset = 0;
    // Clearing needs no memory, so handling the failure cannot run out again.
    error.message.clear();
    error.cutShort = false;
    error.outOfMemory = true;
    return false;
  }
}

}  // namespace

bool checkStream(const u8* data, u32 size, tCheckedPrefix& checked, tDecodeError& error) {
  return withoutThrowing(error, [&] {
    tDumpSink ignored;
    tStreamDecoder decoder(tByteCursor(data, size, checked.end), ignored, tPass::kCheck);
    bool read = size > 0 || decoder.cursor().fail(0, kEmptyStream, true);
    while (read && !decoder.cursor().atEnd()) {
      read = decoder.readTopLevelValue();
      if (read) {
        // Moved only after a whole value. If values end at 40 and 90 and the bytes run out at 100,
        // `checked` stays at 90 with 2 more values counted, and a later call with more bytes
        // decodes the third from its start.
        checked.end = decoder.cursor().position();
        ++checked.values;
      }
    }
    if (!read) error = decoder.error();
    return read;
  });
}

bool checkStream(const u8* data, u32 size, u32& topLevelValues, tDecodeError& error) {
  tCheckedPrefix checked;
  const bool read = checkStream(data, size, checked, error);
  // Set on failure too, to the number of values read before it.
  topLevelValues = checked.values;
  return read;
}

bool writeStream(const u8* data, u32 size, u32 topLevelValues, tDumpSink& sink,
                 tDecodeError& error) {
  return withoutThrowing(error, [&] {
    tStreamDecoder decoder(tByteCursor(data, size), sink, tPass::kWrite);
    sink.beginStream(size, topLevelValues);
    u32 count = 0;
    if (!decoder.readValues(count)) {
      error = decoder.error();
      return false;
    }
    sink.endStream();
    // The sink was given the count in beginStream, before anything was decoded, so it is compared
    // once the real one is known.
    if (count == topLevelValues) return true;
    error.offset = size;
    error.message = "the stream changed between its check and its output";
    return false;
  });
}

bool writeCorruptStream(const u8* data, u32 size, const tDecodeError& found, tDumpSink& sink,
                        tDecodeError& error) {
  return withoutThrowing(error, [&] {
    tStreamDecoder decoder(tByteCursor(data, size), sink, tPass::kWriteCorrupt);
    sink.beginCorruptStream(size, found);
    u32 count = 0;
    // Here decoding to the end is the failure: the check refused these bytes.
    if (decoder.readValues(count)) {
      error.offset = size;
      error.message = "the stream changed between its check and its output";
      return false;
    }
    error = decoder.error();
    // A sink that stopped also ends up here, since its message differs from the one found. Objects
    // still open at the failure get no endObject, only the undecodable bytes and endStream.
    if (error.offset != found.offset || error.message != found.message) return false;
    sink.undecodable(data, error.offset, size, error.message);
    sink.endStream();
    return true;
  });
}

bool tStreamDecoder::readValues(u32& count) {
  count = 0;
  if (cursor_.atEnd()) return cursor_.fail(0, kEmptyStream, true);
  while (!cursor_.atEnd()) {
    if (!readTopLevelValue()) return false;
    ++count;
  }
  return true;
}

bool tStreamDecoder::readTopLevelValue() { return sinkTakesMore() && readRawValue(kTopOfStream); }

bool tStreamDecoder::sinkTakesMore() {
  return !sink_.stopped() || cursor_.fail(cursor_.position(), "the output stopped here");
}

bool tStreamDecoder::readRawValue(const tExpected& what) {
  u8 tag = 0;
  cursor_.peekTag(tag);
  if (tag == nKAPLO100::kTagObjectBegin) return readObject("", what);
  // Only reached at the top of the stream, as readRawBody stops at an end tag before it calls
  // this.
  if (tag == nKAPLO100::kTagObjectEnd) {
    return cursor_.fail(cursor_.position(), "expected " + what.text() +
                                                ", but found the end tag 0x07 with no object open");
  }
  tDecodedValue value;
  if (!cursor_.readAnyScalar(what, value)) return false;
  sink_.scalar("", value, tMeaning());
  return true;
}

// A check skips the search because its sink ignores the end. `end` is then kNoOffset, which also
// turns off the comparison in readObject.
bool tStreamDecoder::measureObject(u32& end) {
  end = kNoOffset;
  if (pass_ == tPass::kCheck || cursor_.findObjectEnd(end)) return true;
  // The objects of a stream that checkStream accepted are whole.
  return pass_ == tPass::kWriteCorrupt ||
         cursor_.fail(cursor_.position(), "the stream changed between its check and its output");
}

bool tStreamDecoder::readObject(std::string_view name, const tExpected& what) {
  u32 end = 0;
  if (!measureObject(end)) return false;
  std::string_view className;
  u32 offset = 0;
  if (!cursor_.readObjectBegin(what, className, offset)) return false;
  // Tested before the sink hears of the object. With kMaxObjectNesting objects open the next one
  // fails, at the offset of its own start.
  if (depth_ == nKAPLO100::kMaxObjectNesting) {
    return cursor_.fail(offset, "expected " + what.text() + ", but objects nest deeper than " +
                                    std::to_string(nKAPLO100::kMaxObjectNesting) + " levels here");
  }
  const tBodyDecoder body = findBodyDecoder(className);
  sink_.beginObject(name, className, offset, end, body != nullptr);
  ++depth_;
  // A class's decoder comes back to readObject through *this for nested objects, so depth_ covers
  // both kinds of body.
  const bool read = body != nullptr ? body(*this, className) : readRawBody(className);
  --depth_;
  if (!read || !cursor_.readObjectEnd(className)) return false;
  // The sink was already told `end`, found by stepping over tags and lengths; decoding must arrive
  // at the same byte.
  if (end != kNoOffset && cursor_.position() != end) {
    return cursor_.fail(offset, "the object's extent by its tags is not the one it decoded to");
  }
  sink_.endObject();
  return true;
}

bool tStreamDecoder::readRawBody(std::string_view className) {
  tExpected what = fieldOf("a value", className);
  what.suffix = " or its end tag";
  u8 tag = 0;
  // Peeking leaves the end tag for readObjectEnd. When the bytes run out the loop ends as well,
  // and readObjectEnd is what fails.
  while (cursor_.peekTag(tag) && tag != nKAPLO100::kTagObjectEnd) {
    if (!sinkTakesMore() || !readRawValue(what)) return false;
  }
  return true;
}

}  // namespace zudirodTool
