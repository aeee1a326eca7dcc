// tGenericStatusDescription: the recording operations, the status they run under, string
// cleaning, flagged arguments, storage failures, equality, assignment, copying and clear.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "qel/testing.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/descriptionChecks.h"
#include "tests/support/descriptionFixtures.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tGenericStatusDescription.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::tGUIDVector;
using nVELDRA100::tI32Vector;
using nVELDRA100::tNarrowString;
using nVELDRA100::tNarrowStringVector;
using nVELDRA100::tU32Vector;
using nVELDRA100::tU64Vector;
using nVELDRA100::tWideString;
using nVELDRA100::tWideStringVector;

typedef tHolding<tGenericStatusDescription> tDescription;
// Takes the plain class, so the same recording runs on a tDescription and on a
// tGenericStatusDescription.
typedef std::function<void(tGenericStatusDescription&)> tRecording;

// The sign decides: a positive code leaves a description valid, a negative one makes it invalid.
constexpr i32 kWarning = 7;
constexpr i32 kError = -3;
const i32 u = 1234;

// A recording call with the content it must leave in a fresh description.
struct tRecordingCase {
  const char* name;
  tRecording record;
  // Members left out at the end of a row are empty, so a row names content only as far as the last
  // group it fills.
  tContents expected;
};

const u64 kBig(0x1122334455667788ull);
// Has its highest and its lowest bit set, so the loss of either 32-bit half would change the
// value.
const u64 kHigh(0x8000000000000001ull);

// The table is built on the first call and then shared. Each control entry reads usage, data type,
// count. The rows show type -1 for no value, 0 for i32, 1 for u32, 3 for GUID, 4 for strings, 6
// for u64, 7 for attribute IDs, 8 for the attribute that a value belongs to and 9 for enum values.
const std::vector<tRecordingCase>& recordingCases() {
  static const std::vector<tRecordingCase> cases = {
      {"set(usage)", [](auto& d) { d.set(usage(u)); }, {{{u, -1, 0}}}},
      {"set(i32)", [](auto& d) { d.set(usage(u), -5); }, {{{u, 0, 1}}, {-5}}},
      {"set(i32 vector)",
       [](auto& d) {
         // A vector makes one control entry with its size as the count, not one entry per element.
         // An empty vector still leaves an entry, with count 0.
         d.set(usage(u), vectorOf<i32>({1, 2, 3}));
       },
       {{{u, 0, 3}}, {1, 2, 3}}},
      {"set(empty i32 vector)", [](auto& d) { d.set(usage(u), tI32Vector()); }, {{{u, 0, 0}}}},
      {"set(u32)", [](auto& d) { d.set(usage(u), u32{7}); }, {{{u, 1, 1}}, {}, {7}}},
      {"set(u32 vector)",
       [](auto& d) {
         d.set(usage(u), vectorOf<u32>({7, 0xFFFFFFFF}));
       },
       {{{u, 1, 2}}, {}, {7, 0xFFFFFFFF}}},
      {"set(u64)", [](auto& d) { d.set(usage(u), kBig); }, {{{u, 6, 1}}, {}, {}, {kBig.value()}}},
      {"set(u64 vector)",
       [](auto& d) {
         d.set(usage(u), vectorOf({kHigh, kBig}));
       },
       {{{u, 6, 2}}, {}, {}, {kHigh.value(), kBig.value()}}},
      {"set(GUID)",
       [](auto& d) { d.set(usage(u), kGuidA); },
       {{{u, 3, 1}}, {}, {}, {}, {{0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF}}}},
      {"set(GUID vector)",
       [](auto& d) {
         d.set(usage(u), vectorOf({kGuidB, kGuidA}));
       },
       {{{u, 3, 2}},
        {},
        {},
        {},
        {{0xFFFFFFFF, 1, 0x80000000, 0x7FFFFFFF},
         {0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF}}}},
      {"set(wide string)",
       [](auto& d) { d.set(usage(u), wide(u"a\tb\nc\r")); },
       {{{u, 4, 1}}, {}, {}, {}, {}, {u"a b c\r"}}},
      {"set(wide string vector)",
       [](auto& d) {
         // Every tab or line feed becomes one space, so two line feeds give two spaces, and an
         // empty string still counts as an element.
         d.set(usage(u), wideVector({u"x\ty", u"", u"\n\n"}));
       },
       {{{u, 4, 3}}, {}, {}, {}, {}, {u"x y", u"", u"  "}}},
      {"set(8-bit string)",
       [](auto& d) { d.set(usage(u), narrow(std::string("p\tq\0r\n", 6))); },
       {{{u, 4, 1}}, {}, {}, {}, {}, {std::u16string(u"p q\0r ", 6)}}},
      {"set(8-bit string vector)",
       [](auto& d) {
         // 8-bit strings are widened into the same vector and get the same data type 4 as wide
         // ones. They are cleaned alike, and a zero inside the text is kept, as the single-string
         // row shows.
         d.set(usage(u), narrowVector({"a\n", "", "Z"}));
       },
       {{{u, 4, 3}}, {}, {}, {}, {}, {u"a ", u"", u"Z"}}},
      {"setWithAttributeID(i32)",
       [](auto& d) { d.setWithAttributeID(usage(u), 12); },
       {{{u, 7, 1}}, {12}}},
      {"setWithAttributeID(vector)",
       [](auto& d) {
         // Attribute IDs share the i32 vector with plain numbers; only data type 7 in the control
         // entry tells them apart.
         d.setWithAttributeID(usage(u), vectorOf<i32>({12, 13}));
       },
       {{{u, 7, 2}}, {12, 13}}},
      {"setWithEnumAttrValue(i32)",
       [](auto& d) { d.setWithEnumAttrValue(usage(u), 7, 4); },
       {{{u, 9, 1}}, {7, 4}}},
      {"setWithEnumAttrValue(vector)",
       [](auto& d) {
         // The attribute 7 goes in front of its values, so four numbers are stored while the count
         // says 3. Whoever walks the i32 vector has to step over count plus one for data type 9.
         d.setWithEnumAttrValue(usage(u), 7, vectorOf<i32>({1, 2, 3}));
       },
       {{{u, 9, 3}}, {7, 1, 2, 3}}},
      {"setWithEnumAttrValue(empty vector)",
       [](auto& d) { d.setWithEnumAttrValue(usage(u), 7, tI32Vector()); },
       {{{u, 9, 0}}, {7}}},
      {"attribute and i32",
       [](auto& d) { d.setAttributeAndCorrespondingValue(5, 9); },
       {{{43, 8, 1}, {83, 9, 1}}, {5, 5, 9}}},
      {"attribute and i32 vector",
       [](auto& d) {
         // An i32 value is recorded as an enum value, so the attribute appears twice: the first 5
         // belongs to the entry with usage 43, the second leads the values 8 and 9 of the entry
         // with usage 83.
         d.setAttributeAndCorrespondingValue(5, vectorOf<i32>({8, 9}));
       },
       {{{43, 8, 1}, {83, 9, 2}}, {5, 5, 8, 9}}},
      {"attribute and u32",
       [](auto& d) { d.setAttributeAndCorrespondingValue(5, u32{9}); },
       {{{43, 8, 1}, {83, 1, 1}}, {5}, {9}}},
      {"attribute and u32 vector",
       [](auto& d) {
         // Values of other types carry their plain data type, so here the attribute is stored only
         // once.
         d.setAttributeAndCorrespondingValue(5, vectorOf<u32>({1, 2}));
       },
       {{{43, 8, 1}, {83, 1, 2}}, {5}, {1, 2}}},
      {"attribute and u64",
       [](auto& d) { d.setAttributeAndCorrespondingValue(5, kHigh); },
       {{{43, 8, 1}, {83, 6, 1}}, {5}, {}, {kHigh.value()}}},
      {"attribute and u64 vector",
       [](auto& d) { d.setAttributeAndCorrespondingValue(5, tU64Vector()); },
       {{{43, 8, 1}, {83, 6, 0}}, {5}}},
      {"attribute and wide string",
       [](auto& d) { d.setAttributeAndCorrespondingValue(5, wide(u"t\tu")); },
       {{{43, 8, 1}, {83, 4, 1}}, {5}, {}, {}, {}, {u"t u"}}},
      {"attribute and wide string vector",
       [](auto& d) {
         // The strings are cleaned as in set, and the attribute alone goes into the i32 vector.
         d.setAttributeAndCorrespondingValue(5, wideVector({u"\n", u"w"}));
       },
       {{{43, 8, 1}, {83, 4, 2}}, {5}, {}, {}, {}, {u" ", u"w"}}},
      {"calls keep their order",
       [](auto& d) {
         // The middle call has no value and adds only a control entry, so 20 and 30 follow
         // directly after 10.
         d.set(usage(1), 10);
         d.set(usage(2));
         d.set(usage(3), vectorOf<i32>({20, 30}));
       },
       {{{1, 0, 1}, {2, -1, 0}, {3, 0, 2}}, {10, 20, 30}}},
      {"a vector argument that is the description's own vector",
       [](auto& d) {
         // The vector being appended to is also the argument, so its size on entry must decide.
         // The second call adds 9 and then the three old numbers, with count 3 although the 9 is
         // already in. The third call doubles the seven numbers to fourteen.
         d.set(usage(1), vectorOf<i32>({1, 2, 3}));
         d.setWithEnumAttrValue(usage(2), 9, d.getI32Vector());
         d.set(usage(3), d.getI32Vector());
       },
       {{{1, 0, 3}, {2, 9, 3}, {3, 0, 7}}, {1, 2, 3, 9, 1, 2, 3, 1, 2, 3, 9, 1, 2, 3}}},
  };
  return cases;
}

class GenericDescriptionTest : public tLeakCheckedTest {};

// Every recording call on a description that holds success, a warning or an error: the first
// two record the same and stay valid with their code; an error blocks everything.
TEST_F(GenericDescriptionTest, RecordingUnderEachStatus) {
  for (const i32 held : {0, kWarning, kError}) {
    for (const auto& c : recordingCases()) {
      SCOPED_TRACE(std::string(c.name) + ", holding " + std::to_string(held));
      tDescription d;
      if (held != 0) d.hold(held);
      c.record(d);
      // Recording changes neither a success nor a warning, and an error stays the same error.
      EXPECT_EQ(d.getStatus().getCode(), held);
      if (held < 0) {
        EXPECT_EQ(d.isValid(), 0u);
        EXPECT_EQ(contentsOf(d), tContents());
      } else {
        EXPECT_EQ(d.isValid(), 1u);
        EXPECT_EQ(contentsOf(d), c.expected);
      }
    }
  }
}

TEST_F(GenericDescriptionTest, ErrorKeepsEarlierContent) {
  tDescription d;
  // This one value is recorded while the description is still valid; the error held next must
  // protect it.
  d.set(usage(u), 1);
  d.hold(kError);
  const tContents before = contentsOf(d);
  // Runs the whole table on the same description, so a single form that ignored the error would
  // change the content.
  for (const auto& c : recordingCases()) c.record(d);
  EXPECT_EQ(contentsOf(d), before);
  EXPECT_EQ(d.getStatus().getCode(), kError);
}

// Cleaning works on the stored copy. Each of the four forms is given text that needs cleaning, and
// the caller's strings are compared afterwards.
TEST_F(GenericDescriptionTest, CallersStringsAreNotCleaned) {
  const std::u16string dirty = u"a\tb\nc";
  const tWideString text = wide(dirty);
  const tWideStringVector texts = wideVector({dirty, dirty});
  tGenericStatusDescription d;
  d.set(usage(u), text);
  d.set(usage(u), texts);
  d.setAttributeAndCorrespondingValue(1, text);
  d.setAttributeAndCorrespondingValue(2, texts);
  EXPECT_EQ(plain(text), dirty);
  EXPECT_EQ(plain(texts[0]), dirty);
  EXPECT_EQ(plain(texts[1]), dirty);
  // One string and two strings from set, then the same again from the attribute forms, make six.
  EXPECT_EQ(contentsOf(d).strings, std::vector<std::u16string>(6, u"a b c"));
}

// A vector or string argument whose failure flag is set: the description takes -50352 and
// records nothing, even when it held a warning.
TEST_F(GenericDescriptionTest, FlaggedArgumentMakesDescriptionInvalid) {
  // One failed container for each type that the recording calls accept; the lambdas below refer to
  // them, so they must outlive the loop.
  const auto i32s = failedContainer<tI32Vector>();
  const auto u32s = failedContainer<tU32Vector>();
  const auto u64s = failedContainer<tU64Vector>();
  const auto guids = failedContainer<tGUIDVector>();
  const auto wides = failedContainer<tWideStringVector>();
  const auto narrows = failedContainer<tNarrowStringVector>();
  const auto wideText = failedContainer<tWideString>();
  const auto narrowText = failedContainer<tNarrowString>();
  const std::vector<std::pair<const char*, tRecording>> cases = {
      {"i32 vector", [&](auto& d) { d.set(usage(u), i32s); }},
      {"u32 vector", [&](auto& d) { d.set(usage(u), u32s); }},
      {"u64 vector", [&](auto& d) { d.set(usage(u), u64s); }},
      {"GUID vector", [&](auto& d) { d.set(usage(u), guids); }},
      {"wide string vector", [&](auto& d) { d.set(usage(u), wides); }},
      {"8-bit string vector", [&](auto& d) { d.set(usage(u), narrows); }},
      {"wide string", [&](auto& d) { d.set(usage(u), wideText); }},
      {"8-bit string", [&](auto& d) { d.set(usage(u), narrowText); }},
      {"attribute IDs", [&](auto& d) { d.setWithAttributeID(usage(u), i32s); }},
      {"enum values", [&](auto& d) { d.setWithEnumAttrValue(usage(u), 1, i32s); }},
      {"attribute and i32 vector", [&](auto& d) { d.setAttributeAndCorrespondingValue(1, i32s); }},
      {"attribute and u32 vector", [&](auto& d) { d.setAttributeAndCorrespondingValue(1, u32s); }},
      {"attribute and u64 vector", [&](auto& d) { d.setAttributeAndCorrespondingValue(1, u64s); }},
      {"attribute and wide strings",
       [&](auto& d) { d.setAttributeAndCorrespondingValue(1, wides); }},
      {"attribute and wide string",
       [&](auto& d) { d.setAttributeAndCorrespondingValue(1, wideText); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // A new description for every case, because the error from one would block the next.
    tDescription d(kWarning);
    c.second(d);
    EXPECT_EQ(d.isValid(), 0u);
    EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
    // The status also names the place that set it, with component and file.
    const auto* place = d.getStatus().getImplementationObject();
    ASSERT_NE(place, nullptr);
    EXPECT_STREQ(place->component, "zudirod");
    EXPECT_STREQ(place->file, "tGenericStatusDescription");
    // The attribute forms must test the flag before they record anything: otherwise the
    // attribute's own entry, usage 43, would already be there.
    EXPECT_EQ(contentsOf(d), tContents());
  }
}

// A representative run of recording calls; arguments are built before any failure is armed.
// Its strings are longer than the seven units a wide string keeps inside itself, so that every
// copy and conversion of them takes storage that can fail.
struct tRecordingRun {
  // Held as members so that calling the run allocates only inside the description and in what its
  // calls copy or convert.
  tI32Vector i32s = vectorOf<i32>({2, 3});
  tU32Vector u32s = vectorOf<u32>({7});
  tWideString text = wide(u"a\tb and more");
  tWideStringVector texts = wideVector({u"c of the list", u"dd of the list"});
  tNarrowString narrowText = narrow("e to be widened");
  tNarrowStringVector narrowTexts = narrowVector({"f to be widened", "gg to be widened"});

  // Const, so every run starts from the same arguments. Between them the calls fill all five value
  // vectors and the control vector.
  void operator()(tGenericStatusDescription& d) const {
    d.set(usage(1), 1);
    d.set(usage(2), i32s);
    d.set(usage(3), u32{4});
    d.set(usage(4), kBig);
    d.set(usage(5), kGuidA);
    d.set(usage(6), text);
    d.set(usage(7), texts);
    d.set(usage(8), narrowText);
    d.set(usage(9), narrowTexts);
    d.setWithEnumAttrValue(usage(10), 11, i32s);
    d.setAttributeAndCorrespondingValue(12, text);
    d.setAttributeAndCorrespondingValue(13, texts);
    d.setAttributeAndCorrespondingValue(14, u32s);
  }
};

// Whether `part` is `whole` with some elements left out, the rest in order.
template <class T>
bool isSubsequence(const std::vector<T>& part, const std::vector<T>& whole) {
  auto next = whole.begin();
  for (const T& element : part) {
    next = std::find(next, whole.end(), element);
    if (next == whole.end()) return false;
    // Steps past the match, so an element of whole serves only once and a repeated element in part
    // needs a repeated one in whole.
    ++next;
  }
  return true;
}

// The size test has to come first: std::equal is given no end for whole and would read beyond it
// if part were longer.
template <class T>
bool isPrefix(const std::vector<T>& part, const std::vector<T>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Keeps the arguments and the description together, so both exist before the run starts.
struct tRecorded {
  tRecordingRun run;
  tGenericStatusDescription d;
};

// The run, each of its allocations failing in turn; the code is the description's, -50352
// whichever fails. Every value vector then holds a prefix of what the complete run records and
// the containers still work. The control vector may miss an element in the middle: the
// attribute-and-value forms append the value's element even when the name's element got no
// storage.
TEST_F(GenericDescriptionTest, RecordingRunWithEveryAllocationFailingInTurn) {
  tGenericStatusDescription complete;
  // The arguments are a temporary and are gone after this line, while the recorded content is read
  // afterwards; the description must own copies.
  tRecordingRun()(complete);
  ASSERT_EQ(complete.isValid(), 1u);
  const tContents whole = contentsOf(complete);
  sweep(sweepRow<tRecorded>(
      "a run of recording calls", 31, gives(nVELDRA100::kStatusContainerFailure), [](tRecorded&) {},
      [](tRecorded& s) {
        s.run(s.d);
        return s.d.getStatus().getCode();
      },
      [&](tRecorded& s, const tRun& run) {
        const tContents part = contentsOf(s.d);
        // The run finished without meeting the armed failure, so it must have recorded everything.
        if (!run.reached) {
          EXPECT_EQ(part, whole);
          return;
        }
        // For example, the entry with usage 43 may be absent while the entry with usage 83 that
        // belongs to it is present. A prefix test would refuse that.
        EXPECT_TRUE(isSubsequence(part.control, whole.control));
        // Value vectors are held to the stricter rule: once an element is missing, nothing may
        // follow it, or later values would stand in the wrong position.
        EXPECT_TRUE(isPrefix(part.i32s, whole.i32s));
        EXPECT_TRUE(isPrefix(part.u32s, whole.u32s));
        EXPECT_TRUE(isPrefix(part.u64s, whole.u64s));
        EXPECT_TRUE(isPrefix(part.guids, whole.guids));
        EXPECT_TRUE(isPrefix(part.strings, whole.strings));
        // Clearing removes the error that would otherwise block the next call.
        s.d.clear();
        s.d.set(usage(1), 1);
        // Looks at the size and not at isValid, because a container that has failed once can
        // report its failure again even though the new element was stored.
        EXPECT_EQ(s.d.getI32Vector().size(), 1u);
      }));
}

TEST_F(GenericDescriptionTest, FailedContainerReportsAgainAfterClear) {
  tGenericStatusDescription d;
  // Fails the first allocation of the set call that follows, which leaves the failure flag on one
  // of the containers.
  qelTestFailAllocation(1, false);
  d.set(usage(u), 1);
  // From here on storage is available again, so the second failure code cannot come from a new
  // shortage.
  qelTestStopFailingAllocations();
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
  // Clear resets the description's status but not the container's flag. The description is valid
  // only until the next recording meets that flag.
  d.clear();
  EXPECT_EQ(d.isValid(), 1u);
  d.set(usage(u), 2);
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
}

TEST_F(GenericDescriptionTest, ClearEmptiesAndMakesValid) {
  tDescription d;
  fillRich(d);
  // Comes after fillRich, since an error held earlier would have kept the description empty.
  d.hold(kError);
  d.clear();
  EXPECT_EQ(d.isValid(), 1u);
  EXPECT_EQ(d.getStatus().getCode(), 0);
  // The record of where the error was set goes away together with its code.
  EXPECT_EQ(d.getStatus().getImplementationObject(), nullptr);
  EXPECT_EQ(contentsOf(d), tContents());
  // Shows that the error no longer blocks recording and that new content starts from the
  // beginning.
  d.set(usage(u), 3);
  EXPECT_EQ(contentsOf(d), (tContents{{{u, 0, 1}}, {3}}));
}

// Describes one operand: the status it holds and how it is filled. A null fill leaves it empty.
struct tSide {
  i32 held;
  tRecording fill;
};

// Fills first and holds the status second, because a description with an error records nothing.
tDescription make(const tSide& side) {
  tDescription d;
  // Calling an empty std::function throws, so a side without a recording is skipped.
  if (side.fill) side.fill(d);
  if (side.held != 0) d.hold(side.held);
  return d;
}

// kRich and kSmall leave different content, so in an assignment it can be seen whose values the
// target ends up with.
const tRecording kRich = [](auto& d) { fillRich(d); };
const tRecording kSmall = [](auto& d) { d.set(usage(1), 1); };

// Two invalid descriptions are equal whatever their codes and content, and an invalid one never
// equals a valid one. Two valid ones are compared by content alone, so a warning equals a success.
TEST_F(GenericDescriptionTest, Equality) {
  // Wraps a recording as a side that holds success, for the rows where only the content matters.
  auto one = [](tRecording r) { return tSide{0, std::move(r)}; };
  const struct {
    const char* name;
    tSide a, b;
    u32 equal;
  } cases[] = {
      {"both empty", {0, nullptr}, {0, nullptr}, 1},
      {"same content", one(kRich), one(kRich), 1},
      {"warning against success", {kWarning, kRich}, {0, kRich}, 1},
      {"both invalid, different content", {kError, kRich}, {-4, nullptr}, 1},
      {"invalid against valid", {kError, nullptr}, {0, nullptr}, 0},
      {"invalid against warning", {kError, kRich}, {kWarning, kRich}, 0},
      {"usage differs", one([](auto& d) { d.set(usage(1), 5); }),
       one([](auto& d) { d.set(usage(2), 5); }), 0},
      {"data type differs", one([](auto& d) { d.set(usage(1), 5); }),
       one([](auto& d) { d.setWithAttributeID(usage(1), 5); }), 0},
      {"count differs", one([](auto& d) {
         // One call with two numbers and two calls with one number leave the same i32 vector, 1
         // and 2. Only the control entries differ: a single entry with count 2 against two with
         // count 1.
         d.set(usage(1), vectorOf<i32>({1, 2}));
       }),
       one([](auto& d) {
         d.set(usage(1), 1);
         d.set(usage(1), 2);
       }),
       0},
      {"i32 differs", one([](auto& d) { d.set(usage(1), 5); }),
       one([](auto& d) { d.set(usage(1), 6); }), 0},
      {"u32 differs", one([](auto& d) { d.set(usage(1), u32{5}); }),
       one([](auto& d) { d.set(usage(1), u32{6}); }), 0},
      {"u64 high word differs", one([](auto& d) { d.set(usage(1), u64(1, 2)); }),
       one([](auto& d) { d.set(usage(1), u64(1, 3)); }), 0},
      {"GUID last word differs", one([](auto& d) { d.set(usage(1), kGuidA); }), one([](auto& d) {
         // Differs from kGuidA only in the lowest bit of the last word, EE against EF, so all four
         // words have to be compared.
         d.set(usage(1), nKAPLO100::tGUID(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFE));
       }),
       0},
      {"string unit differs", one([](auto& d) { d.set(usage(1), wide(u"ab")); }),
       one([](auto& d) { d.set(usage(1), wide(u"ac")); }), 0},
      {"string length differs", one([](auto& d) { d.set(usage(1), wide(u"ab")); }),
       one([](auto& d) { d.set(usage(1), wide(std::u16string(u"ab\0", 3))); }), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tDescription a = make(c.a);
    const tDescription b = make(c.b);
    // Compared both ways round, because the result must not depend on which operand is on the
    // left.
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
  }
}

// The target takes the source's values only from a valid source, and the source's status by
// the merge rule either way.
TEST_F(GenericDescriptionTest, Assignment) {
  // Columns are target status, source status, whether values are taken, and resulting code. The
  // first non-zero code stays, except that an error replaces a warning: 7 with 9 gives 7, 7 with
  // -3 gives -3, and -3 with -4 stays -3. Even a target that keeps its error takes the values of a
  // valid source.
  const tAssignmentCase cases[] = {
      {0, 0, true, 0},
      {kWarning, 0, true, kWarning},
      {0, 9, true, 9},
      {kWarning, 9, true, kWarning},
      {0, kError, false, kError},
      {kWarning, kError, false, kError},
      {kError, 0, true, kError},
      {kError, 9, true, kError},
      {kError, -4, false, kError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.targetHeld) + ", source " +
                 std::to_string(c.sourceHeld));
    // The target starts with small content of its own, so both values replaced and values left
    // alone can be recognised.
    tDescription target = make({c.targetHeld, kSmall});
    expectAssignment(target, make({c.sourceHeld, kRich}), c.takesValues, c.code, contentsOf);
  }
}

TEST_F(GenericDescriptionTest, SelfAssignmentChangesNothing) {
  tDescription d = make({kWarning, kRich});
  const tContents before = contentsOf(d);
  // References to the plain class make sure that its own assignment operator runs, not one of
  // tDescription. An assignment that emptied the target before copying would lose everything here,
  // because source and target are the same object.
  tGenericStatusDescription& target = d;
  const tGenericStatusDescription& same = d;
  target = same;
  EXPECT_EQ(contentsOf(d), before);
  EXPECT_EQ(d.getStatus().getCode(), kWarning);
}

TEST_F(GenericDescriptionTest, CopyConstruction) {
  // A fresh copy has no earlier status to merge with, so it takes the code of the source as it is,
  // whether success, warning or error.
  for (const tSide& side :
       {tSide{0, nullptr}, tSide{0, kRich}, tSide{kWarning, kRich}, tSide{kError, kRich}}) {
    SCOPED_TRACE("held " + std::to_string(side.held));
    const tDescription source = make(side);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
    const tGenericStatusDescription copy(source);
    EXPECT_EQ(copy.getStatus().getCode(), side.held);
    // A copy of an invalid source takes the error but none of the values, although the source
    // itself still has them.
    EXPECT_EQ(contentsOf(copy), side.held < 0 ? tContents() : contentsOf(source));
  }
}

}  // namespace
