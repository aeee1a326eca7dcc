// tVector<T>: the component's vector. It never throws: an operation that gets no storage does
// nothing, returns false, and sets the vector's failure flag, which stays set for the vector's
// whole life. Copy construction copies the source's flag; assignment, erasing and clearing leave
// the target's flag as it is. Elements are moved, never copied, when storage grows.
#ifndef ZUDIROD_TVECTOR_H_
#define ZUDIROD_TVECTOR_H_

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "zudirod/internal/tFailureFlagAllocator.h"

namespace nVELDRA100 {

template <class T>
class tVector {
 public:
  typedef T value_type;

  tVector() = default;
  tVector(const tVector& other) : failureFlag_(other.failureFlag_) { appendCopies(other); }
  tVector& operator=(const tVector& other) {
    if (this != &other) assign(other);
    return *this;
  }
  ~tVector() {
    clear();
    tFailureFlagAllocator<T>::deallocate(data_);
  }

  u32 size() const { return size_; }
  bool empty() const { return size_ == 0; }
  u32 capacity() const { return capacity_; }
  bool failed() const { return failureFlag_ != 0; }
  u8 failureFlag() const { return failureFlag_; }

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](u32 index) { return data_[index]; }
  const T& operator[](u32 index) const { return data_[index]; }
  T& back() { return data_[size_ - 1]; }

  // Appends a copy of `value` (which may be an element of this vector).
  bool push_back(const T& value) {
    if (size_ == capacity_) return growAndAppend(value);
    new (data_ + size_) T(value);
    ++size_;
    return true;
  }

  // Appends `value` by moving it in; `value` must not be an element of this vector.
  bool push_back(T&& value) {
    if (size_ == capacity_ && !grow()) return false;
    new (data_ + size_) T(std::move(value));
    ++size_;
    return true;
  }

  // Appends copies of all of `values` (which may lie in this vector), or nothing when storage
  // runs out.
  bool append(const T* values, u32 count) {
    if (count == 0) return true;
    if (static_cast<std::uint64_t>(size_) + count > UINT32_MAX) return fail();
    if (size_ + count <= capacity_) {
      for (u32 i = 0; i < count; ++i) new (data_ + size_ + i) T(values[i]);
    } else {
      const u32 capacity = growthFor(size_ + count);
      T* grown = tFailureFlagAllocator<T>::allocate(capacity, failureFlag_);
      if (grown == nullptr) return false;
      for (u32 i = 0; i < count; ++i) new (grown + size_ + i) T(values[i]);
      adopt(grown, capacity);
    }
    size_ += count;
    return true;
  }

  // Makes room for `count` elements in all.
  bool reserve(u32 count) {
    if (count <= capacity_) return true;
    T* grown = tFailureFlagAllocator<T>::allocate(count, failureFlag_);
    if (grown == nullptr) return false;
    adopt(grown, count);
    return true;
  }

  // Grows with value-initialised elements or shrinks to `count` elements.
  bool resize(u32 count) {
    if (count > capacity_ && !reserve(count)) return false;
    while (size_ > count) data_[--size_].~T();
    for (; size_ < count; ++size_) new (data_ + size_) T();
    return true;
  }

  // Destroys every element; the storage and the flag stay.
  void clear() {
    while (size_ > 0) data_[--size_].~T();
  }

  // Replaces the content with copies of `other`'s elements; the flag is not copied. When
  // storage runs out the vector is left empty with its flag set.
  bool assign(const tVector& other) {
    if (this == &other) return true;
    clear();
    return appendCopies(other);
  }

 private:
  // The rare halves of push_back, out of line so that appending where there is room stays a
  // compare and a store wherever push_back is inlined.
  [[gnu::noinline]] bool growAndAppend(const T& value) { return append(&value, 1); }
  [[gnu::noinline]] bool grow() { return reserve(growthFor(size_ + 1)); }

  bool fail() {
    failureFlag_ = 1;
    return false;
  }

  // Room for `needed` elements and as many again, while that fits in 32 bits of bytes.
  static u32 growthFor(u32 needed) {
    const std::uint64_t doubled = std::uint64_t{needed} * 2;
    return doubled > UINT32_MAX / sizeof(T) ? needed : static_cast<u32>(doubled);
  }

  // Moves the elements into `grown` and takes it as the storage.
  void adopt(T* grown, u32 capacity) {
    if constexpr (std::is_trivially_copyable<T>::value) {
      if (size_ > 0) std::memcpy(static_cast<void*>(grown), data_, size_ * sizeof(T));
    } else {
      for (u32 i = 0; i < size_; ++i) {
        new (grown + i) T(std::move(data_[i]));
        data_[i].~T();
      }
    }
    tFailureFlagAllocator<T>::deallocate(data_);
    data_ = grown;
    capacity_ = capacity;
  }

  bool appendCopies(const tVector& other) { return append(other.data_, other.size_); }

  T* data_ = nullptr;
  u32 size_ = 0;
  u32 capacity_ = 0;
  u8 failureFlag_ = 0;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TVECTOR_H_
