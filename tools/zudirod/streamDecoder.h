// The dump's decoder: turns the bytes of a broker stream into decoded values, reading the
// encoding itself rather than through the classes, so that it can show classes nobody has
// registered and streams that no class would accept.
//
// A stream is a sequence of values, usually objects. An object of a class whose form is known
// (classForms.h) gets named fields; any other object gets the raw values of its body. Objects
// nest at most as deep as the broker allows. The first thing that does not fit the encoding or
// a known form stops the decoding with the byte offset and what was expected there.
#ifndef ZUDIROD_TOOL_STREAMDECODER_H_
#define ZUDIROD_TOOL_STREAMDECODER_H_

#include <string>
#include <vector>

#include "byteCursor.h"
#include "decodedValue.h"
#include "qel/types.h"

namespace zudirodTool {

struct tDecodedStream {
  u32 size = 0;
  std::vector<tDecodedValue> values;  // the top-level values, in stream order
};

class tStreamDecoder {
 public:
  tStreamDecoder(const u8* data, u32 size) : cursor_(data, size) {}

  // Decodes the whole stream. An empty stream is a failure: it holds no object.
  bool decode(tDecodedStream& stream);

  // Reads one object (begin tag, class name, body, end tag) into `object`. `what` names the
  // object in a failure.
  bool readObject(const std::string& what, tDecodedValue& object);

  tByteCursor& cursor() { return cursor_; }
  const tDecodeError& error() const { return cursor_.error(); }

 private:
  // The body of an object of an unknown class: raw values and nested objects up to the end tag.
  bool readRawBody(tDecodedValue& object);
  bool readRawValue(const std::string& what, tDecodedValue& value);

  tByteCursor cursor_;
  u32 depth_ = 0;  // objects open
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_STREAMDECODER_H_
