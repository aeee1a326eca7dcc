#include "streamDecoder.h"

#include "classForms.h"
#include "kaplo/byte_stream.h"

namespace zudirodTool {

bool tStreamDecoder::decode(tDecodedStream& stream) {
  stream.size = cursor_.size();
  stream.values.clear();
  if (cursor_.atEnd()) return cursor_.fail(0, "expected an object, but the stream is empty");
  while (!cursor_.atEnd()) {
    tDecodedValue value;
    if (!readRawValue("a value at the top of the stream", value)) return false;
    stream.values.push_back(std::move(value));
  }
  return true;
}

bool tStreamDecoder::readRawValue(const std::string& what, tDecodedValue& value) {
  u8 tag = 0;
  cursor_.peekTag(tag);
  if (tag == nKAPLO100::kTagObjectBegin) return readObject(what, value);
  if (tag == nKAPLO100::kTagObjectEnd) {
    return cursor_.fail(cursor_.position(),
                        "expected " + what + ", but found the end tag 0x07 with no object open");
  }
  return cursor_.readAnyScalar(what, value);
}

bool tStreamDecoder::readObject(const std::string& what, tDecodedValue& object) {
  const std::string name = object.name;
  object = tDecodedValue();
  object.kind = tValueKind::kObject;
  object.name = name;
  if (!cursor_.readObjectBegin(what, object.className, object.offset)) return false;
  if (depth_ == nKAPLO100::kMaxObjectNesting) {
    return cursor_.fail(object.offset, "expected " + what + ", but objects nest deeper than " +
                                           std::to_string(nKAPLO100::kMaxObjectNesting) +
                                           " levels here");
  }
  ++depth_;
  const tBodyDecoder body = findBodyDecoder(object.className);
  object.knownClass = body != nullptr;
  const bool read = body != nullptr ? body(*this, object) : readRawBody(object);
  --depth_;
  if (!read || !cursor_.readObjectEnd(object.className)) return false;
  object.end = cursor_.position();
  return true;
}

bool tStreamDecoder::readRawBody(tDecodedValue& object) {
  const std::string what = "a value of " + object.className + " or its end tag";
  u8 tag = 0;
  while (cursor_.peekTag(tag) && tag != nKAPLO100::kTagObjectEnd) {
    tDecodedValue value;
    if (!readRawValue(what, value)) return false;
    addChild(object, std::move(value));
  }
  return true;
}

}  // namespace zudirodTool
