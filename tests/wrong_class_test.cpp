// The checks by class where the broker hands the component an object of another class: clone of
// every concrete class, and the conflicting-attributes description making and reading its value
// objects. The object must go back to its own class, and nothing may stay allocated.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/conflictingFixtures.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/recordingStreams.h"
#include "tests/support/rogueClass.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::kStatusWrongClass;
using nVELDRA100::tConflictingAttributesStatusDescription;
using nVELDRA100::tVariantAttributeData;

class WrongClassTest : public tLeakCheckedTest {};

// Clones an X while X's class makes rogue objects, from a success and from a warning: no clone,
// -89000, and the one rogue object made is destroyed through the rogue class.
template <class X>
void expectCloneHandsTheRogueBack() {
  SCOPED_TRACE(X::___registeredName);
  const X source;
  for (const i32 entry : {0, 5}) {
    tRogueRegistration<X> rogue;
    i32 status = entry;
    EXPECT_EQ(source.clone(status), nullptr);
    EXPECT_EQ(status, kStatusWrongClass);
    EXPECT_EQ(tRogue::made(), 1u);
    EXPECT_EQ(tRogue::destroyed(), 1u);
  }
}

TEST_F(WrongClassTest, CloneHandsAnObjectOfAnotherClassBackToItsClass) {
  expectCloneHandsTheRogueBack<nVELDRA100::tGenericStatusDescription>();
  expectCloneHandsTheRogueBack<nVELDRA100::tGenericStatusDescriptionWithF64>();
  expectCloneHandsTheRogueBack<tConflictingAttributesStatusDescription>();
  expectCloneHandsTheRogueBack<nVELDRA100::tDeviceGUIDStatusDescription>();
  expectCloneHandsTheRogueBack<tVariantAttributeData<i32>>();
  expectCloneHandsTheRogueBack<tVariantAttributeData<u32>>();
  expectCloneHandsTheRogueBack<tVariantAttributeData<u64>>();
  expectCloneHandsTheRogueBack<tVariantAttributeData<f64>>();
  expectCloneHandsTheRogueBack<tVariantAttributeData<nVELDRA100::tWideString>>();
}

// The value object of `set` comes from newInstance of its class, and a read one from readObject
// by its class name: either way a rogue object costs the entry its value, gives -89000 and goes
// back to its class.
TEST_F(WrongClassTest, ConflictingDescriptionHandsRogueValuesBackToTheirClass) {
  const tScript script = {tStreamCall::u32(1), tStreamCall::i32(5), tStreamCall::u32(1),
                          tStreamCall::object(kI32)};
  typedef std::function<i32(tConflictingAttributesStatusDescription&)> tFill;
  const struct {
    const char* name;
    tFill fill;
  } cases[] = {
      {"set",
       [](tConflictingAttributesStatusDescription& d) {
         d.set(5, i32{1});
         return d.getStatus().getCode();
       }},
      {"readExternal",
       [&](tConflictingAttributesStatusDescription& d) {
         tScriptedReader reader(script);
         i32 status = 0;
         d.readExternal(reader, status);
         return status;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tConflictingAttributesStatusDescription d;
    tRogueRegistration<tVariantAttributeData<i32>> rogue;
    EXPECT_EQ(c.fill(d), kStatusWrongClass);
    // set keeps the entry without its value; a read that failed keeps nothing.
    const std::vector<tEntry> kept = std::string(c.name) == "readExternal"
                                         ? std::vector<tEntry>()
                                         : std::vector<tEntry>{{5, "absent", ""}};
    EXPECT_EQ(entriesOf(d), kept);
    EXPECT_EQ(tRogue::made(), 1u);
    EXPECT_EQ(tRogue::destroyed(), 1u);
  }
}

}  // namespace
