// The conflicting-attributes description in memory: set, equality, copy, clone, clear and
// destruction, with creation and allocation failures.
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/class.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "tests/support/conflictingFixtures.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/recordingStreams.h"
#include "zudirod/objectCast.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tVariantAttributeData.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::iVariantData;
using nVELDRA100::tConflictingAttributesStatusDescription;
using nVELDRA100::tVariantAttributeData;

typedef tConflictingAttributesStatusDescription tDescription;

// Replaces `description`'s content with what `script` holds; the whole script must be read.
void readScript(tDescription& description, const tScript& script) {
  tScriptedReader reader(script);
  i32 status = 0;
  description.readExternal(reader, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(reader.remaining(), 0u);
}

// Entries 3 (absent) and 8 (i32 5), then a status record holding `code`.
tScript withAbsentValue(i32 code) {
  tScript script = {tStreamCall::u32(2), tStreamCall::i32(3), tStreamCall::u32(0),
                    tStreamCall::i32(8), tStreamCall::u32(1), tStreamCall::object(kI32),
                    tStreamCall::i32(0), tStreamCall::i32(5)};
  for (const tStreamCall& call : statusRecord(code)) script.push_back(call);
  return script;
}

// One of each type, and two entries of the same attribute.
void setAllTypes(tDescription& d) {
  d.set(7, i32{-1});
  d.set(7, i32{2});
  d.set(11, u32{0xFFFFFFFFu});
  d.set(12, u64(2, 1));
  d.set(13, f64{0.25});
  d.set(14, wide(u"Vertical range"));
}

const std::vector<tEntry> kAllTypes = {
    {7, kI32, "0:-1"},          {7, kI32, "0:2"},       {11, kU32, "1:4294967295"},
    {12, kU64, "2:4294967298"}, {13, kF64, "3:0x1p-2"}, {14, kWide, "4:Vertical range"},
};

class ConflictingAttributesTest : public tLeakCheckedTest {};

TEST_F(ConflictingAttributesTest, SetAppendsEveryValueInOrder) {
  tDescription d;
  EXPECT_TRUE(d.getAttributeData().empty());
  setAllTypes(d);
  EXPECT_EQ(entriesOf(d), kAllTypes);
  EXPECT_EQ(d.getStatus().getCode(), 0);
  EXPECT_EQ(d.isValid(), 1u);
}

TEST_F(ConflictingAttributesTest, IsValidFollowsTheStatusRecord) {
  tDescription warned;
  readScript(warned, withAbsentValue(17));
  EXPECT_EQ(warned.isValid(), 1u);
  tDescription failed;
  readScript(failed, withAbsentValue(-17));
  EXPECT_EQ(failed.isValid(), 0u);
}

// One entry (1, a value object of `className` with `dataType` and the number 5), status 0.
tScript oneReadValue(const char* className, i32 dataType) {
  const tStreamCall five =
      std::string(className) == kI32 ? tStreamCall::i32(5) : tStreamCall::u32(5);
  tScript s = {tStreamCall::u32(1),        tStreamCall::i32(1),
               tStreamCall::u32(1),        tStreamCall::object(className),
               tStreamCall::i32(dataType), five};
  for (const tStreamCall& call : statusRecord(0)) s.push_back(call);
  return s;
}

// Equality, case by case: each builder fills one side.
TEST_F(ConflictingAttributesTest, EqualityTable) {
  typedef std::function<void(tDescription&)> tBuild;
  const f64 nan = std::numeric_limits<f64>::quiet_NaN();
  auto empty = [](tDescription&) {};
  auto one = [](auto value) { return [value](tDescription& d) { d.set(1, value); }; };
  auto text = [](const char16_t* s) { return [s](tDescription& d) { d.set(1, wide(s)); }; };
  auto script = [](const tScript& s) { return [s](tDescription& d) { readScript(d, s); }; };
  struct tCase {
    const char* name;
    tBuild a;
    tBuild b;
    u32 equal;
  };
  const tCase cases[] = {
      {"both empty", empty, empty, 1},
      {"same entries", setAllTypes, setAllTypes, 1},
      {"same entries in another order",
       [](tDescription& d) {
         d.set(1, i32{1});
         d.set(2, i32{2});
       },
       [](tDescription& d) {
         d.set(2, i32{2});
         d.set(1, i32{1});
       },
       0},
      {"other attribute ID", one(i32{1}), [](tDescription& d) { d.set(2, i32{1}); }, 0},
      {"one more entry", one(i32{1}),
       [](tDescription& d) {
         d.set(1, i32{1});
         d.set(1, i32{1});
       },
       0},
      {"one empty", empty, one(i32{1}), 0},
      {"i32 against u32 of the same number", one(i32{1}), one(u32{1}), 0},
      {"other i32", one(i32{1}), one(i32{2}), 0},
      {"u64 high words differ", one(u64(1, 1)), one(u64(1, 2)), 0},
      {"NaN", one(nan), one(nan), 0},
      {"plus and minus zero", one(0.0), one(-0.0), 1},
      {"letter case", text(u"Range"), text(u"range"), 0},
      {"prefix", text(u"Range"), text(u"Ran"), 0},
      {"same string", text(u"Range"), text(u"Range"), 1},
      {"absent values at the same place", script(withAbsentValue(0)), script(withAbsentValue(0)),
       0},
      {"same entries, other status records", script(oneReadValue(kI32, 0)),
       [](tDescription& d) {
         tScript s = oneReadValue(kI32, 0);
         s[s.size() - 2] = tStreamCall::i32(-40);  // the record's code
         readScript(d, s);
       },
       1},
      {"foreign data type on both sides", script(oneReadValue(kI32, 9)),
       script(oneReadValue(kI32, 9)), 0},
      {"u32 object claiming data type 0", script(oneReadValue(kU32, 0)),
       script(oneReadValue(kU32, 0)), 0},
  };
  for (const tCase& c : cases) {
    tDescription a, b;
    c.a(a);
    c.b(b);
    EXPECT_EQ(a == b, c.equal) << c.name;
    EXPECT_EQ(b == a, c.equal) << c.name;
  }
}

TEST_F(ConflictingAttributesTest, NaNAndForeignClassesMakeADescriptionUnequalToItself) {
  tDescription nan;
  nan.set(1, std::numeric_limits<f64>::quiet_NaN());
  EXPECT_EQ(nan == nan, 0u);
  tDescription copy(nan);
  EXPECT_EQ(entriesOf(copy), entriesOf(nan));
  EXPECT_EQ(copy == nan, 0u);

  tDescription full;
  setAllTypes(full);
  EXPECT_EQ(full == full, 1u);
}

TEST_F(ConflictingAttributesTest, CopyAndCloneTakeEntriesAndStatus) {
  tDescription source;
  readScript(source, withAbsentValue(23));  // a warning, and an absent value
  setAllTypes(source);

  tDescription copy(source);
  EXPECT_EQ(entriesOf(copy), entriesOf(source));
  EXPECT_EQ(copy.getStatus().getCode(), 23);
  for (u32 i = 0; i < source.getAttributeData().size(); ++i) {
    const iVariantData* mine = copy.getAttributeData()[i].second;
    EXPECT_TRUE(mine == nullptr || mine != source.getAttributeData()[i].second);
  }

  i32 status = 0;
  nKAPLO100::iCloneable* cloned = source.clone(status);
  ASSERT_EQ(status, 0);
  auto* clone = nVELDRA100::objectCast<tDescription>(cloned);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(entriesOf(*clone), entriesOf(source));
  EXPECT_EQ(clone->getStatus().getCode(), 23);
  EXPECT_STREQ(clone->getClass(status).getName(status), kDescriptionName);
  // The copied values record the registry's class, with its library reference.
  for (const nVELDRA100::tAttributeData& entry : clone->getAttributeData()) {
    if (entry.second != nullptr) {
      EXPECT_NE(entry.second->getTObjectClass(status).getLibrary(), nullptr);
    }
  }
  delete cloned;
  expectClonesNothingUnderNegativeStatus(source, -8);
}

// The registry's class under each value's name, as a copy must record it; the i32 name may be
// shadowed by a later registration.
const nKAPLO100::tClassImplementation* registeredUnderNameOf(const iVariantData& value) {
  const char* const kNames[] = {kI32, kU32, kU64, kF64, kWide};
  return nKAPLO100::tClassImplementation::find(kNames[value.getDataType()]);
}

// A copied value records the class the registry hands out under its name when the copy is
// made, looked up for every class of the copy: a class registered later under the i32 values'
// name shadows the component's own for them alone, and only while it is registered.
TEST_F(ConflictingAttributesTest, CopiedValuesRecordTheRegistrysClassOfTheirName) {
  tDescription source;
  setAllTypes(source);
  setAllTypes(source);
  i32 status = 0;
  for (bool shadowed : {true, false}) {
    SCOPED_TRACE(shadowed ? "i32 shadowed" : "no shadow");
    std::optional<nKAPLO100::tClassImplementation> shadow;
    if (shadowed) shadow.emplace(kI32, nullptr, nullptr, nullptr);
    const nKAPLO100::tClassImplementation* shadowing = shadow ? &*shadow : nullptr;
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
    tDescription copy(source);
    ASSERT_EQ(copy.getAttributeData().size(), source.getAttributeData().size());
    for (const nVELDRA100::tAttributeData& entry : copy.getAttributeData()) {
      const nKAPLO100::tClass recorded = entry.second->getTObjectClass(status);
      const bool isI32 = entry.second->getDataType() == 0;
      EXPECT_EQ(recorded.getRegistration(), registeredUnderNameOf(*entry.second));
      EXPECT_EQ(shadowed && recorded.getRegistration() == shadowing, shadowed && isI32);
      EXPECT_EQ(recorded.getLibrary(), &nKAPLO100::tLibrary::registryLibrary());
    }
  }
  EXPECT_EQ(status, 0);
}

TEST_F(ConflictingAttributesTest, CopyAndCloneOfAnErrorHoldingDescriptionAreEmpty) {
  tDescription source;
  readScript(source, withAbsentValue(-31));
  source.set(4, wide(u"kept until destroyed"));
  ASSERT_EQ(source.isValid(), 0u);

  tDescription copy(source);
  EXPECT_TRUE(copy.getAttributeData().empty());
  EXPECT_EQ(copy.isValid(), 1u);
  EXPECT_EQ(copy.getStatus().getCode(), 0);

  i32 status = 0;
  nKAPLO100::iCloneable* cloned = source.clone(status);
  ASSERT_EQ(status, 0);
  auto* clone = nVELDRA100::objectCast<tDescription>(cloned);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->getAttributeData().empty());
  EXPECT_EQ(clone->isValid(), 1u);
  delete cloned;
  // The source's value objects go back when it is destroyed, error and all (checked by the
  // fixture's allocation count).
}

TEST_F(ConflictingAttributesTest, ClearDestroysValuesAndResetsTheStatus) {
  tDescription d;
  readScript(d, withAbsentValue(-12));
  setAllTypes(d);
  ASSERT_EQ(d.isValid(), 0u);
  const i32 before = qelTestLiveAllocations();
  d.clear();
  EXPECT_TRUE(d.getAttributeData().empty());
  EXPECT_EQ(d.getStatus().getCode(), 0);
  // The seven value objects and the wide string's units went back, although the status record
  // held an error; the list keeps its storage.
  EXPECT_EQ(before - qelTestLiveAllocations(), 8);
  d.set(1, i32{1});
  EXPECT_EQ(entriesOf(d), (std::vector<tEntry>{{1, kI32, "0:1"}}));
}

// A registration under which the i32 class's factory makes u32 values instead, and whose
// destroy callback counts what comes back to it.
class tSubstitutedI32Class {
 public:
  tSubstitutedI32Class()
      : registration_("zudirodTest::notAnI32", &makeU32, &destroyCounting, &identity_),
        saved_(tVariantAttributeData<i32>::___myClassImplementation) {
    destroyed_ = 0;
    tVariantAttributeData<i32>::___myClassImplementation = &registration_;
  }
  ~tSubstitutedI32Class() { tVariantAttributeData<i32>::___myClassImplementation = saved_; }

  static u32 destroyed() { return destroyed_; }

 private:
  static nKAPLO100::tObject* makeU32(i32& status) {
    return tVariantAttributeData<u32>::staticGetClass(status).newInstance(status);
  }
  static void destroyCounting(nKAPLO100::tObject* object, i32& status) {
    ++destroyed_;
    if (status >= 0) delete object;
  }

  static inline u32 destroyed_ = 0;
  u32 identity_ = 0;
  nKAPLO100::tClassImplementation registration_;
  nKAPLO100::tClassImplementation* saved_;
};

TEST_F(ConflictingAttributesTest, ValueOfTheWrongClassIsRecordedAndTheEntryKept) {
  tDescription d;
  {
    tSubstitutedI32Class substitute;
    d.set(5, i32{1});
    // The u32 value goes back to its own class, not to the registration that handed it out;
    // the fixture's leak check sees that it was destroyed.
    EXPECT_EQ(tSubstitutedI32Class::destroyed(), 0u);
  }
  EXPECT_EQ(entriesOf(d), (std::vector<tEntry>{{5, "absent", ""}}));
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusWrongClass);
  ASSERT_NE(d.getStatus().getImplementationObject(), nullptr);
  EXPECT_STREQ(d.getStatus().getImplementationObject()->component, "zudirod");
  EXPECT_STREQ(d.getStatus().getImplementationObject()->file,
               "tConflictingAttributesStatusDescription");

  // Later entries are still appended; the first error stays.
  d.set(6, u32{2});
  EXPECT_EQ(entriesOf(d), (std::vector<tEntry>{{5, "absent", ""}, {6, kU32, "1:2"}}));
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusWrongClass);
}

TEST_F(ConflictingAttributesTest, ListWithoutStorageReportsAgainAfterClear) {
  tDescription d;
  // The first set makes the value object, then grows the list.
  qelTestFailAllocation(2, false);
  d.set(1, i32{1});
  qelTestStopFailingAllocations();
  EXPECT_TRUE(d.getAttributeData().empty());
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);

  d.clear();
  EXPECT_EQ(d.getStatus().getCode(), 0);
  d.set(1, i32{1});
  EXPECT_EQ(entriesOf(d), (std::vector<tEntry>{{1, kI32, "0:1"}}));
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
}

TEST_F(ConflictingAttributesTest, FailedValueCopyIsRecordedInTheCopy) {
  tDescription source;
  setAllTypes(source);
  // Allocation 1 is the list's room for every entry, allocation 2 the first value's copy: it
  // and every later value come out absent.
  qelTestFailAllocation(2, false);
  tDescription copy(source);
  qelTestStopFailingAllocations();
  EXPECT_EQ(copy.getStatus().getCode(), kQelStatusOutOfMemory);
  ASSERT_EQ(copy.getAttributeData().size(), source.getAttributeData().size());
  for (const nVELDRA100::tAttributeData& entry : copy.getAttributeData()) {
    EXPECT_EQ(entry.second, nullptr);
  }
}

TEST_F(ConflictingAttributesTest, BrokerMakesAndDestroysDescriptionsByName) {
  i32 status = 0;
  nKAPLO100::tClass handle = nKAPLO100::tClass::forName(kDescriptionName, status);
  nKAPLO100::tObject* made = handle.newInstance(status);
  ASSERT_EQ(status, 0);
  auto* d = nVELDRA100::objectCast<tDescription>(made);
  ASSERT_NE(d, nullptr);
  setAllTypes(*d);
  EXPECT_EQ(entriesOf(*d), kAllTypes);
  handle.deleteInstance(made, status);
  EXPECT_EQ(status, 0);
}

}  // namespace
