// Fuzz target: tConflictingAttributesStatusDescription::readExternal on arbitrary bytes; its
// value objects come through the broker's readObject.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/readExternalCheck.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nVELDRA100::tConflictingAttributesStatusDescription;
  zudirodFuzz::checkReadExternal<tConflictingAttributesStatusDescription>(
      data, size, [](tConflictingAttributesStatusDescription& d) {
        d.set(3, i32{-4});
        d.set(4, nVELDRA100::tWideString(u"prior"));
      });
  return 0;
}
