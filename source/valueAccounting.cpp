#include "valueAccounting.h"

#include <cstdint>

namespace nVELDRA100 {

namespace {

// Entries still to be accounted for in one value vector. Taking more than remain is a failure;
// the running counts never exceed a vector's size, so nothing overflows.
class tRemaining {
 public:
  explicit tRemaining(u32 size) : left_(size) {}

  bool take(std::uint64_t entries) {
    if (entries > left_) return false;
    left_ -= entries;
    return true;
  }
  bool exhausted() const { return left_ == 0; }

 private:
  std::uint64_t left_;
};

struct tValueVectors {
  tRemaining i32s;
  tRemaining u32s;
  tRemaining u64s;
  tRemaining guids;
  tRemaining wideStrings;
  tRemaining f64s;
  bool hasF64;

  bool exhausted() const {
    return i32s.exhausted() && u32s.exhausted() && u64s.exhausted() && guids.exhausted() &&
           wideStrings.exhausted() && f64s.exhausted();
  }
};

bool takeEntries(const _tUsageAndDataType& element, tValueVectors& values) {
  const std::uint64_t count = element.count;
  switch (element.dataType) {
    case kDataTypeNone:
      return count == 0;
    case kDataTypeI32:
    case kDataTypeAttributeID:
    case kDataTypeAttributeName:
      return values.i32s.take(count);
    case kDataTypeEnumAttrValue:
      return values.i32s.take(count + 1);
    case kDataTypeU32:
      return values.u32s.take(count);
    case kDataTypeU64:
      return values.u64s.take(count);
    case kDataTypeGUID:
      return values.guids.take(count);
    case kDataTypeWideString:
      return values.wideStrings.take(count);
    case kDataTypeF64:
      return values.hasF64 && values.f64s.take(count);
    default:
      return false;
  }
}

}  // namespace

bool controlAccountsForValues(const tGenericStatusDescription& description, const u32* f64Count) {
  tValueVectors values{tRemaining(description.getI32Vector().size()),
                       tRemaining(description.getU32Vector().size()),
                       tRemaining(description.getU64Vector().size()),
                       tRemaining(description.getGUIDVector().size()),
                       tRemaining(description.getWideStringVector().size()),
                       tRemaining(f64Count != nullptr ? *f64Count : 0),
                       f64Count != nullptr};
  for (const _tUsageAndDataType& element : description.getUsageAndDataTypeVector()) {
    if (!takeEntries(element, values)) return false;
  }
  return values.exhausted();
}

}  // namespace nVELDRA100
