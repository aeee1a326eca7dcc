// tValueCursor: the walk over a generic description's values, one control element at a time.
//
// Every control element stands for entries of one value vector. valuesTakenBy says which vector
// and how many: `count` entries, `count` + 1 for kDataTypeEnumAttrValue (the attribute ID, then
// the values), none for kDataTypeNone (whose count must then be 0). The cursor holds, for each
// value vector, where the next element's entries begin, and steps over an element only while its
// entries lie inside the vectors.
//
// f64 values are the one exception. A plain description copied from an f64 one keeps its f64
// elements but has no f64 vector to carry their values, and an f64 description assigned through
// the plain class's type may hold f64 values beside elements that do not name them all. So an
// f64 element always fits: it carries the f64 values that remain, up to its count (none without
// an f64 vector), and f64 values left at the end are not missed.
//
// This is the one place these rules live: the recorded entries (tRecordedEntries.h) and the
// component's own check of a description read from a stream both walk with it.
//
// The cursor copies the vectors' sizes; it reads nothing else, allocates nothing and stays valid
// for as long as the description's vectors are not changed.
#ifndef ZUDIROD_TVALUECURSOR_H_
#define ZUDIROD_TVALUECURSOR_H_

#include <cstdint>

#include "zudirod/tGenericStatusDescription.h"

namespace nVELDRA100 {

// The value vectors of a generic description, and what an element takes when it takes from
// none of them.
enum tValueVector : u32 {
  kI32Values,
  kU32Values,
  kU64Values,
  kGUIDValues,
  kWideStringValues,
  kF64Values,
  kNoValues,       // kDataTypeNone: nothing, and only with a count of 0
  kUnknownValues,  // a data type that no description holds
};
constexpr u32 kValueVectorCount = kNoValues;

// The entries one control element stands for. 64 bits wide: `count` + 1 can pass 32 bits.
struct _tValueTake {
  tValueVector vector;
  std::uint64_t entries;
};

constexpr _tValueTake valuesTakenBy(const _tUsageAndDataType& element) {
  const std::uint64_t count = element.count;
  switch (element.dataType) {
    case kDataTypeNone:
      return {kNoValues, count};
    case kDataTypeI32:
    case kDataTypeAttributeID:
    case kDataTypeAttributeName:
      return {kI32Values, count};
    case kDataTypeEnumAttrValue:
      return {kI32Values, count + 1};
    case kDataTypeU32:
      return {kU32Values, count};
    case kDataTypeU64:
      return {kU64Values, count};
    case kDataTypeGUID:
      return {kGUIDValues, count};
    case kDataTypeWideString:
      return {kWideStringValues, count};
    case kDataTypeF64:
      return {kF64Values, count};
    default:
      return {kUnknownValues, 0};
  }
}

class tValueCursor {
 public:
  // A walk from the start of `description`'s value vectors. `f64Count` is the number of f64
  // values it holds (0 for a description without an f64 vector).
  tValueCursor(const tGenericStatusDescription& description, u32 f64Count)
      : at_{}, size_{description.getI32Vector().size(),        description.getU32Vector().size(),
                     description.getU64Vector().size(),        description.getGUIDVector().size(),
                     description.getWideStringVector().size(), f64Count} {}

  // Whether the entries `take` stands for lie inside the vectors from where the cursor is (for
  // f64 values, always: see above).
  bool fits(const _tValueTake& take) const {
    switch (take.vector) {
      case kNoValues:
        return take.entries == 0;
      case kUnknownValues:
        return false;
      case kF64Values:
        return true;
      default:
        return take.entries <= remaining(take.vector);
    }
  }

  // How many of the entries of `take`, which fits, the vectors hold from where the cursor is: all
  // of them, but for f64 values.
  u32 carried(const _tValueTake& take) const {
    if (take.vector >= kValueVectorCount) return 0;
    const u32 left = remaining(take.vector);
    return take.entries < left ? static_cast<u32>(take.entries) : left;
  }

  // Steps over the entries of `take`, which fits, that the vectors hold.
  void advance(const _tValueTake& take) {
    if (take.vector < kValueVectorCount) at_[take.vector] += carried(take);
  }

  // Steps over `element`'s entries when they fit; false, without moving, when they do not.
  bool step(const _tUsageAndDataType& element) {
    const _tValueTake take = valuesTakenBy(element);
    if (!fits(take)) return false;
    advance(take);
    return true;
  }

  // Where the next entries of `vector` (one of the value vectors) begin.
  u32 at(tValueVector vector) const { return at_[vector]; }

  // Whether the walk has reached the end of every value vector but the f64 one.
  bool atEnd() const {
    for (u32 v = 0; v < kValueVectorCount; ++v) {
      if (v != kF64Values && at_[v] != size_[v]) return false;
    }
    return true;
  }

 private:
  u32 remaining(tValueVector vector) const { return size_[vector] - at_[vector]; }

  u32 at_[kValueVectorCount];
  u32 size_[kValueVectorCount];
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TVALUECURSOR_H_
