// The read side of generic descriptions (tRecordedEntries.h): every recording form yields its
// entries in recording order with exactly its own values, on both classes and through a const
// base reference; the lookup by usage code steps over the values of the entries it passes; the
// values are read in place, without an allocation; an empty, an invalid or a refused description
// yields nothing; a walk never reads past a vector.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "qel/testing.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/streamBytes.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tOwned.h"
#include "zudirod/tRecordedEntries.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::tRecordedEntries;
using nVELDRA100::tRecordedEntry;
using nVELDRA100::tValueSpan;

template <class T, class tFormat>
void appendSpan(std::ostringstream& out, const char* name, tValueSpan<T> values, tFormat format) {
  if (values.empty()) return;
  out << ' ' << name << '[';
  for (u32 i = 0; i < values.size(); ++i) out << (i == 0 ? "" : ",") << format(values[i]);
  out << ']';
}

// "usage/data type/count", then every accessor that yields values, with its values.
std::string render(const tRecordedEntry& e) {
  std::ostringstream out;
  out << e.usage() << '/' << e.dataType() << '/' << e.count();
  appendSpan(out, "i32", e.i32s(), [](i32 v) { return std::to_string(v); });
  appendSpan(out, "u32", e.u32s(), [](u32 v) { return std::to_string(v); });
  appendSpan(out, "u64", e.u64s(), [](u64 v) { return std::to_string(v.value()); });
  appendSpan(out, "guid", e.guids(), [](const nKAPLO100::tGUID& g) {
    std::ostringstream text;
    text << std::hex << g.value[0] << '-' << g.value[3];
    return text.str();
  });
  appendSpan(out, "string", e.wideStrings(), [](const nVELDRA100::tWideString& s) {
    std::string text;
    for (char16_t unit : plain(s)) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return "'" + text + "'";
  });
  appendSpan(out, "f64", e.f64s(), [](f64 v) {
    std::ostringstream text;
    text << v;
    return text.str();
  });
  if (!e.carriesAllValues()) out << " (not all carried)";
  return out.str();
}

std::vector<std::string> rendered(const tRecordedEntries& entries) {
  std::vector<std::string> lines;
  for (const tRecordedEntry& entry : entries) lines.push_back(render(entry));
  return lines;
}

typedef std::vector<std::string> tLines;

class RecordedEntriesTest : public tLeakCheckedTest {};

// One recording call (or the pair of setAttributeAndCorrespondingValue) among others, so that
// each form's entry also shows that the entries before it took exactly their own values.
struct tForm {
  const char* name;
  std::function<void(tGenericStatusDescription&)> record;
  tLines entries;  // what the call records, after the entries of fillBefore
};

void fillBefore(tGenericStatusDescription& d) {
  d.set(usage(100), 1);
  d.set(usage(101), u32{2});
  d.set(usage(102), u64(3));
  d.set(usage(103), kGuidA);
  d.set(usage(104), wide(u"a"));
}

const tLines kBefore = {"100/0/1 i32[1]", "101/1/1 u32[2]", "102/6/1 u64[3]",
                        "103/3/1 guid[112233-ccddeeff]", "104/4/1 string['a']"};

TEST_F(RecordedEntriesTest, EveryRecordingFormYieldsItsEntriesInOrderOnBothClasses) {
  const tForm forms[] = {
      {"set(usage)", [](auto& d) { d.set(usage(7)); }, {"7/-1/0"}},
      {"i32", [](auto& d) { d.set(usage(7), -5); }, {"7/0/1 i32[-5]"}},
      {"i32 vector",
       [](auto& d) {
         d.set(usage(7), vectorOf<i32>({8, -9}));
       },
       {"7/0/2 i32[8,-9]"}},
      {"empty i32 vector", [](auto& d) { d.set(usage(7), nVELDRA100::tI32Vector()); }, {"7/0/0"}},
      {"u32", [](auto& d) { d.set(usage(7), u32{0xFFFFFFFF}); }, {"7/1/1 u32[4294967295]"}},
      {"u32 vector",
       [](auto& d) {
         d.set(usage(7), vectorOf<u32>({4, 5}));
       },
       {"7/1/2 u32[4,5]"}},
      {"u64", [](auto& d) { d.set(usage(7), u64(~0ull)); }, {"7/6/1 u64[18446744073709551615]"}},
      {"u64 vector",
       [](auto& d) {
         d.set(usage(7), vectorOf({u64(6), u64(7)}));
       },
       {"7/6/2 u64[6,7]"}},
      {"GUID", [](auto& d) { d.set(usage(7), kGuidB); }, {"7/3/1 guid[ffffffff-7fffffff]"}},
      {"GUID vector",
       [](auto& d) {
         d.set(usage(7), vectorOf({kGuidB, kGuidA}));
       },
       {"7/3/2 guid[ffffffff-7fffffff,112233-ccddeeff]"}},
      {"wide string", [](auto& d) { d.set(usage(7), wide(u"x\ty")); }, {"7/4/1 string['x y']"}},
      {"wide string vector",
       [](auto& d) {
         d.set(usage(7), wideVector({u"", u"z"}));
       },
       {"7/4/2 string['','z']"}},
      {"narrow string", [](auto& d) { d.set(usage(7), narrow("n")); }, {"7/4/1 string['n']"}},
      {"narrow string vector",
       [](auto& d) {
         d.set(usage(7), narrowVector({"p", "q"}));
       },
       {"7/4/2 string['p','q']"}},
      {"attribute ID", [](auto& d) { d.setWithAttributeID(usage(7), 1150); }, {"7/7/1 i32[1150]"}},
      {"attribute IDs",
       [](auto& d) {
         d.setWithAttributeID(usage(7), vectorOf<i32>({1, 2}));
       },
       {"7/7/2 i32[1,2]"}},
      {"enumerated value",
       [](auto& d) { d.setWithEnumAttrValue(usage(7), 1250, 3); },
       {"7/9/1 i32[1250,3]"}},
      {"enumerated values",
       [](auto& d) {
         d.setWithEnumAttrValue(usage(7), 1250, vectorOf<i32>({4, 5}));
       },
       {"7/9/2 i32[1250,4,5]"}},
      {"attribute and i32",
       [](auto& d) { d.setAttributeAndCorrespondingValue(1350, -1); },
       {"43/8/1 i32[1350]", "83/9/1 i32[1350,-1]"}},
      {"attribute and i32 vector",
       [](auto& d) {
         d.setAttributeAndCorrespondingValue(1350, vectorOf<i32>({6, 7}));
       },
       {"43/8/1 i32[1350]", "83/9/2 i32[1350,6,7]"}},
      {"attribute and u32",
       [](auto& d) { d.setAttributeAndCorrespondingValue(1450, u32{9}); },
       {"43/8/1 i32[1450]", "83/1/1 u32[9]"}},
      {"attribute and u32 vector",
       [](auto& d) { d.setAttributeAndCorrespondingValue(1450, vectorOf<u32>({})); },
       {"43/8/1 i32[1450]", "83/1/0"}},
      {"attribute and u64",
       [](auto& d) { d.setAttributeAndCorrespondingValue(1550, u64(10)); },
       {"43/8/1 i32[1550]", "83/6/1 u64[10]"}},
      {"attribute and u64 vector",
       [](auto& d) {
         d.setAttributeAndCorrespondingValue(1550, vectorOf({u64(11), u64(12)}));
       },
       {"43/8/1 i32[1550]", "83/6/2 u64[11,12]"}},
      {"attribute and wide string",
       [](auto& d) { d.setAttributeAndCorrespondingValue(1650, wide(u"w")); },
       {"43/8/1 i32[1650]", "83/4/1 string['w']"}},
      {"attribute and wide strings",
       [](auto& d) {
         d.setAttributeAndCorrespondingValue(1650, wideVector({u"r", u"s"}));
       },
       {"43/8/1 i32[1650]", "83/4/2 string['r','s']"}},
  };
  for (const tForm& form : forms) {
    SCOPED_TRACE(form.name);
    tLines expected = kBefore;
    expected.insert(expected.end(), form.entries.begin(), form.entries.end());
    expected.push_back("105/0/1 i32[99]");
    auto fill = [&](tGenericStatusDescription& d) {
      fillBefore(d);
      form.record(d);
      d.set(usage(105), 99);
      ASSERT_TRUE(d.isValid());
    };
    tGenericStatusDescription plainClass;
    fill(plainClass);
    EXPECT_EQ(rendered(tRecordedEntries(plainClass)), expected);
    tGenericStatusDescriptionWithF64 f64Class;
    fill(f64Class);
    EXPECT_EQ(rendered(tRecordedEntries(f64Class)), expected);
  }
}

TEST_F(RecordedEntriesTest, F64FormsYieldTheirValuesThroughEitherStaticType) {
  tGenericStatusDescriptionWithF64 d;
  d.set(usage(1), 2.5);
  d.set(usage(2), 7);
  d.set(usage(3), vectorOf<f64>({-0.0, 1e300}));
  d.setAttributeAndCorrespondingValue(1550, -1.25);
  d.set(usage(4), nVELDRA100::tF64Vector());
  d.setAttributeAndCorrespondingValue(1650, vectorOf<f64>({0.5, 4.0}));
  const tLines expected = {"1/2/1 f64[2.5]",   "2/0/1 i32[7]",      "3/2/2 f64[-0,1e+300]",
                           "43/8/1 i32[1550]", "83/2/1 f64[-1.25]", "4/2/0",
                           "43/8/1 i32[1650]", "83/2/2 f64[0.5,4]"};
  EXPECT_EQ(rendered(tRecordedEntries(d)), expected);
  const tGenericStatusDescription& asBase = d;
  EXPECT_EQ(rendered(tRecordedEntries(asBase)), expected);
  EXPECT_EQ(rendered(tRecordedEntries(asBase, usage(83))),
            (tLines{"83/2/1 f64[-1.25]", "83/2/2 f64[0.5,4]"}));
}

// Each entry's values are the very elements of the description's vectors, one run after the
// other: together the runs cover every vector exactly. Walking allocates nothing.
template <class tDescription>
void expectValuesReadInPlace() {
  tDescription d;
  fillRich(d);
  const auto* withF64 = nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(&d);
  const f64* nextF64 = withF64 != nullptr ? withF64->getF64Vector().begin() : nullptr;
  const i32* nextI32 = d.getI32Vector().begin();
  const u32* nextU32 = d.getU32Vector().begin();
  const u64* nextU64 = d.getU64Vector().begin();
  const nKAPLO100::tGUID* nextGUID = d.getGUIDVector().begin();
  const nVELDRA100::tWideString* nextString = d.getWideStringVector().begin();
  u32 entries = 0;
  const u32 requests = qelTestAllocationRequests();
  for (const tRecordedEntry& e : tRecordedEntries(d)) {
    SCOPED_TRACE(render(e));
    auto expectRun = [](auto span, auto& next) {
      if (span.empty()) return;
      EXPECT_EQ(span.begin(), next);
      next += span.size();
    };
    expectRun(e.i32s(), nextI32);
    expectRun(e.u32s(), nextU32);
    expectRun(e.u64s(), nextU64);
    expectRun(e.guids(), nextGUID);
    expectRun(e.wideStrings(), nextString);
    expectRun(e.f64s(), nextF64);
    ++entries;
  }
  EXPECT_EQ(qelTestAllocationRequests(), requests);
  EXPECT_EQ(entries, d.getUsageAndDataTypeVector().size());
  EXPECT_EQ(nextI32, d.getI32Vector().end());
  EXPECT_EQ(nextU32, d.getU32Vector().end());
  EXPECT_EQ(nextU64, d.getU64Vector().end());
  EXPECT_EQ(nextGUID, d.getGUIDVector().end());
  EXPECT_EQ(nextString, d.getWideStringVector().end());
  if (withF64 != nullptr) {
    EXPECT_EQ(nextF64, withF64->getF64Vector().end());
  }
}

TEST_F(RecordedEntriesTest, ValuesAreReadInPlaceAndCoverEveryVector) {
  expectValuesReadInPlace<tGenericStatusDescription>();
  expectValuesReadInPlace<tGenericStatusDescriptionWithF64>();
}

TEST_F(RecordedEntriesTest, LookupByUsageStepsOverTheValuesOfOtherEntries) {
  auto fill = [](tGenericStatusDescription& d) {
    d.set(usage(7), 1);
    d.set(usage(8), vectorOf<i32>({2, 3}));
    d.set(usage(7), u32{4});
    d.setWithEnumAttrValue(usage(8), 50, vectorOf<i32>({5, 6}));
    d.set(usage(9));
    d.set(usage(7), vectorOf<i32>({9, 10}));
    d.setAttributeAndCorrespondingValue(60, u32{11});
    d.setWithEnumAttrValue(usage(7), 70, 12);
  };
  const struct {
    i32 usageCode;
    tLines entries;
  } lookups[] = {
      {7, {"7/0/1 i32[1]", "7/1/1 u32[4]", "7/0/2 i32[9,10]", "7/9/1 i32[70,12]"}},
      {8, {"8/0/2 i32[2,3]", "8/9/2 i32[50,5,6]"}},
      {9, {"9/-1/0"}},
      {43, {"43/8/1 i32[60]"}},
      {83, {"83/1/1 u32[11]"}},
      {5, {}},
  };
  tGenericStatusDescription plainClass;
  fill(plainClass);
  tGenericStatusDescriptionWithF64 f64Class;
  fill(f64Class);
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.usageCode);
    EXPECT_EQ(rendered(tRecordedEntries(plainClass, usage(lookup.usageCode))), lookup.entries);
    EXPECT_EQ(rendered(tRecordedEntries(f64Class, usage(lookup.usageCode))), lookup.entries);
    EXPECT_EQ(tRecordedEntries(plainClass, usage(lookup.usageCode)).empty(),
              lookup.entries.empty());
  }
}

// An invalid description promises nothing about its values: it yields no entries, whatever it
// recorded before it turned invalid, through either lookup.
template <class tDescription>
void expectNoEntriesWhileInvalid() {
  SCOPED_TRACE(tDescription::___registeredName);
  tHolding<tDescription> d;
  EXPECT_TRUE(tRecordedEntries(d).empty()) << "a new description";
  d.set(usage(7), 1);
  d.set(usage(8), vectorOf<u32>({2}));
  d.hold(-1);
  ASSERT_FALSE(d.isValid());
  EXPECT_TRUE(tRecordedEntries(d).empty());
  EXPECT_TRUE(tRecordedEntries(d, usage(7)).empty());
  d.clear();
  d.set(usage(7), 3);
  EXPECT_EQ(rendered(tRecordedEntries(d)), tLines{"7/0/1 i32[3]"});
}

TEST_F(RecordedEntriesTest, EmptyAndInvalidDescriptionsYieldNoEntries) {
  expectNoEntriesWhileInvalid<tGenericStatusDescription>();
  expectNoEntriesWhileInvalid<tGenericStatusDescriptionWithF64>();
}

// A stream whose control element claims two i32 values where one was sent reads as invalid,
// and so yields nothing; the same stream with its counts right reads back whole.
TEST_F(RecordedEntriesTest, ARefusedStreamYieldsNothingAndAnAcceptedOneEverything) {
  auto streamClaiming = [](u32 count) {
    return bytesWrittenBy([&](nKAPLO100::iObjectWriter& w, i32& s) {
      w.writeU32(1, s);
      w.writeI32(-5, s);
      for (int vector = 0; vector < 4; ++vector) w.writeU32(0, s);
      w.writeU32(1, s);
      w.writeI32(7, s);
      w.writeI32(nVELDRA100::kDataTypeI32, s);
      w.writeU32(count, s);
      nHALVEK100::tStatus2().writeExternal(w, s);
    });
  };
  for (const u32 count : {2u, 1u}) {
    SCOPED_TRACE(count);
    const std::vector<u8> bytes = streamClaiming(count);
    nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    tGenericStatusDescription d;
    i32 status = 0;
    d.readExternal(reader, status);
    EXPECT_EQ(status, 0);
    if (count == 2) {
      EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusInconsistentContent);
      EXPECT_TRUE(tRecordedEntries(d).empty());
    } else {
      EXPECT_EQ(rendered(tRecordedEntries(d)), tLines{"7/0/1 i32[-5]"});
    }
  }
}

// A description read back through the broker yields what the one written recorded.
TEST_F(RecordedEntriesTest, AReadDescriptionYieldsTheEntriesWritten) {
  tGenericStatusDescriptionWithF64 sent;
  fillRich(sent);
  nVELDRA100::tOwned<tGenericStatusDescription> received(readWholeObject(objectBytesOf(sent)));
  ASSERT_TRUE(received);
  EXPECT_EQ(rendered(tRecordedEntries(*received)), rendered(tRecordedEntries(sent)));
  EXPECT_EQ(rendered(tRecordedEntries(*received)).size(), sent.getUsageAndDataTypeVector().size());
}

// Recording keeps every valid description consistent; should an element ever claim more values
// than remain, the walk ends before it instead of reading past the vector.
class tOverclaiming : public tGenericStatusDescriptionWithF64 {
 public:
  void claim(i32 dataType, u32 count) {
    _addUsageAndDataTypeControlElement(usage(9), dataType, count);
  }
};

TEST_F(RecordedEntriesTest, AWalkEndsBeforeAnElementThatClaimsTooMuch) {
  const struct {
    const char* name;
    i32 dataType;
    u32 count;
  } claims[] = {
      {"an i32 more than there is", nVELDRA100::kDataTypeI32, 2},
      {"the attribute ID of an enumerated value", nVELDRA100::kDataTypeEnumAttrValue, 1},
      {"the largest count", nVELDRA100::kDataTypeEnumAttrValue, 0xFFFFFFFF},
      {"a count with no data", nVELDRA100::kDataTypeNone, 1},
      {"an unknown data type", 5, 0},
  };
  for (const auto& c : claims) {
    SCOPED_TRACE(c.name);
    tOverclaiming d;
    d.set(usage(1), 4);
    d.set(usage(2), 0.5);
    d.set(usage(3), vectorOf<i32>({5}));
    d.claim(c.dataType, c.count);
    d.set(usage(4), 6);  // never reached: its values are the ones the claim would take
    ASSERT_TRUE(d.isValid());
    EXPECT_EQ(rendered(tRecordedEntries(d)),
              (tLines{"1/0/1 i32[4]", "2/2/1 f64[0.5]", "3/0/1 i32[5]"}));
    EXPECT_TRUE(tRecordedEntries(d, usage(9)).empty());
    EXPECT_TRUE(tRecordedEntries(d, usage(4)).empty());
  }
}

// f64 elements are the one kind a valid description may hold without all their values: a plain
// copy of an f64 description keeps them with none (and each attribute name with its value
// element), and a peer's f64 description assigned as a plain one may hold fewer f64 values than
// its elements claim. An entry hands out the values there are, and says it lacks the others.
TEST_F(RecordedEntriesTest, F64ElementsWithoutTheirValuesHandOutOnlyWhatIsThere) {
  tGenericStatusDescriptionWithF64 source;
  source.set(usage(1), 2.5);
  source.setAttributeAndCorrespondingValue(5, 1.5);
  source.set(usage(2), 9);
  const tGenericStatusDescription copy(source);
  ASSERT_TRUE(copy.isValid());
  EXPECT_EQ(rendered(tRecordedEntries(copy)), (tLines{"1/2/1 (not all carried)", "43/8/1 i32[5]",
                                                      "83/2/1 (not all carried)", "2/0/1 i32[9]"}));

  // f64 values 8 and 9; elements claiming three, then one, then an i32.
  const std::vector<u8> peer = bytesWrittenBy([](nKAPLO100::iObjectWriter& w, i32& s) {
    w.writeU32(2, s);
    w.writeF64(8.0, s);
    w.writeF64(9.0, s);
    w.writeU32(1, s);
    w.writeI32(4, s);
    for (int vector = 0; vector < 4; ++vector) w.writeU32(0, s);
    const nVELDRA100::_tUsageAndDataType control[] = {
        {usage(1), 2, 3}, {usage(3), 2, 1}, {usage(7), 0, 1}};
    w.writeU32(3, s);
    for (const auto& element : control) {
      w.writeI32(element.usage, s);
      w.writeI32(element.dataType, s);
      w.writeU32(element.count, s);
    }
    nHALVEK100::tStatus2().writeExternal(w, s);
  });
  nKAPLO100::tByteStreamReader reader(peer.data(), static_cast<u32>(peer.size()));
  tGenericStatusDescriptionWithF64 read;
  i32 status = 0;
  read.readExternal(reader, status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(read.isValid());
  EXPECT_EQ(rendered(tRecordedEntries(read)), (tLines{"1/2/3 f64[8,9] (not all carried)",
                                                      "3/2/1 (not all carried)", "7/0/1 i32[4]"}));
}

// The one-call lookup: the first value of a type under a usage code, past entries of other
// types and usages; an enumerated value's own value, not its attribute ID; null for none.
TEST_F(RecordedEntriesTest, TheFirstValueOfATypeUnderAUsageIsFoundInOneCall) {
  tGenericStatusDescriptionWithF64 d;
  d.set(usage(1), u32{3});
  d.set(usage(2), vectorOf<i32>({}));
  d.set(usage(2), vectorOf<i32>({-4, 5}));
  d.setWithEnumAttrValue(usage(3), 77, 6);
  d.set(usage(4), wide(u"text"));
  d.set(usage(5), 0.25);
  d.set(usage(6), u64(0x100000002ull));
  d.set(usage(7), kGuidA);
  using nVELDRA100::firstValueOf;
  ASSERT_NE(firstValueOf<i32>(d, usage(2)), nullptr);
  EXPECT_EQ(*firstValueOf<i32>(d, usage(2)), -4);
  ASSERT_NE(firstValueOf<i32>(d, usage(3)), nullptr);
  EXPECT_EQ(*firstValueOf<i32>(d, usage(3)), 6);
  ASSERT_NE(firstValueOf<u32>(d, usage(1)), nullptr);
  EXPECT_EQ(*firstValueOf<u32>(d, usage(1)), 3u);
  ASSERT_NE(firstValueOf<nVELDRA100::tWideString>(d, usage(4)), nullptr);
  EXPECT_EQ(plain(*firstValueOf<nVELDRA100::tWideString>(d, usage(4))), u"text");
  ASSERT_NE(firstValueOf<f64>(d, usage(5)), nullptr);
  EXPECT_EQ(*firstValueOf<f64>(d, usage(5)), 0.25);
  ASSERT_NE(firstValueOf<u64>(d, usage(6)), nullptr);
  EXPECT_EQ(firstValueOf<u64>(d, usage(6))->value(), 0x100000002ull);
  ASSERT_NE(firstValueOf<nKAPLO100::tGUID>(d, usage(7)), nullptr);
  EXPECT_TRUE(firstValueOf<nKAPLO100::tGUID>(d, usage(7))->hasSameValue(kGuidA));
  EXPECT_EQ(firstValueOf<u32>(d, usage(2)), nullptr) << "no u32 under that usage";
  EXPECT_EQ(firstValueOf<i32>(d, usage(8)), nullptr) << "nothing under that usage";
  const tGenericStatusDescription plainCopy(d);
  EXPECT_EQ(firstValueOf<f64>(plainCopy, usage(5)), nullptr) << "an f64 the copy cannot carry";
}

}  // namespace
