// The check shared by the readExternal fuzz targets: the input is read with a description's
// readExternal through the broker's byte reader, once into a new description and once into one
// that already holds content. A generic description that says it is valid must be walkable
// exactly, and both generic descriptions end with the same stream form whether the read succeeds
// or fails. A read that succeeds must leave both descriptions of any class with the same stream
// form, which repeats the bytes read (up to what the reader normalises) and reads back to an
// equal description that writes the identical bytes.
#ifndef ZUDIROD_TESTS_FUZZ_READEXTERNALCHECK_H_
#define ZUDIROD_TESTS_FUZZ_READEXTERNALCHECK_H_

#include <cstddef>
#include <type_traits>

#include "fuzzChecks.h"
#include "kaplo/byte_stream.h"

namespace zudirodFuzz {

// Returns the reader's status; `consumed` receives the number of bytes read.
template <class tDescription>
i32 readInto(tDescription& description, const u8* data, std::size_t size, u32* consumed = nullptr) {
  nKAPLO100::tByteStreamReader reader(data, static_cast<u32>(size));
  i32 status = 0;
  description.readExternal(reader, status);
  if (consumed != nullptr) *consumed = reader.position();
  return status;
}

// `prefill` gives a new description some content before the second read.
template <class tDescription, class tPrefill>
void checkReadExternal(const u8* data, std::size_t size, tPrefill prefill) {
  tNoLeak noLeak;
  tDescription fresh;
  u32 consumed = 0;
  const i32 status = readInto(fresh, data, size, &consumed);
  tDescription filled;
  prefill(filled);
  FUZZ_CHECK(readInto(filled, data, size) == status);
  checkWalkable(fresh);
  checkWalkable(filled);
  const tBytes first = externalForm(fresh);
  if (status < 0) {
    // A failed read empties a generic description; the other classes keep what they held.
    if constexpr (std::is_base_of<nVELDRA100::tGenericStatusDescription, tDescription>::value) {
      FUZZ_CHECK(externalForm(filled) == first);
    }
    return;
  }
  FUZZ_CHECK(externalForm(filled) == first);
  checkRepeatsInput(data, consumed, first, repeatedLength(fresh, first.size(), false));
  tDescription again;
  nKAPLO100::tByteStreamReader reader(first.data(), static_cast<u32>(first.size()));
  i32 againStatus = 0;
  again.readExternal(reader, againStatus);
  FUZZ_CHECK(againStatus == 0);
  FUZZ_CHECK(reader.remaining() == 0);
  FUZZ_CHECK(externalForm(again) == first);
  checkEqualUnlessSelfUnequal(fresh, again);
}

}  // namespace zudirodFuzz

#endif  // ZUDIROD_TESTS_FUZZ_READEXTERNALCHECK_H_
