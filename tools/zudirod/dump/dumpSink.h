// What the dump's decoder tells its output, in stream order, as it goes: no part of the stream
// is kept in between, so the output holds no more than the nesting it is in.
//
// A stream is its top-level values. An object of a known class holds named fields (scalars,
// lists and records); an object of any other class, and the top of the stream, hold raw values
// (scalars and objects, unnamed). Lists and records say whether they fit on one line (kInline:
// scalars, or lists of scalars inside a record) or spread over lines (kLines), and where in the
// stream they start. A corrupt stream, which only the dump with offsets shows, opens with
// beginCorruptStream, and the bytes from where its decoding stopped to its end come last.
//
// tDumpSink itself ignores everything, for decoding that only checks a stream. A sink whose
// output has failed says so by stopped(); the decoder then stops at the next value.
#ifndef ZUDIROD_TOOL_DUMPSINK_H_
#define ZUDIROD_TOOL_DUMPSINK_H_

#include <cstdint>
#include <string_view>

#include "qel/types.h"
#include "tools/zudirod/decodedValue.h"
#include "tools/zudirod/dump/byteCursor.h"
#include "tools/zudirod/dump/usageNames.h"

namespace zudirodTool {

enum class tLayout { kInline, kLines };

// The offset of something that has none in the stream, such as a list the decoder derives, and
// the end of an object whose end tag is not there. No stream has a byte there: the last byte of
// the longest is at kNoOffset - 1.
constexpr u32 kNoOffset = UINT32_MAX;

// What a scalar's number stands for, if anything: a word ("success", "i32", ...) and, for a
// status code, the name of its constant ("kStatusStreamTruncated").
struct tMeaning {
  constexpr tMeaning() = default;
  // Most meanings are a word alone.
  constexpr tMeaning(std::string_view word) : word(word) {}
  constexpr tMeaning(const char* word) : word(word) {}
  constexpr tMeaning(std::string_view word, std::string_view name) : word(word), name(name) {}

  std::string_view word;
  std::string_view name;
};

class tDumpSink {
 public:
  virtual ~tDumpSink() = default;

  // The names a client gives its usage codes, which the decoder gives as a usage's meaning
  // where the component gives it none; none unless set. `names` must outlive the decoding.
  void useUsageNames(const tUsageNames* names) { usageNames_ = names; }
  std::string_view usageNameOf(i32 usage) const {
    return usageNames_ != nullptr ? usageNames_->find(usage) : std::string_view();
  }

  // Whether the sink can take no more: its output failed.
  virtual bool stopped() const { return false; }

  virtual void beginStream(u32 /*size*/, u32 /*topLevelValues*/) {}
  // A stream that does not decode to its end, as `error` says.
  virtual void beginCorruptStream(u32 /*size*/, const tDecodeError& /*error*/) {}
  // The bytes from `offset` to `size` of `data`, which do not decode, as `message` says.
  virtual void undecodable(const u8* /*data*/, u32 /*offset*/, u32 /*size*/,
                           std::string_view /*message*/) {}
  virtual void endStream() {}

  // An object from `offset` to `end` (one past its end tag, or kNoOffset when the stream ends
  // before it), as the field `name` of its parent (empty for a raw value or a list item).
  // `className` is the stream's bytes, unescaped.
  virtual void beginObject(std::string_view /*name*/, std::string_view /*className*/,
                           u32 /*offset*/, u32 /*end*/, bool /*known*/) {}
  virtual void endObject() {}

  // A list of `count` items whose count is at `offset`.
  virtual void beginList(std::string_view /*name*/, std::uint64_t /*count*/, tLayout /*layout*/,
                         u32 /*offset*/) {}
  virtual void endList() {}

  // A record whose first field is at `offset`.
  virtual void beginRecord(std::string_view /*name*/, tLayout /*layout*/, u32 /*offset*/) {}
  virtual void endRecord() {}

  // A scalar, named unless raw or a list item; `meaning` says what its number stands for, if
  // anything.
  virtual void scalar(std::string_view /*name*/, const tDecodedValue& /*value*/,
                      const tMeaning& /*meaning*/) {}

  // What the dump concludes rather than reads, with no offset in the stream: a yes or no named
  // `name` with what it means, and a text named `name`.
  virtual void flag(std::string_view /*name*/, bool /*value*/, const tMeaning& /*meaning*/) {}
  virtual void note(std::string_view /*name*/, std::string_view /*text*/) {}

 private:
  const tUsageNames* usageNames_ = nullptr;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_DUMPSINK_H_
