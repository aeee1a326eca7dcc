// The walk a client makes over a generic description: one cursor per value vector, moved on by
// each control element by the entries its data type calls for. `walksExactly` is true when the
// walk never passes the end of a vector and ends at the end of every one, and every
// attribute-name element is followed by the value element it names (usage 83); a description
// that says it is valid must always pass it. f64 elements take what f64 values there are, up to
// their count: a plain copy of an f64 description keeps them without values, and an f64
// description assigned as a plain one may hold f64 values no element names. Written as a client
// writes it, apart from the component.
#ifndef ZUDIROD_TESTS_VALUE_WALK_H_
#define ZUDIROD_TESTS_VALUE_WALK_H_

#include <algorithm>
#include <cstdint>

#include "zudirod/objectCast.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace zudirodTest {

struct tCursor {
  std::uint64_t at;
  std::uint64_t size;
  bool advance(std::uint64_t entries) {
    at += entries;
    return at <= size;
  }
  bool atEnd() const { return at == size; }
  void advanceUpTo(std::uint64_t entries) { at += std::min(entries, size - at); }
};

// The element after an attribute name carries the named attribute's value.
inline bool namesAValue(const nVELDRA100::_tUsageAndDataType* next,
                        const nVELDRA100::_tUsageAndDataType* end) {
  return next != end && next->usage == nVELDRA100::kUsageCorrespondingValue &&
         next->dataType != nVELDRA100::kDataTypeAttributeName;
}

inline bool walksExactly(const nVELDRA100::tGenericStatusDescription& d) {
  using namespace nVELDRA100;
  const auto* withF64 = objectCast<tGenericStatusDescriptionWithF64>(&d);
  tCursor i32s{0, d.getI32Vector().size()};
  tCursor u32s{0, d.getU32Vector().size()};
  tCursor u64s{0, d.getU64Vector().size()};
  tCursor guids{0, d.getGUIDVector().size()};
  tCursor strings{0, d.getWideStringVector().size()};
  tCursor f64s{0, withF64 != nullptr ? withF64->getF64Vector().size() : 0u};
  const tUsageAndDataTypeVector& control = d.getUsageAndDataTypeVector();
  for (const _tUsageAndDataType* at = control.begin(); at != control.end(); ++at) {
    const _tUsageAndDataType& e = *at;
    if (e.dataType == kDataTypeAttributeName && !namesAValue(at + 1, control.end())) return false;
    bool inside = false;
    switch (e.dataType) {
      case kDataTypeNone:
        inside = e.count == 0;
        break;
      case kDataTypeI32:
      case kDataTypeAttributeID:
      case kDataTypeAttributeName:
        inside = i32s.advance(e.count);
        break;
      case kDataTypeEnumAttrValue:
        inside = i32s.advance(std::uint64_t{e.count} + 1);
        break;
      case kDataTypeU32:
        inside = u32s.advance(e.count);
        break;
      case kDataTypeU64:
        inside = u64s.advance(e.count);
        break;
      case kDataTypeGUID:
        inside = guids.advance(e.count);
        break;
      case kDataTypeWideString:
        inside = strings.advance(e.count);
        break;
      case kDataTypeF64:
        f64s.advanceUpTo(e.count);
        inside = true;
        break;
      default:
        break;
    }
    if (!inside) return false;
  }
  return i32s.atEnd() && u32s.atEnd() && u64s.atEnd() && guids.atEnd() && strings.atEnd();
}

// Valid descriptions can be walked; invalid ones promise nothing.
inline bool validOnlyIfWalkable(const nVELDRA100::tGenericStatusDescription& d) {
  return d.isValid() == 0 || walksExactly(d);
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_VALUE_WALK_H_
