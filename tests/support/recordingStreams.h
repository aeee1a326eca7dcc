// Test doubles of the broker's writer and reader. The recording writer keeps every call as a
// tStreamCall; the scripted reader answers each read from a list of tStreamCall, failing with
// kScriptMismatch when the next entry is of another kind or the script has run out.
#ifndef ZUDIROD_TESTS_RECORDING_STREAMS_H_
#define ZUDIROD_TESTS_RECORDING_STREAMS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "kaplo/stream.h"

namespace zudirodTest {

enum class tCallKind { kWideString, kI32, kU32, kU64, kF64, kObject };

struct tStreamCall {
  tCallKind kind;
  std::uint64_t bits;     // the value's bits: i32, u32, u64 as is; f64 by its representation
  std::u16string text;    // wide strings
  std::string className;  // objects: the class name of the object written

  static tStreamCall i32(std::int32_t v) {
    return {tCallKind::kI32, static_cast<std::uint32_t>(v), {}, {}};
  }
  static tStreamCall u32(std::uint32_t v) { return {tCallKind::kU32, v, {}, {}}; }
  static tStreamCall u64(std::uint64_t v) { return {tCallKind::kU64, v, {}, {}}; }
  static tStreamCall f64(double v);
  static tStreamCall wide(std::u16string v) {
    return {tCallKind::kWideString, 0, std::move(v), {}};
  }
  static tStreamCall object(std::string name) {
    return {tCallKind::kObject, 0, {}, std::move(name)};
  }

  bool operator==(const tStreamCall& other) const;
};

// Prints a call for test failure messages.
std::string describe(const tStreamCall& call);
void PrintTo(const tStreamCall& call, std::ostream* out);

// Records every write. writeObject records the object's class name and then lets the object
// write its body into this same writer, so the record shows the body's calls in place.
class tRecordingWriter : public nKAPLO100::iObjectWriter {
 public:
  void writeWideString(const char16_t* units, u32 length, i32& status) override;
  void writeI32(i32 value, i32& status) override;
  void writeU32(u32 value, i32& status) override;
  void writeU64(u64 value, i32& status) override;
  void writeF64(f64 value, i32& status) override;
  void writeObject(const nKAPLO100::iExternalizable& object, i32& status) override;

  std::vector<tStreamCall> calls;
};

// Replays a script. readObject makes the object by the class name of its entry through the
// broker's registry and lets it read its body from the following entries.
class tScriptedReader : public nKAPLO100::iObjectReader {
 public:
  static constexpr i32 kScriptMismatch = -77001;

  explicit tScriptedReader(std::vector<tStreamCall> script) : script_(std::move(script)) {}

  void readWideString(nKAPLO100::iWideStringSink& target, i32& status) override;
  i32 readI32(i32& status) override;
  u32 readU32(i32& status) override;
  u64 readU64(i32& status) override;
  f64 readF64(i32& status) override;
  nKAPLO100::iExternalizable* readObject(i32& status) override;

  // Entries not read yet.
  std::size_t remaining() const { return script_.size() - next_; }

 private:
  const tStreamCall* take(tCallKind kind, i32& status);

  std::vector<tStreamCall> script_;
  std::size_t next_ = 0;
};

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_RECORDING_STREAMS_H_
