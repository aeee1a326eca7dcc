// Fuzz target: the broker's readObject on arbitrary bytes, for every class registered with the
// broker. Each input is read as a whole stream, and then as the body of an object of each
// registered class in turn (the input follows that class's name), so that every class's
// readExternal meets arbitrary bytes without the fuzzer having to find the names.
//
// An object that reads back without error must write out again, repeating the bytes it was read
// from up to what its reader normalises, and that stream must read back to an object of the
// same class that writes the identical bytes and, where the class defines equality, compares
// equal. A generic description among them that says it is valid must be walkable exactly.
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "kaplo/byte_stream.h"
#include "kaplo/testing.h"
#include "tests/fuzz/fuzzChecks.h"
#include "tests/support/componentClasses.h"
#include "tests/support/objectHeader.h"

namespace {

using namespace zudirodFuzz;
using nKAPLO100::iExternalizable;
using nKAPLO100::tObject;
using zudirodTest::objectHeader;

// If `first` is a tClassType, `again` must be one too and compare equal to it.
template <class tClassType>
bool checkedAs(const tObject& first, const tObject& again) {
  const tClassType* a = nVELDRA100::objectCast<tClassType>(&first);
  if (a == nullptr) return false;
  const tClassType* b = nVELDRA100::objectCast<tClassType>(&again);
  FUZZ_CHECK(b != nullptr);
  checkEqualUnlessSelfUnequal(*a, *b);
  return true;
}

// Compared as the first class of the list it is one of: the list puts the most derived classes
// first (a tGenericStatusDescriptionWithF64 also casts to tGenericStatusDescription). Objects of
// other classes are compared by their bytes alone.
template <class... tClasses>
void checkEqualAsOneOf(const tObject& first, const tObject& again, std::tuple<tClasses...>*) {
  (checkedAs<tClasses>(first, again) || ...);
}

void checkEqualAsItsClass(const tObject& first, const tObject& again) {
  checkEqualAsOneOf(first, again, static_cast<zudirodTest::tConcreteClasses*>(nullptr));
}

iExternalizable* readObject(const tBytes& stream, i32& status, u32* remaining = nullptr) {
  nKAPLO100::tByteStreamReader reader(stream.data(), static_cast<u32>(stream.size()));
  iExternalizable* object = reader.readObject(status);
  if (remaining != nullptr) *remaining = reader.remaining();
  return object;
}

void checkReadObject(const tBytes& stream) {
  i32 status = 0;
  u32 remaining = 0;
  iExternalizable* first = readObject(stream, status, &remaining);
  if (first == nullptr) {
    FUZZ_CHECK(status < 0);
    return;
  }
  FUZZ_CHECK(status >= 0);
  checkWalkable(*first);
  const tBytes written = objectForm(*first);
  checkRepeatsInput(stream.data(), stream.size() - remaining, written,
                    repeatedLength(*first, written.size(), true));
  i32 againStatus = 0;
  iExternalizable* again = readObject(written, againStatus, &remaining);
  FUZZ_CHECK(again != nullptr && againStatus == 0 && remaining == 0);
  FUZZ_CHECK(objectForm(*again) == written);
  checkEqualAsItsClass(*first, *again);
  destroyThroughClass(first);
  destroyThroughClass(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tNoLeak noLeak;
  const tBytes input(data, data + size);
  checkReadObject(input);
  for (u32 i = 0; const char* name = kaploTestRegisteredClassName(i); ++i) {
    if (*name == '\0') continue;
    tBytes stream = objectHeader(name);
    stream.insert(stream.end(), input.begin(), input.end());
    checkReadObject(stream);
  }
  return 0;
}
