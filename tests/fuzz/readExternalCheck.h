// The check shared by the readExternal fuzz targets: the input is read with a description's
// readExternal through the broker's byte reader, once into a new description and once into one
// that already holds content. A generic description that says it is valid must be walkable
// exactly, and both generic descriptions end with the same stream form whether the read succeeds
// or fails. A read that succeeds must leave both descriptions of any class with the same stream
// form, which repeats the bytes read (up to what the reader normalises) and reads back to an
// equal description that writes the identical bytes. A generic description read is then changed
// every way either class allows (copies and assignments between the two classes, through the
// base too, and values recorded after what was read), and after each change a description that
// says it is valid must be walkable exactly still: every attribute-name element followed by the
// value element it names.
#ifndef ZUDIROD_TESTS_FUZZ_READEXTERNALCHECK_H_
#define ZUDIROD_TESTS_FUZZ_READEXTERNALCHECK_H_

#include <cstddef>
#include <type_traits>

#include "kaplo/byte_stream.h"
#include "tests/fuzz/fuzzChecks.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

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

// Records an attribute with its value, of the class's own kind and of the base's, and a plain
// value after them, then checks the description.
inline void recordAndCheck(nVELDRA100::tGenericStatusDescription& d) {
  d.setAttributeAndCorrespondingValue(7, i32{-1});
  checkWalkable(d);
  d.set(static_cast<nVELDRA100::tUsageType>(11), u32{3});
  checkWalkable(d);
}

inline void recordAndCheck(nVELDRA100::tGenericStatusDescriptionWithF64& d) {
  d.setAttributeAndCorrespondingValue(8, 0.5);
  checkWalkable(d);
  recordAndCheck(static_cast<nVELDRA100::tGenericStatusDescription&>(d));
}

// Every change of either class made from `read`, each checked as it is made.
inline void checkChangesStayWalkable(const nVELDRA100::tGenericStatusDescription& read) {
  using nVELDRA100::tGenericStatusDescription;
  using nVELDRA100::tGenericStatusDescriptionWithF64;
  const auto* readF64 = nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(&read);
  tGenericStatusDescription plainCopy(read);
  checkWalkable(plainCopy);
  recordAndCheck(plainCopy);
  tGenericStatusDescription plainAssigned;
  plainAssigned.set(static_cast<nVELDRA100::tUsageType>(2), i32{4});
  plainAssigned = read;
  checkWalkable(plainAssigned);
  // An f64 description assigned through the base, over values of its own.
  tGenericStatusDescriptionWithF64 throughBase;
  throughBase.setAttributeAndCorrespondingValue(3, 1.5);
  static_cast<tGenericStatusDescription&>(throughBase) = read;
  checkWalkable(throughBase);
  recordAndCheck(throughBase);
  if (readF64 == nullptr) return;
  tGenericStatusDescriptionWithF64 f64Copy(*readF64);
  checkWalkable(f64Copy);
  recordAndCheck(f64Copy);
  // A plain copy of an f64 description that now names an attribute with an f64 value.
  tGenericStatusDescription plainOfF64(f64Copy);
  checkWalkable(plainOfF64);
  tGenericStatusDescriptionWithF64 f64Assigned;
  f64Assigned.set(static_cast<nVELDRA100::tUsageType>(4), 2.5);
  f64Assigned = *readF64;
  checkWalkable(f64Assigned);
  // And back: a plain description copied from the f64 one, assigned to the f64 one's base.
  static_cast<tGenericStatusDescription&>(f64Assigned) = plainCopy;
  checkWalkable(f64Assigned);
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
  if constexpr (std::is_base_of<nVELDRA100::tGenericStatusDescription, tDescription>::value) {
    checkChangesStayWalkable(fresh);
  }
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
