// Fuzz target: tGenericStatusDescriptionWithF64::readExternal on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/readExternalCheck.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

// Passes the fuzzer's bytes to the shared readExternal check, with a callback that sets a
// floating-point value and an attribute.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nVELDRA100::tGenericStatusDescriptionWithF64;
  zudirodFuzz::checkReadExternal<tGenericStatusDescriptionWithF64>(
      data, size, [](tGenericStatusDescriptionWithF64& d) {
        d.set(static_cast<nVELDRA100::tUsageType>(5), 2.5);
        // The type is spelled out because a bare 4 would be a signed int.
        d.setAttributeAndCorrespondingValue(9, u32{4});
      });
  return 0;
}
