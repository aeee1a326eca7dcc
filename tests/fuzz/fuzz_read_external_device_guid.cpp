// Fuzz target: tDeviceGUIDStatusDescription::readExternal on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "kaplo/guid.h"
#include "tests/fuzz/readExternalCheck.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"

// Passes the fuzzer's bytes and their size unaltered to the shared readExternal check, with a
// callback that puts a GUID into the description it is given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nVELDRA100::tDeviceGUIDStatusDescription;
  zudirodFuzz::checkReadExternal<tDeviceGUIDStatusDescription>(
      data, size, [](tDeviceGUIDStatusDescription& d) { d.setGUID(nKAPLO100::tGUID(1, 2, 3, 4)); });
  return 0;
}
