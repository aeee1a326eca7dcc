// tGenericStatusDescription's stream form: the exact writer calls, reading through a scripted
// reader, round trips through the broker's byte streams, and hostile streams (truncated, wrong
// kinds, huge counts, storage failures while reading).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "qel/testing.h"
#include "tests/support/descriptionChecks.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/recordingStreams.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tGenericStatusDescription.h"

namespace {

using namespace zudirodTest;
using nKAPLO100::iObjectWriter;
using nKAPLO100::tByteStreamReader;

// Lets a test give a description a chosen status, either through the constructor or later with
// hold.
typedef tHolding<tGenericStatusDescription> tDescription;
// One list type serves both directions: the calls expected from a writer and the script that a
// reader plays back.
typedef std::vector<tStreamCall> tCalls;

constexpr i32 kError = -3;

// Takes the first list by value, so it can append to its own copy and return it, and calls can be
// nested in one expression.
tCalls concat(tCalls a, const tCalls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Six zero counts are the whole body of an empty description. Four lead past the i32, u32, u64 and
// GUID counts, up to the count of strings.
tCalls zeroCounts(int n) { return tCalls(n, tStreamCall::u32(0)); }

class GenericDescriptionStreamTest : public tLeakCheckedTest {};

// The order on the stream is i32, u32, u64, GUID and string values, then the control entries, then
// the status record. Each group starts with its count. For oneI32 that is 1 and -5, four zero
// counts, then 1 and the entry 77, 0, 1.
TEST_F(GenericDescriptionStreamTest, WriterCalls) {
  const nHALVEK100::tStatus2 success;
  tDescription oneI32;
  oneI32.set(usage(77), -5);
  tDescription everyField;
  everyField.set(usage(1), -5);
  everyField.set(usage(2), u32{6});
  everyField.set(usage(3), u64(0x1122334455667788ull));
  everyField.set(usage(4), kGuidA);
  everyField.set(usage(5), wide(u"ab"));
  const tDescription invalid(kError);

  EXPECT_EQ(callsOf(tGenericStatusDescription()), concat(zeroCounts(6), statusCalls(success)));
  EXPECT_EQ(callsOf(oneI32), concat({tStreamCall::u32(1), tStreamCall::i32(-5), tStreamCall::u32(0),
                                     tStreamCall::u32(0), tStreamCall::u32(0), tStreamCall::u32(0),
                                     tStreamCall::u32(1), tStreamCall::i32(77), tStreamCall::i32(0),
                                     tStreamCall::u32(1)},
                                    statusCalls(success)));
  // The control group of everyField: its count, then usage, data type and element count for each
  // recording.
  tCalls control = {tStreamCall::u32(5)};
  for (i32 n = 1; n <= 5; ++n) {
    // Indexed by usage minus one, in the order of the set calls above: i32 is 0, u32 is 1, u64 is
    // 6, GUID is 3 and wide string is 4.
    const i32 dataTypes[] = {0, 1, 6, 3, 4};
    control.insert(control.end(),
                   {tStreamCall::i32(n), tStreamCall::i32(dataTypes[n - 1]), tStreamCall::u32(1)});
  }
  // A u64 goes out as one call, a GUID as four u32 calls from its first word to its last.
  EXPECT_EQ(callsOf(everyField),
            concat(concat({tStreamCall::u32(1), tStreamCall::i32(-5), tStreamCall::u32(1),
                           tStreamCall::u32(6), tStreamCall::u32(1),
                           tStreamCall::u64(0x1122334455667788ull), tStreamCall::u32(1),
                           tStreamCall::u32(0x00112233), tStreamCall::u32(0x44556677),
                           tStreamCall::u32(0x8899AABB), tStreamCall::u32(0xCCDDEEFF),
                           tStreamCall::u32(1), tStreamCall::wide(u"ab")},
                          control),
                   statusCalls(success)));
  // An invalid description is written like a valid one; its error travels in the record.
  ASSERT_EQ(invalid.getStatus().getCode(), kError);
  EXPECT_EQ(callsOf(invalid), concat(zeroCounts(6), statusCalls(invalid.getStatus())));
}

TEST_F(GenericDescriptionStreamTest, NegativeStatusWritesNothing) {
  tDescription d;
  // The description has content and no error, so only the caller's negative status can hold the
  // writer back.
  fillRich(d);
  expectWritesNothingUnderNegativeStatus(d, -9);
}

TEST_F(GenericDescriptionStreamTest, ReadTakesStreamAsIs) {
  nHALVEK100::tStatus2 warning;
  warning.setCode(9, "zudirod", "elsewhere", 12);
  // Tabs and line feeds stay, and usage codes are taken unexamined.
  const tCalls script =
      concat({tStreamCall::u32(1), tStreamCall::i32(4), tStreamCall::u32(0), tStreamCall::u32(0),
              tStreamCall::u32(0), tStreamCall::u32(1), tStreamCall::wide(u"a\tb\nc"),
              tStreamCall::u32(2), tStreamCall::i32(-5), tStreamCall::i32(0), tStreamCall::u32(1),
              tStreamCall::i32(77), tStreamCall::i32(4), tStreamCall::u32(1)},
             statusCalls(warning));
  tDescription d;
  // Old content and an old error are put in place first, so that anything left over from them
  // would show after the read.
  fillRich(d);
  // Reading replaces the status and does not merge it: under the merge rule of assignment, -3
  // would have stayed in place of the 9 from the stream.
  d.hold(kError);
  tScriptedReader reader(script);
  i32 status = 0;
  d.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  // The read has to use up the script exactly, status record included.
  EXPECT_EQ(reader.remaining(), 0u);
  // tContents lists the control entries first, although on the stream they come after the values.
  EXPECT_EQ(contentsOf(d), (tContents{{{-5, 0, 1}, {77, 4, 1}}, {4}, {}, {}, {}, {u"a\tb\nc"}}));
  EXPECT_EQ(d.getStatus().getCode(), 9);
  EXPECT_EQ(d.isValid(), 1u);
}

TEST_F(GenericDescriptionStreamTest, NegativeStatusReadsNothing) {
  tDescription source;
  source.set(usage(1), 2);
  tDescription d;
  fillRich(d);
  // The target differs from the source in both content and status, so a read that went ahead would
  // be noticed.
  d.hold(5);
  expectNegativeStatusReadsNothing(source, d, 5, contentsOf);
}

// A read that fails part way leaves the description empty and valid, the failure in the
// caller's status: never the values read so far beside what the description held before.
TEST_F(GenericDescriptionStreamTest, FailedReadLeavesTheDescriptionEmpty) {
  const struct {
    const char* name;
    // The first script supplies an i32 where the first word of a GUID is due. The second delivers
    // one of two strings and then an i32 in place of the other. In both, values have been read
    // before the failure comes.
    tCalls script;
  } cases[] = {
      {"failing in the GUIDs",
       {tStreamCall::u32(1), tStreamCall::i32(4), tStreamCall::u32(0), tStreamCall::u32(0),
        tStreamCall::u32(1), tStreamCall::i32(9)}},
      {"failing at the second string",
       concat(zeroCounts(4),
              {tStreamCall::u32(2), tStreamCall::wide(u"kept"), tStreamCall::i32(5)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tDescription d;
    fillRich(d);
    d.hold(6);
    tScriptedReader reader(c.script);
    i32 status = 0;
    d.readExternal(reader, status);
    // The reader's own code reaches the caller unchanged.
    EXPECT_EQ(status, tScriptedReader::kScriptMismatch);
    EXPECT_EQ(contentsOf(d), tContents());
    // Not even the warning 6 from before the read stays behind.
    EXPECT_EQ(d.getStatus().getCode(), 0);
  }
}

// Written and read back into a description that held other content and an error: equal,
// with the same bytes when written again.
TEST_F(GenericDescriptionStreamTest, RoundTripsThroughByteStreams) {
  for (const i32 held : {0, 6, kError}) {
    for (const bool rich : {false, true}) {
      SCOPED_TRACE("held " + std::to_string(held) + (rich ? ", rich" : ", empty"));
      tDescription source;
      if (rich) fillRich(source);
      // Set only after filling, because a held error would block the recording calls.
      if (held != 0) source.hold(held);
      tDescription target;
      // Recorded before the error is held, for the same reason; the read must then remove both the
      // 99 and the -77.
      target.set(usage(99), 99);
      target.hold(-77);
      expectReadsBack(source, target, held, contentsOf);
    }
  }
}

TEST_F(GenericDescriptionStreamTest, EveryTruncationFails) {
  tDescription source;
  fillRich(source);
  // The warning gives the status record at the end a non-zero code, so the cuts also fall within a
  // record that says something.
  source.hold(6);
  expectEveryTruncationFails<tGenericStatusDescription>(streamBytesOf(source));
}

TEST_F(GenericDescriptionStreamTest, WrongKindsFail) {
  // The byte stream tells kinds apart, so even a zero written as i32 is refused where a u32 count
  // is due.
  const std::vector<std::pair<const char*, std::function<void(iObjectWriter&, i32&)>>> cases = {
      {"count as i32", [](iObjectWriter& w, i32& s) { w.writeI32(0, s); }},
      {"i32 value as u32",
       [](iObjectWriter& w, i32& s) {
         // The count of 1 is in order, so it is the value after it that fails.
         w.writeU32(1, s);
         w.writeU32(5, s);
       }},
      {"string count as u64",
       [](iObjectWriter& w, i32& s) {
         // Four zero counts pass the numbers and GUIDs, which puts the u64 where the string count
         // is due.
         for (int i = 0; i < 4; ++i) w.writeU32(0, s);
         w.writeU64(u64(0, 0), s);
       }},
      {"no status record",
       [](iObjectWriter& w, i32& s) {
         // The six counts make a complete empty body, so the read can fail only at the status
         // record.
         for (int i = 0; i < 6; ++i) w.writeU32(0, s);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const std::vector<u8> bytes = bytesWrittenBy(c.second);
    tGenericStatusDescription d;
    tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    i32 status = 0;
    d.readExternal(reader, status);
    EXPECT_LT(status, 0);
  }
}

// A count far beyond the bytes present, at each of the six counts: the read fails, and the
// storage taken follows the few values really there.
TEST_F(GenericDescriptionStreamTest, HugeCountsFailWithLittleStorage) {
  // Indexed by field, so the entries must keep the order of the counts on the stream.
  const std::function<void(iObjectWriter&, i32&)> oneElement[] = {
      [](iObjectWriter& w, i32& s) { w.writeI32(1, s); },
      [](iObjectWriter& w, i32& s) { w.writeU32(1, s); },
      [](iObjectWriter& w, i32& s) { w.writeU64(u64(1, 2), s); },
      [](iObjectWriter& w, i32& s) { kGuidA.writeExternal(w, s); },
      [](iObjectWriter& w, i32& s) { w.writeWideString(u"ab", 2, s); },
      [](iObjectWriter& w, i32& s) {
        // A control entry takes three writes: usage, data type and element count.
        w.writeI32(1, s);
        w.writeI32(0, s);
        w.writeU32(1, s);
      },
  };
  // As a 32-bit signed value, 0xFFFFFFFF is -1. In 32-bit arithmetic, 0x3FFFFFFF elements of four
  // bytes come to 0xFFFFFFFC, just under the limit, while 0x80000000 of them wrap round to 0.
  for (const u32 count : {0xFFFFFFFFu, 0x3FFFFFFFu, 0x80000000u}) {
    for (int field = 0; field < 6; ++field) {
      SCOPED_TRACE("count " + std::to_string(count) + " at field " + std::to_string(field));
      const std::vector<u8> bytes = bytesWrittenBy([&](iObjectWriter& w, i32& s) {
        // The groups before the one under test are empty, so the huge count is met in the right
        // place.
        for (int i = 0; i < field; ++i) w.writeU32(0, s);
        w.writeU32(count, s);
        // Three real elements follow, so reading begins well and fails only when the bytes run
        // out.
        for (int i = 0; i < 3; ++i) oneElement[field](w, s);
      });
      // Taken once the bytes are built, so that only the description and its read are counted.
      const u32 requestsBefore = qelTestAllocationRequests();
      tGenericStatusDescription d;
      tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
      i32 status = 0;
      d.readExternal(reader, status);
      EXPECT_LT(status, 0);
      EXPECT_LE(qelTestAllocationRequests() - requestsBefore, 16u);
      // Each capacity is bounded as well, since a single request could still be enormous.
      EXPECT_LE(d.getI32Vector().capacity(), 16u);
      EXPECT_LE(d.getU32Vector().capacity(), 16u);
      EXPECT_LE(d.getU64Vector().capacity(), 16u);
      EXPECT_LE(d.getGUIDVector().capacity(), 16u);
      EXPECT_LE(d.getWideStringVector().capacity(), 16u);
      EXPECT_LE(d.getUsageAndDataTypeVector().capacity(), 16u);
    }
  }
}

}  // namespace
