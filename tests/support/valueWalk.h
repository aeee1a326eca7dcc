// The walk a client makes over a generic description: one cursor per value vector, moved on by
// each control element by the entries its data type calls for. `walksExactly` is true when the
// walk never passes the end of a vector and ends at the end of every one; a description that
// says it is valid must always pass it. Written as a client writes it, apart from the component.
#ifndef ZUDIROD_TESTS_VALUE_WALK_H_
#define ZUDIROD_TESTS_VALUE_WALK_H_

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
};

inline bool walksExactly(const nVELDRA100::tGenericStatusDescription& d) {
  using namespace nVELDRA100;
  const auto* withF64 = objectCast<tGenericStatusDescriptionWithF64>(&d);
  tCursor i32s{0, d.getI32Vector().size()};
  tCursor u32s{0, d.getU32Vector().size()};
  tCursor u64s{0, d.getU64Vector().size()};
  tCursor guids{0, d.getGUIDVector().size()};
  tCursor strings{0, d.getWideStringVector().size()};
  tCursor f64s{0, withF64 != nullptr ? withF64->getF64Vector().size() : 0u};
  for (const _tUsageAndDataType& e : d.getUsageAndDataTypeVector()) {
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
        inside = withF64 != nullptr && f64s.advance(e.count);
        break;
      default:
        break;
    }
    if (!inside) return false;
  }
  return i32s.atEnd() && u32s.atEnd() && u64s.atEnd() && guids.atEnd() && strings.atEnd() &&
         f64s.atEnd();
}

// Valid descriptions can be walked; invalid ones promise nothing.
inline bool validOnlyIfWalkable(const nVELDRA100::tGenericStatusDescription& d) {
  return d.isValid() == 0 || walksExactly(d);
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_VALUE_WALK_H_
