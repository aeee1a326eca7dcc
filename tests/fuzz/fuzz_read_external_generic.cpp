// Fuzz target: tGenericStatusDescription::readExternal on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/readExternalCheck.h"
#include "zudirod/tGenericStatusDescription.h"

// Passes the fuzzer's bytes to the shared readExternal check, with a callback that fills a
// description with two values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nVELDRA100::tGenericStatusDescription;
  zudirodFuzz::checkReadExternal<tGenericStatusDescription>(
      data, size, [](tGenericStatusDescription& d) {
        // Two usage types, so that the number and the string are set apart.
        d.set(static_cast<nVELDRA100::tUsageType>(5), -7);
        d.set(static_cast<nVELDRA100::tUsageType>(6), nVELDRA100::tWideString(u"prior"));
      });
  return 0;
}
