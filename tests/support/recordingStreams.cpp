/*
 * Keeps broker stream calls as values that tests can compare, print and replay. Each write appends
 * its entry unless status is already negative, and writeObject puts the body's entries after the
 * object's own. Reads go through take, which checks the kind and advances next_. A nested object's
 * body is read from the same position, so a recorded list replays in the order it was written.
 */
#include "tests/support/recordingStreams.h"

#include <cstring>
#include <ostream>

#include "kaplo/class.h"
#include "kaplo/status_codes.h"

namespace zudirodTest {

tStreamCall tStreamCall::f64(double v) {
  // The representation is copied, so equality tells -0.0 from 0.0 and finds a NaN equal to one
  // with the same bits.
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return {tCallKind::kF64, bits, {}, {}};
}

bool tStreamCall::operator==(const tStreamCall& other) const {
  return kind == other.kind && bits == other.bits && text == other.text &&
         className == other.className;
}

std::string describe(const tStreamCall& call) {
  switch (call.kind) {
    case tCallKind::kI32:
      // The bits hold a zero-extended u32: -5 is kept as 4294967291, and the cast brings back -5.
      return "i32 " + std::to_string(static_cast<std::int32_t>(call.bits));
    case tCallKind::kU32:
      return "u32 " + std::to_string(call.bits);
    case tCallKind::kU64:
      return "u64 " + std::to_string(call.bits);
    case tCallKind::kF64: {
      double v;
      std::memcpy(&v, &call.bits, sizeof v);
      return "f64 " + std::to_string(v);
    }
    case tCallKind::kWideString: {
      std::string text;
      for (char16_t unit : call.text) {
        // One '?' stands for each unit from 0x80 up, so a surrogate pair prints two and different
        // texts may print alike.
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
      }
      return "wide \"" + text + "\"";
    }
    case tCallKind::kObject:
      return "object " + call.className;
  }
  return "?";
}

void PrintTo(const tStreamCall& call, std::ostream* out) { *out << describe(call); }

void tRecordingWriter::writeWideString(const char16_t* units, u32 length, i32& status) {
  if (status < 0) return;
  calls.push_back(tStreamCall::wide(std::u16string(units, length)));
}

void tRecordingWriter::writeI32(i32 value, i32& status) {
  if (status < 0) return;
  calls.push_back(tStreamCall::i32(value));
}

void tRecordingWriter::writeU32(u32 value, i32& status) {
  if (status < 0) return;
  calls.push_back(tStreamCall::u32(value));
}

void tRecordingWriter::writeU64(u64 value, i32& status) {
  if (status < 0) return;
  calls.push_back(tStreamCall::u64(value.value()));
}

void tRecordingWriter::writeF64(f64 value, i32& status) {
  if (status < 0) return;
  calls.push_back(tStreamCall::f64(value));
}

void tRecordingWriter::writeObject(const nKAPLO100::iExternalizable& object, i32& status) {
  if (status < 0) return;
  nKAPLO100::tClass objectClass = object.getClass(status);
  calls.push_back(tStreamCall::object(objectClass.getName(status)));
  object.writeExternal(*this, status);
}

// A mismatch leaves next_ where it is: with the script u32 3, i32 -1, two readU32 calls give 3,
// then 0 with status -77001, and remaining() is still 1.
const tStreamCall* tScriptedReader::take(tCallKind kind, i32& status) {
  if (status < 0) return nullptr;
  if (next_ >= script_.size() || script_[next_].kind != kind) {
    status = kScriptMismatch;
    return nullptr;
  }
  return &script_[next_++];
}

void tScriptedReader::readWideString(nKAPLO100::iWideStringSink& target, i32& status) {
  const tStreamCall* call = take(tCallKind::kWideString, status);
  if (call == nullptr) return;
  char16_t* units = target.prepareUnits(static_cast<u32>(call->text.size()));
  // Each unit takes two bytes. When the target gives no room, the entry is already used up and
  // status is not changed here.
  if (units != nullptr) std::memcpy(units, call->text.data(), call->text.size() * 2);
}

i32 tScriptedReader::readI32(i32& status) {
  const tStreamCall* call = take(tCallKind::kI32, status);
  return call != nullptr ? static_cast<i32>(call->bits) : 0;
}

u32 tScriptedReader::readU32(i32& status) {
  const tStreamCall* call = take(tCallKind::kU32, status);
  return call != nullptr ? static_cast<u32>(call->bits) : 0;
}

u64 tScriptedReader::readU64(i32& status) {
  const tStreamCall* call = take(tCallKind::kU64, status);
  return call != nullptr ? u64(call->bits) : u64();
}

f64 tScriptedReader::readF64(i32& status) {
  const tStreamCall* call = take(tCallKind::kF64, status);
  if (call == nullptr) return 0.0;
  double v;
  std::memcpy(&v, &call->bits, sizeof v);
  return v;
}

nKAPLO100::iExternalizable* tScriptedReader::readObject(i32& status) {
  const tStreamCall* call = take(tCallKind::kObject, status);
  if (call == nullptr) return nullptr;
  nKAPLO100::tClass objectClass = nKAPLO100::tClass::forName(call->className.c_str(), status);
  nKAPLO100::tObject* object = objectClass.newInstance(status);
  if (object == nullptr) return nullptr;
  auto* externalizable = static_cast<nKAPLO100::iExternalizable*>(
      object->___ZERAZADynamicCast(&nKAPLO100::iExternalizable::___classID));
  if (externalizable == nullptr) {
    // A fresh status, so that a negative one from the caller cannot keep the destroy callback from
    // releasing the object.
    i32 local = 0;
    objectClass.deleteInstance(object, local);
    nKAPLO100::mergeStatus(status, nKAPLO100::kStatusNotExternalizable);
    return nullptr;
  }
  externalizable->readExternal(*this, status);
  // Returned even when reading the body failed, so the caller must check status as well as the
  // pointer.
  return externalizable;
}

}  // namespace zudirodTest
