// tGenericStatusDescriptionWithF64: the f64 recording forms, its stream form around the base's,
// floating-point equality, the assignment that ignores an invalid source, copying and clear.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "qel/testing.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/descriptionChecks.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/recordingStreams.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace {

using namespace zudirodTest;
using nKAPLO100::tByteStreamReader;
using nKAPLO100::tByteStreamWriter;
using nVELDRA100::tF64Vector;

// The description under test with a hold() added, which puts it under a chosen status code without
// any recording having to fail.
typedef tHolding<tGenericStatusDescriptionWithF64> tDescription;
typedef std::function<void(tGenericStatusDescriptionWithF64&)> tRecording;
typedef std::vector<tStreamCall> tCalls;

// A status code above zero is a warning and leaves the description valid; one below zero makes it
// invalid. Most tests below turn on that difference.
constexpr i32 kWarning = 7;
constexpr i32 kError = -3;
const i32 u = 4321;
const f64 kNaN = std::numeric_limits<f64>::quiet_NaN();

// A description's content together with its f64 values.
struct tF64Contents {
  // Both members default to empty, so an expected value can leave out what it doesn't hold: {{{{u,
  // 2, 0}}}} is one element without values.
  tContents base = {};
  std::vector<f64> f64s = {};
  // The values compare as floating point, so -0.0 matches 0.0, and contents holding a NaN match
  // nothing, not even themselves.
  bool operator==(const tF64Contents& other) const {
    return base == other.base && f64s == other.f64s;
  }
};

// GoogleTest finds this by argument-dependent lookup, so a failed EXPECT_EQ prints the base
// contents and the f64 values in readable form.
void PrintTo(const tF64Contents& c, std::ostream* out) {
  PrintTo(c.base, out);
  *out << " f64 " << ::testing::PrintToString(c.f64s);
}

tF64Contents contentsWithF64(const tGenericStatusDescriptionWithF64& d) {
  return {contentsOf(d), f64sOf(d)};
}

const tRecording kRich = [](auto& d) { fillRich(d); };
const tRecording kSmall = [](auto& d) {
  d.set(usage(1), 0.5);
  d.set(usage(2), 3);
};

// Fills first and holds the status afterwards. Under a negative status recording stores nothing,
// so the other order would leave an invalid description empty instead of invalid with content
// inside. An empty `fill`, such as nullptr, records nothing.
tDescription make(i32 held, const tRecording& fill) {
  tDescription d;
  if (fill) fill(d);
  if (held != 0) d.hold(held);
  return d;
}

class GenericDescriptionF64Test : public tLeakCheckedTest {};

TEST_F(GenericDescriptionF64Test, RecordingUnderEachStatus) {
  // An expected element is usage, type and number of values, the types here being 0 for i32, 1 for
  // u32, 2 for f64 and 8 for an attribute name. An attribute takes two elements: {43, 8, 1}, whose
  // id goes among the i32 values, then {83, type, count} for its value. So attribute 5 with 1.0
  // gives {43, 8, 1}, {83, 2, 1}, the i32 value 5 and the f64 value 1.0.
  const struct {
    const char* name;
    tRecording record;
    tF64Contents expected;
  } cases[] = {
      {"set(f64)", [](auto& d) { d.set(usage(u), 2.5); }, {{{{u, 2, 1}}}, {2.5}}},
      {"set(f64 vector)",
       [](auto& d) {
         d.set(usage(u), vectorOf<f64>({1.0, -0.0, 1e-300}));
       },
       {{{{u, 2, 3}}}, {1.0, -0.0, 1e-300}}},
      {"set(empty f64 vector)", [](auto& d) { d.set(usage(u), tF64Vector()); }, {{{{u, 2, 0}}}}},
      {"attribute and f64",
       [](auto& d) { d.setAttributeAndCorrespondingValue(5, 1.0); },
       {{{{43, 8, 1}, {83, 2, 1}}, {5}}, {1.0}}},
      {"attribute and f64 vector",
       [](auto& d) {
         d.setAttributeAndCorrespondingValue(5, vectorOf<f64>({4.0, 8.0}));
       },
       {{{{43, 8, 1}, {83, 2, 2}}, {5}}, {4.0, 8.0}}},
      {"base forms stay available",
       [](auto& d) {
         // Recordings of the base's types share one element list but go to separate value vectors:
         // 3 and the attribute id 6 among the i32 values, 4 and 7 among the u32 values.
         d.set(usage(1), 3);
         d.set(usage(2), u32{4});
         d.setAttributeAndCorrespondingValue(6, u32{7});
       },
       {{{{1, 0, 1}, {2, 1, 1}, {43, 8, 1}, {83, 1, 1}}, {3, 6}, {4, 7}}}},
      {"own vector as argument",
       [](auto& d) {
         // The argument is the vector being appended to, so it grows while it is read. One value
         // 1.5 becomes two after the second call, and the third appends both again, which makes
         // four; each element counts the values the argument had when its call began.
         d.set(usage(1), 1.5);
         d.set(usage(2), d.getF64Vector());
         d.setAttributeAndCorrespondingValue(3, d.getF64Vector());
       },
       {{{{1, 2, 1}, {2, 2, 1}, {43, 8, 1}, {83, 2, 2}}, {3}}, {1.5, 1.5, 1.5, 1.5}}},
  };
  for (const i32 held : {0, kWarning, kError}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", holding " + std::to_string(held));
      tDescription d;
      // The status is held before recording here, so that its effect on the recording itself is
      // seen: a warning lets everything through, an error leaves the description empty.
      if (held != 0) d.hold(held);
      c.record(d);
      EXPECT_EQ(d.getStatus().getCode(), held);
      EXPECT_EQ(contentsWithF64(d), held < 0 ? tF64Contents() : c.expected);
    }
  }
}

TEST_F(GenericDescriptionF64Test, FlaggedArgumentMakesDescriptionInvalid) {
  const tF64Vector flagged = failedContainer<tF64Vector>();
  const tRecording cases[] = {
      [&](auto& d) { d.set(usage(u), flagged); },
      [&](auto& d) { d.setAttributeAndCorrespondingValue(1, flagged); },
  };
  for (const auto& record : cases) {
    // Starting from a warning shows that the container failure replaces a positive code.
    tDescription d(kWarning);
    record(d);
    EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
    // An assertion, because the next line dereferences the pointer.
    ASSERT_NE(d.getStatus().getImplementationObject(), nullptr);
    EXPECT_STREQ(d.getStatus().getImplementationObject()->file, "tGenericStatusDescriptionWithF64");
    EXPECT_EQ(contentsWithF64(d), tF64Contents());
  }
}

// The four f64 recording forms in a run, each allocation failing in turn; the code is the
// description's, -50352 whichever fails. The f64 vector then holds a prefix of what the complete
// run records.
TEST_F(GenericDescriptionF64Test, RecordingWithEveryAllocationFailingInTurn) {
  struct tRecorded {
    tF64Vector values = vectorOf<f64>({1.0, 2.0, 3.0, 4.0, 5.0});
    tGenericStatusDescriptionWithF64 d;
    void record() {
      d.set(usage(1), 0.5);
      d.set(usage(2), values);
      d.setAttributeAndCorrespondingValue(3, 6.0);
      d.setAttributeAndCorrespondingValue(4, values);
    }
  };
  tRecorded complete;
  complete.record();
  // The complete run leaves twelve values: 0.5, then 1 to 5, then 6, then 1 to 5 again. A run with
  // a refused allocation may stop anywhere in that sequence.
  const std::vector<f64> whole = f64sOf(complete.d);
  sweep(sweepRow<tRecorded>(
      "the f64 recording forms", 6, gives(nVELDRA100::kStatusContainerFailure), [](tRecorded&) {},
      [](tRecorded& s) {
        s.record();
        return s.d.getStatus().getCode();
      },
      [&](tRecorded& s, const tRun& run) {
        const std::vector<f64> part = f64sOf(s.d);
        if (run.reached) {
          // The size comparison has to come first: std::equal reads as many values from `whole` as
          // `part` has and would run past the end if `part` were longer.
          EXPECT_TRUE(part.size() <= whole.size() &&
                      std::equal(part.begin(), part.end(), whole.begin()));
        } else {
          // With no allocation refused, the run must match the complete one in full, elements
          // included, and not just in its f64 values.
          EXPECT_EQ(s.d == complete.d, 1u);
        }
      }));
}

TEST_F(GenericDescriptionF64Test, ClearEmptiesEverything) {
  // The description holds content under an error, so clear has to remove both.
  tDescription d = make(kError, kRich);
  d.clear();
  EXPECT_EQ(d.isValid(), 1u);
  EXPECT_EQ(d.getStatus().getCode(), 0);
  EXPECT_EQ(contentsWithF64(d), tF64Contents());

  // The f64 vector's failure flag survives clear.
  tGenericStatusDescriptionWithF64 failed;
  failed.set(usage(1), 1);
  qelTestFailAllocation(1, false);
  failed.set(usage(2), 2.0);
  // Allocations work again from here on, so the failure code at the end can only come from the
  // flag the vector kept, not from a second refusal.
  qelTestStopFailingAllocations();
  ASSERT_EQ(failed.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
  failed.clear();
  // clear resets the status but not the flag, so the description counts as valid until the next
  // f64 recording meets the flag and sets the code again.
  EXPECT_EQ(failed.isValid(), 1u);
  failed.set(usage(3), 3.0);
  EXPECT_EQ(failed.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
}

TEST_F(GenericDescriptionF64Test, Equality) {
  const auto f64s = [](std::initializer_list<f64> values) -> tRecording {
    // The values are copied into a vector that the lambda owns, since an initializer_list's array
    // is gone by the time the recording runs.
    const std::vector<f64> kept(values);
    return [kept](auto& d) {
      for (f64 v : kept) d.set(usage(1), v);
    };
  };
  const struct {
    const char* name;
    i32 heldA;
    tRecording a;
    i32 heldB;
    tRecording b;
    u32 equal;
  } cases[] = {
      {"same content", 0, kRich, 0, kRich, 1},
      {"+0.0 against -0.0", 0, f64s({0.0}), 0, f64s({-0.0}), 1},
      {"NaN", 0, f64s({kNaN}), 0, f64s({kNaN}), 0},
      {"values differ", 0, f64s({1.0}), 0, f64s({1.5}), 0},
      {"one more value", 0, f64s({1.0}), 0, f64s({1.0, 1.0}), 0},
      {"base differs", 0,
       [](auto& d) {
         // The f64 values agree on both sides; the i32 values 5 and 6 alone make the descriptions
         // unequal.
         d.set(usage(1), 1.0);
         d.set(usage(2), 5);
       },
       0,
       [](auto& d) {
         d.set(usage(1), 1.0);
         d.set(usage(2), 6);
       },
       0},
      {"both invalid, f64 values differ", kError, f64s({1.0}), kError, f64s({2.0}), 0},
      {"both invalid, same f64 values, base differs", kError,
       [](auto& d) {
         // Two invalid descriptions have equal bases whatever those hold, so neither the extra i32
         // element nor the codes -3 and -4 count. The f64 values are still compared, which is why
         // the case above is unequal and this one equal.
         d.set(usage(1), 1.0);
         d.set(usage(2), 5);
       },
       -4, f64s({1.0}), 1},
      {"invalid against valid", kError, nullptr, 0, nullptr, 0},
      {"warning against success", kWarning, kRich, 0, kRich, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tDescription a = make(c.heldA, c.a);
    const tDescription b = make(c.heldB, c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
  }
  // Comparing an object with itself takes no shortcut by address: the NaN still makes it unequal.
  const tDescription withNaN = make(0, f64s({kNaN}));
  EXPECT_EQ(withNaN == withNaN, 0u);
}

// An invalid source changes nothing at all; a valid one is taken whole, its status merged.
TEST_F(GenericDescriptionF64Test, Assignment) {
  // Each row gives the target's code, the source's code, whether the values are taken, and the
  // code afterwards. An invalid target takes a valid source's values yet keeps its own error, as
  // in {kError, 0, true, kError}.
  const tAssignmentCase cases[] = {
      {0, 0, true, 0},
      {kWarning, 0, true, kWarning},
      {0, 9, true, 9},
      {0, kError, false, 0},
      {kWarning, kError, false, kWarning},
      {kError, 0, true, kError},
      {kError, -4, false, kError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.targetHeld) + ", source " +
                 std::to_string(c.sourceHeld));
    // The target has content of its own, different from the source's, so values kept and values
    // replaced can be told apart.
    tDescription target = make(c.targetHeld, kSmall);
    expectAssignment(target, make(c.sourceHeld, kRich), c.takesValues, c.code, contentsWithF64);
  }
}

TEST_F(GenericDescriptionF64Test, CopyConstruction) {
  for (const i32 held : {0, kWarning, kError}) {
    SCOPED_TRACE("held " + std::to_string(held));
    const tDescription source = make(held, kRich);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
    const tGenericStatusDescriptionWithF64 copy(source);
    // A copy of an invalid description is empty and valid: its error stays behind.
    EXPECT_EQ(copy.getStatus().getCode(), held < 0 ? 0 : held);
    EXPECT_EQ(contentsWithF64(copy), held < 0 ? tF64Contents() : contentsWithF64(source));
  }
}

// ---- Stream form ----

TEST_F(GenericDescriptionF64Test, WriterCalls) {
  // An empty description writes seven zero counts, then its status record: one count for the f64
  // values, five for the base's value vectors and one for the elements.
  tCalls empty(7, tStreamCall::u32(0));
  const tCalls record = statusCalls(nHALVEK100::tStatus2());
  empty.insert(empty.end(), record.begin(), record.end());
  EXPECT_EQ(callsOf(tGenericStatusDescriptionWithF64()), empty);

  tGenericStatusDescriptionWithF64 d;
  d.set(usage(u), 2.5);
  // The f64 count and values come first, ahead of everything from the base. Five zero counts
  // follow, then one element written as usage, type and number of values, then the status record.
  tCalls expected = {tStreamCall::u32(1), tStreamCall::f64(2.5)};
  expected.insert(expected.end(), 5, tStreamCall::u32(0));
  expected.insert(expected.end(), {tStreamCall::u32(1), tStreamCall::i32(u), tStreamCall::i32(2),
                                   tStreamCall::u32(1)});
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(callsOf(d), expected);
  expectWritesNothingUnderNegativeStatus(d, -9);
}

TEST_F(GenericDescriptionF64Test, NegativeStatusReadsNothing) {
  tDescription d = make(5, kSmall);
  expectNegativeStatusReadsNothing(make(0, kRich), d, 5, contentsWithF64);
}

TEST_F(GenericDescriptionF64Test, RoundTripsThroughByteStreams) {
  for (const i32 held : {0, 6, kError}) {
    SCOPED_TRACE("held " + std::to_string(held));
    // The target starts with other content under an error, so the read must replace both, even a
    // negative code.
    tDescription target = make(-77, kSmall);
    expectReadsBack(make(held, kRich), target, held, contentsWithF64);
  }
}

TEST_F(GenericDescriptionF64Test, EveryTruncationFails) {
  expectEveryTruncationFails<tGenericStatusDescriptionWithF64>(streamBytesOf(make(6, kRich)));
}

TEST_F(GenericDescriptionF64Test, HugeCountFailsWithLittleStorage) {
  // With eight-byte values, 0x1FFFFFFF is the largest count whose size in bytes, 0xFFFFFFF8, fits
  // in 32 bits; 0xFFFFFFFF goes far beyond it.
  for (const u32 count : {0xFFFFFFFFu, 0x1FFFFFFFu}) {
    SCOPED_TRACE("count " + std::to_string(count));
    tByteStreamWriter writer;
    i32 written = 0;
    writer.writeU32(count, written);
    // Three values follow the huge count, so the read gets going and then runs out of input.
    for (int i = 0; i < 3; ++i) writer.writeF64(1.0, written);
    ASSERT_EQ(written, 0);
    // The writer allocates too, so requests are counted from here.
    const u32 requestsBefore = qelTestAllocationRequests();
    tGenericStatusDescriptionWithF64 d;
    tByteStreamReader reader(writer.data(), writer.size());
    i32 status = 0;
    d.readExternal(reader, status);
    EXPECT_LT(status, 0);
    EXPECT_LE(qelTestAllocationRequests() - requestsBefore, 8u);
    // Storage must grow with the values that arrive, not with the count the stream claims.
    EXPECT_LE(d.getF64Vector().capacity(), 16u);
  }
}

// The f64 vector is read before the base's values and status record: its refused storage must
// still make the description invalid once the record has been read from the stream.
TEST_F(GenericDescriptionF64Test, ReadWithTheF64StorageRefusedEndsInvalid) {
  tGenericStatusDescriptionWithF64 source;
  source.set(usage(1), 2.5);
  const std::vector<u8> bytes = streamBytesOf(source);
  tGenericStatusDescriptionWithF64 d;
  tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  // Armed after the source and its bytes are built, so that the first request falls within the
  // read, where the f64 vector comes first.
  qelTestFailAllocation(1, false);
  d.readExternal(reader, status);
  EXPECT_TRUE(qelTestInjectedFailureReached());
  qelTestStopFailingAllocations();
  // The read itself succeeds and uses up the whole stream: the values that could not be stored are
  // still consumed, which keeps the base's part in step. The failure shows in the description's
  // status, not in the reader's.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_TRUE(d.getF64Vector().failed());
  EXPECT_TRUE(f64sOf(d).empty());
  EXPECT_EQ(d.isValid(), 0u);
  EXPECT_EQ(d.getStatus().getCode(), nVELDRA100::kStatusContainerFailure);
}

}  // namespace
