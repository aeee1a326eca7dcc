// tRecordedEntries: the read side of a generic description, tGenericStatusDescription or
// tGenericStatusDescriptionWithF64. It yields what was recorded, in recording order, one
// tRecordedEntry per control element: its usage code, data type and count, and its values read
// in place from the description's value vectors.
//
//   for (const tRecordedEntry& entry : tRecordedEntries(description, kSampleRate)) {
//     if (!entry.u32s().empty()) rate = entry.u32s()[0];
//   }
//
// Only a valid description promises that its control elements account for its values, so an
// invalid one yields no entries. Nothing is allocated or copied: entries, their values and the
// iterators point into the description and stay valid until it is changed or destroyed. The walk
// is tValueCursor's (tValueCursor.h); should an element ever take more values than remain, the
// walk ends before it.
//
// An entry never hands out a value that is not there. The one kind of element a valid
// description may hold without all its values is an f64 element: in a plain description (a copy
// of an f64 one) it carries none, and in an f64 description assigned through the plain class's
// type it may carry fewer than its count. carriesAllValues() says so per entry.
#ifndef ZUDIROD_TRECORDEDENTRIES_H_
#define ZUDIROD_TRECORDEDENTRIES_H_

#include <cstddef>
#include <iterator>

#include "kaplo/guid.h"
#include "zudirod/objectCast.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tValueCursor.h"
#include "zudirod/tValueSpan.h"

namespace nVELDRA100 {

// One control element with its values. The accessor of the vector the element's data type takes
// from returns its values (kDataTypeI32, kDataTypeAttributeID and kDataTypeAttributeName:
// i32s(); kDataTypeEnumAttrValue: i32s(), the attribute ID followed by `count` values); every
// other accessor returns an empty span.
class tRecordedEntry {
 public:
  // `values` is where the element's entries begin in the vector its data type takes from, and
  // `carried` how many of them that vector holds.
  tRecordedEntry(const _tUsageAndDataType& element, const void* values, u32 carried)
      : element_(element), take_(valuesTakenBy(element)), values_(values), carried_(carried) {}

  tUsageType usage() const { return element_.usage; }
  i32 dataType() const { return element_.dataType; }
  u32 count() const { return element_.count; }
  // Whether the accessor of the element's data type holds every value the element stands for.
  bool carriesAllValues() const { return carried_ == take_.entries; }

  tValueSpan<i32> i32s() const { return valuesIn<i32>(kI32Values); }
  tValueSpan<u32> u32s() const { return valuesIn<u32>(kU32Values); }
  tValueSpan<u64> u64s() const { return valuesIn<u64>(kU64Values); }
  tValueSpan<nKAPLO100::tGUID> guids() const { return valuesIn<nKAPLO100::tGUID>(kGUIDValues); }
  tValueSpan<tWideString> wideStrings() const { return valuesIn<tWideString>(kWideStringValues); }
  tValueSpan<f64> f64s() const { return valuesIn<f64>(kF64Values); }

 private:
  template <class T>
  tValueSpan<T> valuesIn(tValueVector vector) const {
    if (take_.vector != vector || carried_ == 0) return tValueSpan<T>();
    return tValueSpan<T>(static_cast<const T*>(values_), carried_);
  }

  _tUsageAndDataType element_;
  _tValueTake take_;
  const void* values_;
  u32 carried_;
};

class tRecordedEntries {
 public:
  class tIterator;

  // Every entry of `description`, in recording order.
  explicit tRecordedEntries(const tGenericStatusDescription& description)
      : tRecordedEntries(description, false, kUsageAttributeName) {}
  // The entries recorded under `usage`, in recording order.
  tRecordedEntries(const tGenericStatusDescription& description, tUsageType usage)
      : tRecordedEntries(description, true, usage) {}

  tIterator begin() const;
  tIterator end() const;
  bool empty() const;

 private:
  tRecordedEntries(const tGenericStatusDescription& description, bool onlyUsage, tUsageType usage)
      : description_(&description),
        f64s_(objectCast<tGenericStatusDescriptionWithF64>(&description)),
        f64Count_(f64s_ != nullptr ? f64s_->getF64Vector().size() : 0),
        onlyUsage_(onlyUsage),
        usage_(usage) {}

  const tGenericStatusDescription* description_;
  const tGenericStatusDescriptionWithF64* f64s_;
  u32 f64Count_;
  bool onlyUsage_;
  tUsageType usage_;
};

// Walks the control elements and stops at those that match; the values of every element it
// passes are stepped over, so that each entry's values are its own.
class tRecordedEntries::tIterator {
 public:
  typedef std::input_iterator_tag iterator_category;
  typedef tRecordedEntry value_type;
  typedef std::ptrdiff_t difference_type;
  typedef const tRecordedEntry* pointer;
  typedef tRecordedEntry reference;

  tRecordedEntry operator*() const {
    const _tValueTake take = valuesTakenBy(*element_);
    const u32 carried = cursor_.carried(take);
    return tRecordedEntry(*element_, carried != 0 ? firstValue(take.vector) : nullptr, carried);
  }
  tIterator& operator++() {
    cursor_.advance(valuesTakenBy(*element_));
    ++element_;
    settle();
    return *this;
  }
  bool operator==(const tIterator& other) const { return element_ == other.element_; }
  bool operator!=(const tIterator& other) const { return element_ != other.element_; }

 private:
  friend class tRecordedEntries;

  tIterator(const tRecordedEntries& range, const _tUsageAndDataType* element)
      : range_(range),
        element_(element),
        end_(range.description_->getUsageAndDataTypeVector().end()),
        cursor_(*range.description_, range.f64Count_) {
    settle();
  }

  // Moves on to the next element that matches, stepping over the values of those that do not;
  // ends the walk at an element whose values do not fit.
  void settle() {
    for (; element_ != end_; ++element_) {
      const _tValueTake take = valuesTakenBy(*element_);
      if (!cursor_.fits(take)) {
        element_ = end_;
        return;
      }
      if (!range_.onlyUsage_ || element_->usage == range_.usage_) return;
      cursor_.advance(take);
    }
  }

  const void* firstValue(tValueVector vector) const {
    const tGenericStatusDescription& d = *range_.description_;
    switch (vector) {
      case kI32Values:
        return d.getI32Vector().begin() + cursor_.at(vector);
      case kU32Values:
        return d.getU32Vector().begin() + cursor_.at(vector);
      case kU64Values:
        return d.getU64Vector().begin() + cursor_.at(vector);
      case kGUIDValues:
        return d.getGUIDVector().begin() + cursor_.at(vector);
      case kWideStringValues:
        return d.getWideStringVector().begin() + cursor_.at(vector);
      case kF64Values:
        return range_.f64s_->getF64Vector().begin() + cursor_.at(vector);
      default:
        return nullptr;
    }
  }

  tRecordedEntries range_;
  const _tUsageAndDataType* element_;
  const _tUsageAndDataType* end_;
  tValueCursor cursor_;
};

inline tRecordedEntries::tIterator tRecordedEntries::begin() const {
  const tUsageAndDataTypeVector& control = description_->getUsageAndDataTypeVector();
  return tIterator(*this, description_->isValid() ? control.begin() : control.end());
}

inline tRecordedEntries::tIterator tRecordedEntries::end() const {
  return tIterator(*this, description_->getUsageAndDataTypeVector().end());
}

inline bool tRecordedEntries::empty() const { return begin() == end(); }

// The values of type T an entry carries, for firstValueOf: an enumerated attribute value's are
// the values after its attribute ID.
inline tValueSpan<i32> valuesOfType(const tRecordedEntry& entry, const i32*) {
  const tValueSpan<i32> values = entry.i32s();
  if (entry.dataType() != kDataTypeEnumAttrValue) return values;
  if (values.size() < 2) return tValueSpan<i32>();
  return tValueSpan<i32>(values.begin() + 1, values.size() - 1);
}
inline tValueSpan<u32> valuesOfType(const tRecordedEntry& entry, const u32*) {
  return entry.u32s();
}
inline tValueSpan<u64> valuesOfType(const tRecordedEntry& entry, const u64*) {
  return entry.u64s();
}
inline tValueSpan<f64> valuesOfType(const tRecordedEntry& entry, const f64*) {
  return entry.f64s();
}
inline tValueSpan<nKAPLO100::tGUID> valuesOfType(const tRecordedEntry& entry,
                                                 const nKAPLO100::tGUID*) {
  return entry.guids();
}
inline tValueSpan<tWideString> valuesOfType(const tRecordedEntry& entry, const tWideString*) {
  return entry.wideStrings();
}

// The first value of type T (i32, u32, u64, f64, nKAPLO100::tGUID or tWideString) recorded
// under `usage`, or null when no entry under `usage` carries one; for an enumerated attribute
// value, its first value after the attribute ID. The value lies in the description and stays
// valid until the description is changed or destroyed. An invalid description holds none.
//
//   if (const f64* rate = firstValueOf<f64>(description, kSampleRate)) use(*rate);
template <class T>
const T* firstValueOf(const tGenericStatusDescription& description, tUsageType usage) {
  for (const tRecordedEntry& entry : tRecordedEntries(description, usage)) {
    const tValueSpan<T> values = valuesOfType(entry, static_cast<const T*>(nullptr));
    if (!values.empty()) return values.begin();
  }
  return nullptr;
}

}  // namespace nVELDRA100

#endif  // ZUDIROD_TRECORDEDENTRIES_H_
