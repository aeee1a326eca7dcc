// tValueSpan<T>: a read-only view of `size` values that lie one after another in storage the
// view does not own, such as a run of a description's value vector. It copies nothing and stays
// valid for as long as that storage is not changed; a default view is empty.
#ifndef ZUDIROD_TVALUESPAN_H_
#define ZUDIROD_TVALUESPAN_H_

#include "qel/types.h"

namespace nVELDRA100 {

template <class T>
class tValueSpan {
 public:
  typedef T value_type;

  constexpr tValueSpan() = default;
  constexpr tValueSpan(const T* data, u32 size) : data_(data), size_(size) {}

  constexpr const T* begin() const { return data_; }
  constexpr const T* end() const { return data_ + size_; }
  constexpr u32 size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  // `index` must be below size().
  constexpr const T& operator[](u32 index) const { return data_[index]; }

 private:
  const T* data_ = nullptr;
  u32 size_ = 0;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TVALUESPAN_H_
