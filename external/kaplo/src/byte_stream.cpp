/*
 * Turns numbers, strings of 16-bit units and nested objects into a byte stream and back. Each
 * value is a tag byte and a payload, low byte first; a string or a class name has a u32 length in
 * between. The writer appends to one growing buffer through extend, and the reader moves position_
 * forward through take and takeLength. For an object both pass themselves to its writeExternal or
 * readExternal, which call back into the same stream, so a body must be read in the order and
 * kinds it was written.
 */
#include "kaplo/byte_stream.h"

#include <cstdint>
#include <cstring>

#include "external/kaplo/src/entry_counts.h"
#include "kaplo/status_codes.h"
#include "qel/memory.h"

namespace nKAPLO100 {

namespace {

constexpr u32 kFirstCapacity = 64;
constexpr std::uint64_t kLargestSize = 0xFFFFFFFFu;
// Tag and u32 length that open a wide string or an object.
constexpr u32 kLengthHeaderSize = 5;

void putU32(u8* out, u32 value) {
  out[0] = static_cast<u8>(value);
  out[1] = static_cast<u8>(value >> 8);
  out[2] = static_cast<u8>(value >> 16);
  out[3] = static_cast<u8>(value >> 24);
}

u32 getU32(const u8* in) {
  return static_cast<u32>(in[0]) | static_cast<u32>(in[1]) << 8 | static_cast<u32>(in[2]) << 16 |
         static_cast<u32>(in[3]) << 24;
}

void putU64(u8* out, std::uint64_t value) {
  putU32(out, static_cast<u32>(value));
  putU32(out + 4, static_cast<u32>(value >> 32));
}

std::uint64_t getU64(const u8* in) {
  return std::uint64_t{getU32(in)} | std::uint64_t{getU32(in + 4)} << 32;
}

// 16-bit units in the stream's byte order, low byte first. Where the processor keeps them in that
// order too, they are copied as they are.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
void putUnits(u8* out, const char16_t* units, u32 length) {
  if (length > 0) std::memcpy(out, units, 2 * std::size_t{length});
}

void getUnits(char16_t* units, const u8* in, u32 length) {
  if (length > 0) std::memcpy(units, in, 2 * std::size_t{length});
}
#else
void putUnits(u8* out, const char16_t* units, u32 length) {
  for (u32 i = 0; i < length; ++i) {
    out[2 * i] = static_cast<u8>(units[i]);
    out[2 * i + 1] = static_cast<u8>(units[i] >> 8);
  }
}

void getUnits(char16_t* units, const u8* in, u32 length) {
  for (u32 i = 0; i < length; ++i) {
    units[i] = static_cast<char16_t>(in[2 * i] | in[2 * i + 1] << 8);
  }
}
#endif

// Grows the writer's buffer to hold `count` more bytes behind its `size` bytes: the rare half of
// extend, out of line so that the common one stays a compare and an add wherever it inlines.
[[gnu::noinline]] bool growBuffer(u8*& data, u32 size, u32& capacity, u32 count, i32& status) {
  // Summed in 64 bits, because size + count can pass what a u32 holds.
  const std::uint64_t needed = std::uint64_t{size} + count;
  // Doubling from the current capacity: with capacity 64, size 60 and count 200, 260 bytes are
  // needed and 64 grows through 128 and 256 to 512.
  std::uint64_t grown = capacity == 0 ? kFirstCapacity : capacity;
  while (grown < needed) grown *= 2;
  // Doubling 2^31 gives 2^32, one more than a u32 capacity can record. The cut still leaves room
  // for `needed`, which the next step checks against the same limit.
  if (grown > kLargestSize) grown = kLargestSize;
  u8* storage = needed <= kLargestSize
                    ? static_cast<u8*>(_memNewUsingCRT(static_cast<u32>(grown), 0, nullptr))
                    : nullptr;
  if (storage == nullptr) {
    mergeStatus(status, kStatusNoStorage);
    return false;
  }
  // The old buffer is released only once its bytes are in the new one; when storage runs out, the
  // writer keeps what it has.
  if (size > 0) std::memcpy(storage, data, size);
  _memDelete(data);
  data = storage;
  capacity = static_cast<u32>(grown);
  return true;
}

// The broker's calls out to its clients' objects: while they run, the clients' calls back in
// are counted as calls from outside.
tClass classOf(const iExternalizable& object, i32& status) {
  const tCallOut out;
  return object.getClass(status);
}

iExternalizable* externalizableOf(tObject& object) {
  const tCallOut out;
  // tObject is a virtual base, so no static_cast leads down from it. The object finds the part
  // itself, and the void pointer it returns already points at that part.
  return static_cast<iExternalizable*>(object.___ZERAZADynamicCast(&iExternalizable::___classID));
}

char16_t* unitsFrom(iWideStringSink& target, u32 length) {
  const tCallOut out;
  return target.prepareUnits(length);
}

// Destroys an object the reader made, through its class, whatever the reader's status holds.
void destroyRead(const tClass& objectClass, tObject* object) {
  // The callback starts from a status of 0, since it decides for itself what a negative one means.
  // Its own failure is dropped, so the reader's first error stands.
  i32 local = 0;
  objectClass.deleteInstance(object, local);
}

}  // namespace

// tByteStreamWriter

tByteStreamWriter::~tByteStreamWriter() {
  const tEntry counted;
  _memDelete(data_);
}

// Inline: every write of this file calls it, and only this file.
inline u8* tByteStreamWriter::extend(u32 count, i32& status) {
  if (status < 0) return nullptr;
  // Compares with the free room instead of adding to size_, which could wrap. size_ stays within
  // capacity_, so the subtraction cannot.
  if (count > capacity_ - size_ && !growBuffer(data_, size_, capacity_, count, status)) {
    return nullptr;
  }
  u8* room = data_ + size_;
  // The bytes count as written from here on, so the caller must fill all of them. The pointer
  // holds only until the next extend, which may move the buffer.
  size_ += count;
  return room;
}

void tByteStreamWriter::putTagged(u8 tag, const void* payload, u32 length, i32& status) {
  u8* room = extend(1 + length, status);
  if (room == nullptr) return;
  room[0] = tag;
  if (length > 0) std::memcpy(room + 1, payload, length);
}

void tByteStreamWriter::writeWideString(const char16_t* units, u32 length, i32& status) {
  const tEntry counted;
  if (status < 0) return;
  // The limit keeps header and units within a u32 size: at most 2147483645 units, and 5 + 2 *
  // 2147483645 is exactly 0xFFFFFFFF. A null pointer is accepted for an empty string.
  if ((units == nullptr && length > 0) || length > (kLargestSize - kLengthHeaderSize) / 2) {
    mergeStatus(status, kStatusStreamBadLength);
    return;
  }
  u8* room = extend(kLengthHeaderSize + 2 * length, status);
  if (room == nullptr) return;
  room[0] = kTagWideString;
  putU32(room + 1, length);
  putUnits(room + kLengthHeaderSize, units, length);
}

void tByteStreamWriter::writeI32(i32 value, i32& status) {
  const tEntry counted;
  u8* room = extend(5, status);
  if (room == nullptr) return;
  room[0] = kTagI32;
  // The cast keeps the bit pattern: -1 is stored as four 0xFF bytes, and readI32 casts it back.
  putU32(room + 1, static_cast<u32>(value));
}

void tByteStreamWriter::writeU32(u32 value, i32& status) {
  const tEntry counted;
  u8* room = extend(5, status);
  if (room == nullptr) return;
  room[0] = kTagU32;
  putU32(room + 1, value);
}

void tByteStreamWriter::writeU64(u64 value, i32& status) {
  const tEntry counted;
  u8* room = extend(9, status);
  if (room == nullptr) return;
  room[0] = kTagU64;
  putU64(room + 1, value.value());
}

void tByteStreamWriter::writeF64(f64 value, i32& status) {
  const tEntry counted;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  u8* room = extend(9, status);
  if (room == nullptr) return;
  room[0] = kTagF64;
  putU64(room + 1, bits);
}

void tByteStreamWriter::writeObject(const iExternalizable& object, i32& status) {
  const tEntry counted;
  if (status < 0) return;
  const tClass objectClass = classOf(object, status);
  // On failure getName returns an empty string, so strlen is valid here. The length of 0 then adds
  // kStatusNoClassName, which mergeStatus ignores because the earlier error stays.
  const char* name = objectClass.getName(status);
  const u32 length = static_cast<u32>(std::strlen(name));
  if (length == 0) mergeStatus(status, kStatusNoClassName);
  if (length > kMaxClassNameLength) mergeStatus(status, kStatusStreamBadLength);
  if (status < 0) return;
  u8* room = extend(kLengthHeaderSize + length, status);
  if (room == nullptr) return;
  room[0] = kTagObjectBegin;
  putU32(room + 1, length);
  std::memcpy(room + kLengthHeaderSize, name, length);
  {
    const tCallOut out;
    // The body comes back into this writer and may grow the buffer, so `room` must not be used
    // after this call.
    object.writeExternal(*this, status);
  }
  // Not written when the body failed, as extend refuses a negative status. The header and the part
  // of the body already written stay in the buffer.
  putTagged(kTagObjectEnd, nullptr, 0, status);
}

// tByteStreamReader

tByteStreamReader::~tByteStreamReader() { const tEntry counted; }

// Inline: every read of this file calls it, and only this file.
inline const u8* tByteStreamReader::take(u8 tag, u32 length, i32& status) {
  // position_ moves only on success, so a value of another kind or one cut short is left unread.
  // The tag is compared before the length, so another kind is reported as such even near the end.
  if (status < 0) return nullptr;
  const u32 remaining = size_ - position_;
  if (remaining == 0) {
    mergeStatus(status, kStatusStreamTruncated);
    return nullptr;
  }
  if (data_[position_] != tag) {
    mergeStatus(status, kStatusStreamWrongTag);
    return nullptr;
  }
  // At least the tag remains here, so the subtraction cannot wrap. With 5 bytes left, a payload of
  // 4 just fits.
  if (remaining - 1 < length) {
    mergeStatus(status, kStatusStreamTruncated);
    return nullptr;
  }
  const u8* payload = data_ + position_ + 1;
  position_ += 1 + length;
  return payload;
}

// On success position_ stands at the first unit, and all `length` units are known to lie within
// the stream; the callers' copies rely on this. The product is taken in 64 bits, since 0x80000000
// units of 2 bytes would wrap to 0 in 32.
bool tByteStreamReader::takeLength(u8 tag, u32 unitSize, u32& length, i32& status) {
  const u8* header = take(tag, 4, status);
  if (header == nullptr) return false;
  length = getU32(header);
  // Checked before anyone sets storage aside for the units, so that a hostile length costs
  // nothing.
  if (std::uint64_t{length} * unitSize > remaining()) {
    // Steps back over tag and length, so that this failure too leaves the value unread.
    position_ -= kLengthHeaderSize;
    mergeStatus(status, kStatusStreamBadLength);
    return false;
  }
  return true;
}

void tByteStreamReader::readWideString(iWideStringSink& target, i32& status) {
  const tEntry counted;
  u32 length = 0;
  if (!takeLength(kTagWideString, 2, length, status)) return;
  const u8* in = data_ + position_;
  // Moved before the sink is asked, so that the stream stands at the next value even when the sink
  // has no room and the units are dropped.
  position_ += 2 * length;
  char16_t* units = unitsFrom(target, length);
  if (units == nullptr) return;
  getUnits(units, in, length);
}

i32 tByteStreamReader::readI32(i32& status) {
  const tEntry counted;
  const u8* payload = take(kTagI32, 4, status);
  // A stored 0 and a failed read return the same value; only the status tells them apart.
  return payload != nullptr ? static_cast<i32>(getU32(payload)) : 0;
}

u32 tByteStreamReader::readU32(i32& status) {
  const tEntry counted;
  const u8* payload = take(kTagU32, 4, status);
  return payload != nullptr ? getU32(payload) : 0;
}

u64 tByteStreamReader::readU64(i32& status) {
  const tEntry counted;
  const u8* payload = take(kTagU64, 8, status);
  return payload != nullptr ? u64(getU64(payload)) : u64();
}

f64 tByteStreamReader::readF64(i32& status) {
  const tEntry counted;
  const u8* payload = take(kTagF64, 8, status);
  if (payload == nullptr) return 0.0;
  const std::uint64_t bits = getU64(payload);
  f64 value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

iExternalizable* tByteStreamReader::readObject(i32& status) {
  const tEntry counted;
  if (status < 0) return nullptr;
  // Each nested object recurses through readExternal, so the limit bounds the call stack that a
  // stream can use up.
  if (depth_ >= kMaxObjectNesting) {
    mergeStatus(status, kStatusNestingTooDeep);
    return nullptr;
  }
  u32 length = 0;
  if (!takeLength(kTagObjectBegin, 1, length, status)) return nullptr;
  if (length > kMaxClassNameLength) {
    mergeStatus(status, kStatusStreamBadLength);
    return nullptr;
  }
  // The writer never writes a nameless object, so the reader never makes one.
  if (length == 0) {
    mergeStatus(status, kStatusNoClassName);
    return nullptr;
  }
  char name[kMaxClassNameLength + 1];
  std::memcpy(name, data_ + position_, length);
  name[length] = '\0';
  position_ += length;
  // A name with a NUL inside would otherwise find the class named by its first part.
  if (std::memchr(name, '\0', length) != nullptr) {
    mergeStatus(status, kStatusUnknownClass);
    return nullptr;
  }

  const tClass objectClass = tClass::forName(name, status);
  // A failed forName leaves a negative status, on which newInstance makes nothing. The
  // kStatusNoObject below therefore sticks only when the factory returned null without reporting
  // an error.
  tObject* object = objectClass.newInstance(status);
  if (object == nullptr) {
    mergeStatus(status, kStatusNoObject);
    return nullptr;
  }
  auto* externalizable = externalizableOf(*object);
  if (externalizable == nullptr) {
    mergeStatus(status, kStatusNotExternalizable);
    destroyRead(objectClass, object);
    return nullptr;
  }

  ++depth_;
  {
    const tCallOut out;
    externalizable->readExternal(*this, status);
  }
  --depth_;
  if (status >= 0) {
    // The end tag must follow directly, so a body that reads fewer values than were written is
    // caught here. The test for remaining bytes comes first because data_[position_] would
    // otherwise lie past the end.
    if (remaining() == 0 || data_[position_] != kTagObjectEnd) {
      mergeStatus(status, kStatusObjectNotClosed);
    } else {
      ++position_;
    }
  }
  // Also reached when the factory returned an object together with an error: that object is
  // destroyed here and not handed out.
  if (status < 0) {
    destroyRead(objectClass, object);
    return nullptr;
  }
  return externalizable;
}

}  // namespace nKAPLO100
