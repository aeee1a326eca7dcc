// What every fuzz target checks beyond "no crash": a stream that reads back without error must
// write out again and read back to an equal object with identical bytes; what it writes must
// repeat the bytes it was read from, but for the parts whose reader normalises them; and every
// input must give back all the platform memory it took. A failed check prints where it failed and
// aborts, which libFuzzer reports as a crash and the replay program as a failed test.
#ifndef ZUDIROD_TESTS_FUZZ_FUZZCHECKS_H_
#define ZUDIROD_TESTS_FUZZ_FUZZCHECKS_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/object.h"
#include "qel/testing.h"
#include "qel/types.h"
#include "tests/support/componentClasses.h"
#include "tests/support/valueWalk.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tRecordedEntries.h"
#include "zudirod/tString.h"
#include "zudirod/tVariantAttributeData.h"

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace zudirodFuzz {

typedef std::vector<u8> tBytes;

// The bytes a writer holds.
inline tBytes bytesOf(const nKAPLO100::tByteStreamWriter& writer) {
  return tBytes(writer.data(), writer.data() + writer.size());
}

// The stream form of `object` as its own writeExternal writes it; writing must not fail.
template <class tObjectType>
tBytes externalForm(const tObjectType& object) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  object.writeExternal(writer, status);
  FUZZ_CHECK(status == 0);
  return bytesOf(writer);
}

// The stream writeObject makes of `object`: class name, body, end tag.
inline tBytes objectForm(const nKAPLO100::iExternalizable& object) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  writer.writeObject(object, status);
  FUZZ_CHECK(status == 0);
  return bytesOf(writer);
}

// Gives an object the broker made back to its own class.
inline void destroyThroughClass(nKAPLO100::tObject* object) {
  if (object == nullptr) return;
  i32 status = 0;
  object->getClass(status).deleteInstance(object, status);
  FUZZ_CHECK(status == 0);
}

// The read side of a valid generic description hands out every control element once and every
// value once: its entries' values, vector by vector, add up to the whole of each vector. The f64
// vector may hold more than its elements name, as an f64 description assigned through its base
// does: those values are handed out by no entry.
inline void checkReadSideCoversEverything(const nVELDRA100::tGenericStatusDescription& d) {
  using namespace nVELDRA100;
  const auto* withF64 = objectCast<tGenericStatusDescriptionWithF64>(&d);
  u32 entries = 0, i32s = 0, u32s = 0, u64s = 0, guids = 0, strings = 0, f64s = 0;
  for (const tRecordedEntry& entry : tRecordedEntries(d)) {
    ++entries;
    i32s += entry.i32s().size();
    u32s += entry.u32s().size();
    u64s += entry.u64s().size();
    guids += entry.guids().size();
    strings += entry.wideStrings().size();
    f64s += entry.f64s().size();
  }
  FUZZ_CHECK(entries == d.getUsageAndDataTypeVector().size());
  FUZZ_CHECK(i32s == d.getI32Vector().size() && u32s == d.getU32Vector().size());
  FUZZ_CHECK(u64s == d.getU64Vector().size() && guids == d.getGUIDVector().size());
  FUZZ_CHECK(strings == d.getWideStringVector().size());
  FUZZ_CHECK(f64s <= (withF64 != nullptr ? withF64->getF64Vector().size() : 0u));
}

// A generic description that says it is valid must be walkable exactly: its control elements
// account for its values, whatever stream it came from, and its read side hands them all out.
inline void checkWalkable(const nKAPLO100::tObject& object) {
  const auto* generic = nVELDRA100::objectCast<nVELDRA100::tGenericStatusDescription>(&object);
  if (generic == nullptr || generic->isValid() == 0) return;
  FUZZ_CHECK(zudirodTest::walksExactly(*generic));
  checkReadSideCoversEverything(*generic);
}

// Equality as the class defines it, asked only of objects that equal themselves: a NaN, or a
// conflicting-attributes entry without a value, makes an object unequal to itself by design.
template <class tDescription>
void checkEqualUnlessSelfUnequal(const tDescription& first, const tDescription& again) {
  if (first == first) FUZZ_CHECK(again == first);
}

inline std::size_t recordLength(const nHALVEK100::tStatus2& record) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  record.writeExternal(writer, status);
  FUZZ_CHECK(status == 0);
  return writer.size();
}

// Whether `object` is of one of the classes of the list.
template <class... tClasses>
bool isOneOf(const nKAPLO100::tObject& object, std::tuple<tClasses...>*) {
  return (... || (nVELDRA100::objectCast<tClasses>(&object) != nullptr));
}

// How much of what an object writes repeats the bytes it was read from. A class writes back
// exactly what it read (device GUIDs and variant values do), unless its rule here says
// otherwise: generic descriptions repeat their bytes up to their status record, which comes back
// without a location for a success code and with names cut to their fields; the
// conflicting-attributes description writes every presence flag other than 1 as 0, so nothing of
// it is compared.
enum class tRepeats { kAll, kUpToStatusRecord, kNothing };
template <class X>
struct tRepeatRule {
  static constexpr tRepeats kRule = tRepeats::kAll;
};
template <>
struct tRepeatRule<nVELDRA100::tGenericStatusDescription> {
  static constexpr tRepeats kRule = tRepeats::kUpToStatusRecord;
};
template <>
struct tRepeatRule<nVELDRA100::tGenericStatusDescriptionWithF64> {
  static constexpr tRepeats kRule = tRepeats::kUpToStatusRecord;
};
template <>
struct tRepeatRule<nVELDRA100::tConflictingAttributesStatusDescription> {
  static constexpr tRepeats kRule = tRepeats::kNothing;
};

// The repeated length of `object` by the rule of the first class of the list it is one of (the
// list holds the most derived class first); 0 for an object of none of them.
template <class X, class... tRest>
std::size_t repeatedLengthAs(const nKAPLO100::tObject& object, std::size_t writtenSize,
                             bool asObject, std::tuple<X, tRest...>*) {
  const X* typed = nVELDRA100::objectCast<X>(&object);
  if (typed == nullptr) {
    if constexpr (sizeof...(tRest) > 0) {
      return repeatedLengthAs(object, writtenSize, asObject,
                              static_cast<std::tuple<tRest...>*>(nullptr));
    } else {
      return 0;
    }
  }
  constexpr tRepeats kRule = tRepeatRule<X>::kRule;
  if constexpr (kRule == tRepeats::kUpToStatusRecord) {
    return writtenSize - recordLength(typed->getStatus()) - (asObject ? 1 : 0);
  } else {
    return kRule == tRepeats::kAll ? writtenSize : 0;
  }
}

// How much of what `object` writes (`writtenSize` bytes, in its object form with the end tag
// when `asObject`) repeats the bytes it was read from.
inline std::size_t repeatedLength(const nKAPLO100::tObject& object, std::size_t writtenSize,
                                  bool asObject) {
  return repeatedLengthAs(object, writtenSize, asObject,
                          static_cast<zudirodTest::tConcreteClasses*>(nullptr));
}

// The first `consumed` bytes of `input` were read into the object that wrote `written`.
inline void checkRepeatsInput(const u8* input, std::size_t consumed, const tBytes& written,
                              std::size_t repeated) {
  FUZZ_CHECK(repeated <= written.size() && repeated <= consumed);
  FUZZ_CHECK(repeated == 0 || std::memcmp(input, written.data(), repeated) == 0);
}

// Holds the platform layer's live-allocation count at construction and checks, when it goes,
// that the count is back where it was.
class tNoLeak {
 public:
  tNoLeak() : liveAtStart_(qelTestLiveAllocations()) {}
  ~tNoLeak() { FUZZ_CHECK(qelTestLiveAllocations() == liveAtStart_); }
  tNoLeak(const tNoLeak&) = delete;
  tNoLeak& operator=(const tNoLeak&) = delete;

 private:
  i32 liveAtStart_;
};

}  // namespace zudirodFuzz

#endif  // ZUDIROD_TESTS_FUZZ_FUZZCHECKS_H_
