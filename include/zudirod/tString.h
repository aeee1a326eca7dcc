// tString<Unit>: the component's strings, tNarrowString of bytes and tWideString of 16-bit
// units. Like tVector they never throw: an operation that gets no storage leaves the string
// valid, returns false and sets the failure flag, which stays set. Copy construction copies the
// flag (and yields an empty string when it gets no storage); assignment and clearing leave it.
// A wide string longer than kMaxWideStringLength units stops the system through ssHalt. A wide
// string of up to seven units keeps them inside itself and asks for no storage.
#ifndef ZUDIROD_TSTRING_H_
#define ZUDIROD_TSTRING_H_

#include <cstring>

#include "qel/halt.h"
#include "zudirod/internal/tFailureFlagAllocator.h"

namespace nVELDRA100 {

constexpr u32 kMaxWideStringLength = 0x7FFFFFFE;

template <class Unit>
class tString {
 public:
  typedef Unit value_type;

  // Units a wide string keeps inside itself, with their terminator, before it takes storage of
  // its own: a short text costs no allocation. A narrow string keeps none.
  static constexpr u32 kInlineUnits = sizeof(Unit) == 2 ? 7 : 0;

  tString() = default;
  tString(const Unit* units, u32 length) { assign(units, length); }
  // From a zero-terminated text.
  explicit tString(const Unit* text) { assign(text, lengthOf(text)); }
  tString(const tString& other) : failureFlag_(other.failureFlag_) {
    assign(other.data(), other.size_);
  }
  tString(tString&& other) noexcept : size_(other.size_), failureFlag_(other.failureFlag_) {
    if (other.onHeap()) {
      storage_.heap = other.storage_.heap;
      capacity_ = other.capacity_;
      other.storage_.local[0] = 0;
      other.capacity_ = kInlineUnits;
    } else {
      std::memcpy(storage_.local, other.storage_.local, sizeof storage_.local);
    }
    other.size_ = 0;
  }
  tString& operator=(const tString& other) {
    if (this != &other) assign(other.data(), other.size_);
    return *this;
  }
  ~tString() {
    if (onHeap()) tFailureFlagAllocator<Unit>::deallocate(storage_.heap);
  }

  u32 size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool failed() const { return failureFlag_ != 0; }
  u8 failureFlag() const { return failureFlag_; }

  // The units, always followed by a zero unit.
  const Unit* c_str() const { return onHeap() ? storage_.heap : storage_.local; }
  const Unit* data() const { return c_str(); }
  Unit* begin() { return units(); }
  Unit* end() { return units() + size_; }
  const Unit* begin() const { return c_str(); }
  const Unit* end() const { return c_str() + size_; }
  Unit& operator[](u32 index) { return units()[index]; }
  const Unit& operator[](u32 index) const { return c_str()[index]; }

  // Replaces the content with `units`, which must not point into this string. On a shortage
  // the string is left empty.
  bool assign(const Unit* units, u32 length) {
    clear();
    if (length == 0) return true;
    if (!reserve(length)) return false;
    std::memmove(this->units(), units, length * sizeof(Unit));
    size_ = length;
    return terminate();
  }

  // Appends `units`, which may lie in this string.
  bool append(const Unit* units, u32 length) {
    if (length == 0) return true;
    if (static_cast<std::uint64_t>(size_) + length > kLimit) return tooLong();
    if (size_ + length > capacity_) return regrow(grownCapacity(size_ + length), units, length);
    std::memmove(this->units() + size_, units, length * sizeof(Unit));
    size_ += length;
    return terminate();
  }

  bool push_back(Unit unit) { return append(&unit, 1); }

  // Replaces the content with one unit per byte of `bytes`, each the byte's unsigned value
  // (8-bit text widened). On a shortage the string is left empty.
  bool assignBytes(const char* bytes, u32 length) {
    clear();
    if (length == 0) return true;
    if (!reserve(length)) return false;
    Unit* target = units();
    for (u32 i = 0; i < length; ++i)
      target[i] = static_cast<Unit>(static_cast<unsigned char>(bytes[i]));
    size_ = length;
    return terminate();
  }

  // Makes room for `length` units and the terminator.
  bool reserve(u32 length) {
    if (length > kLimit) return tooLong();
    if (length <= capacity_) return true;
    return regrow(length, nullptr, 0);
  }

  // Sets the length to `length`; new units are zero.
  bool resize(u32 length) {
    if (length > capacity_ && !reserve(length)) return false;
    if (length > size_) std::memset(units() + size_, 0, (length - size_) * sizeof(Unit));
    size_ = length;
    return terminate();
  }

  void clear() {
    size_ = 0;
    terminate();
  }

  friend bool operator==(const tString& a, const tString& b) {
    return a.size_ == b.size_ && std::memcmp(a.c_str(), b.c_str(), a.size_ * sizeof(Unit)) == 0;
  }
  friend bool operator!=(const tString& a, const tString& b) { return !(a == b); }

 private:
  static constexpr std::uint64_t kLimit =
      sizeof(Unit) == 1 ? UINT32_MAX - 1 : std::uint64_t{kMaxWideStringLength};

  static u32 lengthOf(const Unit* text) {
    u32 length = 0;
    if (text != nullptr) {
      while (text[length] != 0) ++length;
    }
    return length;
  }

  static u32 grownCapacity(u32 needed) {
    const std::uint64_t doubled = std::uint64_t{needed} * 2;
    return doubled > kLimit ? needed : static_cast<u32>(doubled);
  }

  bool onHeap() const { return capacity_ > kInlineUnits; }
  Unit* units() { return onHeap() ? storage_.heap : storage_.local; }

  // Takes storage for `capacity` units and the terminator, holding the units and then `extra`,
  // which is copied before the old storage is released since it may lie in it.
  bool regrow(u32 capacity, const Unit* extra, u32 extraLength) {
    Unit* grown = tFailureFlagAllocator<Unit>::allocate(std::uint64_t{capacity} + 1, failureFlag_);
    if (grown == nullptr) return false;
    if (size_ > 0) std::memcpy(grown, c_str(), size_ * sizeof(Unit));
    if (extraLength > 0) std::memcpy(grown + size_, extra, extraLength * sizeof(Unit));
    if (onHeap()) tFailureFlagAllocator<Unit>::deallocate(storage_.heap);
    storage_.heap = grown;
    capacity_ = capacity;
    size_ += extraLength;
    return terminate();
  }

  bool tooLong() {
    if (sizeof(Unit) == 2) ssHalt("wide string longer than 0x7FFFFFFE units");
    failureFlag_ = 1;
    return false;
  }

  bool terminate() {
    units()[size_] = 0;
    return true;
  }

  // The units: inside the string while they fit (capacity_ is then kInlineUnits), else in
  // storage of the string's own.
  union tStorage {
    tStorage() : local() {}
    Unit* heap;
    Unit local[kInlineUnits + 1];
  } storage_;
  u32 size_ = 0;
  u32 capacity_ = kInlineUnits;
  u8 failureFlag_ = 0;
};

typedef tString<char> tNarrowString;
typedef tString<char16_t> tWideString;

}  // namespace nVELDRA100

#endif  // ZUDIROD_TSTRING_H_
