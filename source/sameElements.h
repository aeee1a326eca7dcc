// Element-by-element equality of two of the component's vectors: the same number of elements,
// pairwise equal under `equal` (operator== when none is given), stopping at the first difference.
#ifndef ZUDIROD_SAMEELEMENTS_H_
#define ZUDIROD_SAMEELEMENTS_H_

#include "zudirod/tVector.h"

namespace nVELDRA100 {

template <class T, class tEqual>
bool sameElements(const tVector<T>& a, const tVector<T>& b, tEqual equal) {
  if (a.size() != b.size()) return false;
  for (u32 i = 0; i < a.size(); ++i) {
    if (!equal(a[i], b[i])) return false;
  }
  return true;
}

template <class T>
bool sameElements(const tVector<T>& a, const tVector<T>& b) {
  return sameElements(a, b, [](const T& x, const T& y) { return x == y; });
}

}  // namespace nVELDRA100

#endif  // ZUDIROD_SAMEELEMENTS_H_
