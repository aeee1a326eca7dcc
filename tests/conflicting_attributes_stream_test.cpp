// The conflicting-attributes description's stream form: exact writer calls, scripted and hostile
// streams, and round trips through the broker's byte streams as an object.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/status_codes.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/conflictingFixtures.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/recordingStreams.h"
#include "tests/support/streamBytes.h"
#include "zudirod/objectCast.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::tConflictingAttributesStatusDescription;

typedef tConflictingAttributesStatusDescription tDescription;

tScript operator+(tScript a, const tScript& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Stream pieces: an entry with an absent value (flag 0 or another flag), an entry with a value
// object of `className` holding `dataType` and `value`, a status record without implementation.
tScript absentEntry(i32 id, u32 flag = 0) { return {tStreamCall::i32(id), tStreamCall::u32(flag)}; }
tScript valueEntry(i32 id, const char* className, i32 dataType, const tStreamCall& value) {
  return {tStreamCall::i32(id), tStreamCall::u32(1), tStreamCall::object(className),
          tStreamCall::i32(dataType), value};
}
tScript count(u32 n) { return {tStreamCall::u32(n)}; }

// All five types, a duplicate attribute ID and two absent values.
const tScript kFullScript = count(8) + valueEntry(7, kI32, 0, tStreamCall::i32(-1)) +
                            valueEntry(7, kI32, 0, tStreamCall::i32(2)) + absentEntry(9) +
                            valueEntry(11, kU32, 1, tStreamCall::u32(0xFFFFFFFFu)) +
                            valueEntry(12, kU64, 2, tStreamCall::u64(0x100000002ull)) +
                            valueEntry(13, kF64, 3, tStreamCall::f64(-0.0)) +
                            valueEntry(14, kWide, 4, tStreamCall::wide(u"Vertical range")) +
                            absentEntry(7) + statusRecord(25);

const std::vector<tEntry> kFullEntries = {
    {7, kI32, "0:-1"},
    {7, kI32, "0:2"},
    {9, "absent", ""},
    {11, kU32, "1:4294967295"},
    {12, kU64, "2:4294967298"},
    {13, kF64, "3:-0x0p+0"},
    {14, kWide, "4:Vertical range"},
    {7, "absent", ""},
};

// Reads `script` into `d`; returns the status and leaves the entries not read in `remaining`.
i32 readScript(tDescription& d, const tScript& script, std::size_t* remaining = nullptr) {
  tScriptedReader reader(script);
  i32 status = 0;
  d.readExternal(reader, status);
  if (remaining != nullptr) *remaining = reader.remaining();
  return status;
}

tScript written(const tDescription& d) {
  tRecordingWriter writer;
  i32 status = 0;
  d.writeExternal(writer, status);
  EXPECT_EQ(status, 0);
  return writer.calls;
}

class ConflictingAttributesStreamTest : public tLeakCheckedTest {};

TEST_F(ConflictingAttributesStreamTest, WritesCountEntriesObjectsAndStatusRecord) {
  tDescription d;
  d.set(7, i32{-1});
  d.set(7, i32{2});
  d.set(11, u32{0xFFFFFFFFu});
  d.set(12, u64(2, 1));
  d.set(13, -0.0);
  d.set(14, wide(u"Vertical range"));
  EXPECT_EQ(written(d), count(6) + valueEntry(7, kI32, 0, tStreamCall::i32(-1)) +
                            valueEntry(7, kI32, 0, tStreamCall::i32(2)) +
                            valueEntry(11, kU32, 1, tStreamCall::u32(0xFFFFFFFFu)) +
                            valueEntry(12, kU64, 2, tStreamCall::u64(0x100000002ull)) +
                            valueEntry(13, kF64, 3, tStreamCall::f64(-0.0)) +
                            valueEntry(14, kWide, 4, tStreamCall::wide(u"Vertical range")) +
                            statusRecord(0));
  expectWritesNothingUnderNegativeStatus(d, -2);
}

TEST_F(ConflictingAttributesStreamTest, ReadsWhatItWritesCallForCall) {
  tDescription d;
  std::size_t remaining = 99;
  ASSERT_EQ(readScript(d, kFullScript, &remaining), 0);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(entriesOf(d), kFullEntries);
  EXPECT_EQ(d.getStatus().getCode(), 25);
  EXPECT_EQ(written(d), kFullScript);
}

TEST_F(ConflictingAttributesStreamTest, EmptyDescription) {
  tDescription d;
  EXPECT_EQ(written(d), count(0) + statusRecord(0));
  tDescription read;
  read.set(1, i32{1});
  EXPECT_EQ(readScript(read, count(0) + statusRecord(0)), 0);
  EXPECT_TRUE(read.getAttributeData().empty());
  EXPECT_EQ(read == d, 1u);
}

TEST_F(ConflictingAttributesStreamTest, ReadingReplacesEntriesAndStatus) {
  tDescription d;
  d.set(1, wide(u"old"));
  d.set(2, 3.5);
  ASSERT_EQ(
      readScript(d, count(1) + valueEntry(5, kU32, 1, tStreamCall::u32(6)) + statusRecord(-70)), 0);
  EXPECT_EQ(entriesOf(d), (std::vector<tEntry>{{5, kU32, "1:6"}}));
  EXPECT_EQ(d.getStatus().getCode(), -70);
  EXPECT_EQ(d.isValid(), 0u);

  // A negative status reads nothing and changes nothing.
  tScriptedReader reader(count(0) + statusRecord(0));
  i32 status = -1;
  d.readExternal(reader, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(reader.remaining(), 3u);
  EXPECT_EQ(d.getAttributeData().size(), 1u);
}

TEST_F(ConflictingAttributesStreamTest, PresenceFlagOtherThanOneMeansAbsentAndNoObject) {
  tDescription d;
  std::size_t remaining = 99;
  ASSERT_EQ(readScript(d,
                       count(3) + absentEntry(1, 2) + absentEntry(2, 0xFFFFFFFFu) +
                           valueEntry(3, kI32, 0, tStreamCall::i32(4)) + statusRecord(0),
                       &remaining),
            0);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(entriesOf(d),
            (std::vector<tEntry>{{1, "absent", ""}, {2, "absent", ""}, {3, kI32, "0:4"}}));
  // Written again, an absent value has the flag 0.
  EXPECT_EQ(written(d), count(3) + absentEntry(1) + absentEntry(2) +
                            valueEntry(3, kI32, 0, tStreamCall::i32(4)) + statusRecord(0));
}

TEST_F(ConflictingAttributesStreamTest, DataTypeAndClassThatDisagreeMakeItUnequalToItself) {
  tDescription d;
  const tScript script = count(1) + valueEntry(1, kU32, 0, tStreamCall::u32(5)) + statusRecord(0);
  ASSERT_EQ(readScript(d, script), 0);
  EXPECT_EQ(entriesOf(d), (std::vector<tEntry>{{1, kU32, "0:5"}}));
  EXPECT_EQ(d == d, 0u);
  tDescription copy(d);
  EXPECT_EQ(copy == d, 0u);
  EXPECT_EQ(written(copy), script);
}

TEST_F(ConflictingAttributesStreamTest, ForeignDataTypeIsKeptAndWrittenAgain) {
  tDescription d;
  const tScript script =
      count(1) + valueEntry(1, kWide, 77, tStreamCall::wide(u"x")) + statusRecord(0);
  ASSERT_EQ(readScript(d, script), 0);
  EXPECT_EQ(written(d), script);
  EXPECT_EQ(d == d, 0u);
}

TEST_F(ConflictingAttributesStreamTest, ObjectsThatAreNotVariantValuesAreRefused) {
  struct tCase {
    const char* name;
    tScript object;
    i32 status;
  };
  const tCase cases[] = {
      {"a description", tScript{tStreamCall::object(kDescriptionName)} + count(0) + statusRecord(0),
       nVELDRA100::kStatusWrongClass},
      {"the abstract class",
       {tStreamCall::object("nVELDRA100::iVariantData")},
       nVELDRA100::kStatusAbstractClass},
      {"an unknown class",
       {tStreamCall::object("nVELDRA100::tVariantAttributeData<i64>")},
       nKAPLO100::kStatusUnknownClass},
  };
  for (const tCase& c : cases) {
    tDescription d;
    const tScript script = count(2) + tScript{tStreamCall::i32(1), tStreamCall::u32(1)} + c.object +
                           valueEntry(2, kI32, 0, tStreamCall::i32(1)) + statusRecord(0);
    std::size_t remaining = 0;
    EXPECT_EQ(readScript(d, script, &remaining), c.status) << c.name;
    EXPECT_TRUE(entriesOf(d).empty()) << c.name;
    // Reading stops at the first failure.
    EXPECT_GT(remaining, 0u) << c.name;
  }
}

TEST_F(ConflictingAttributesStreamTest, HugeCountsCostOnlyWhatTheStreamHolds) {
  tDescription d;
  const tScript script = count(0xFFFFFFFFu) + absentEntry(1) + statusRecord(0);
  EXPECT_EQ(readScript(d, script), tScriptedReader::kScriptMismatch);
  EXPECT_TRUE(entriesOf(d).empty());

  // The byte stream: a count, then nothing.
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  writer.writeU32(0xFFFFFFFFu, status);
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  d.readExternal(reader, status);
  EXPECT_EQ(status, nKAPLO100::kStatusStreamTruncated);
  EXPECT_TRUE(d.getAttributeData().empty());
}

TEST_F(ConflictingAttributesStreamTest, RoundTripAsAnObjectThroughTheByteStream) {
  tDescription source;
  ASSERT_EQ(readScript(source, kFullScript), 0);
  source.set(7, wide(u""));
  source.set(30, u64(0xFFFFFFFFu, 0x80000000u));
  const std::vector<u8> bytes = objectBytesOf(source);

  nKAPLO100::iExternalizable* read = readWholeObject(bytes);
  tDescription* copy = nVELDRA100::objectCast<tDescription>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(entriesOf(*copy), entriesOf(source));
  EXPECT_EQ(copy->getStatus().getCode(), 25);
  EXPECT_EQ(written(*copy), written(source));
  i32 status = 0;
  nKAPLO100::tClass readClass = read->getClass(status);
  EXPECT_STREQ(readClass.getName(status), kDescriptionName);
  readClass.deleteInstance(read, status);
  EXPECT_EQ(status, 0);
}

TEST_F(ConflictingAttributesStreamTest, RoundTripOfEqualValuesComparesEqual) {
  tDescription source;
  source.set(1, i32{-9});
  source.set(1, u32{9});
  source.set(2, u64(9, 9));
  source.set(3, 9.5);
  source.set(4, wide(u"Channel \u00c4"));
  nKAPLO100::iExternalizable* read = readWholeObject(objectBytesOf(source));
  ASSERT_NE(nVELDRA100::objectCast<tDescription>(read), nullptr);
  EXPECT_EQ(*nVELDRA100::objectCast<tDescription>(read) == source, 1u);
  delete read;
}

TEST_F(ConflictingAttributesStreamTest, EveryTruncationFailsAndLeavesNothing) {
  tDescription source;
  ASSERT_EQ(readScript(source, kFullScript), 0);
  const std::vector<u8> bytes = objectBytesOf(source);
  for (u32 size = 0; size < bytes.size(); ++size) {
    std::vector<u8> prefix(bytes.begin(), bytes.begin() + size);  // nothing beyond it to read
    nKAPLO100::tByteStreamReader reader(prefix.data(), size);
    i32 status = 0;
    EXPECT_EQ(reader.readObject(status), nullptr) << "size " << size;
    EXPECT_LT(status, 0) << "size " << size;
  }
}

// A read that fails part-way leaves the description empty and valid, whatever it held, as a read
// into a new one does: never the stream's first entries as if they were all.
TEST_F(ConflictingAttributesStreamTest, FailedReadIntoAFilledDescriptionLeavesItEmpty) {
  tDescription source;
  ASSERT_EQ(readScript(source, kFullScript), 0);
  const std::vector<u8> bytes = streamBytesOf(source);
  for (u32 size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    tDescription d;
    d.set(1, wide(u"held before"));
    nKAPLO100::tByteStreamReader reader(bytes.data(), size);
    i32 status = 0;
    d.readExternal(reader, status);
    EXPECT_LT(status, 0);
    EXPECT_TRUE(d.getAttributeData().empty());
    EXPECT_EQ(d.isValid(), 1u);
  }
}

// A description with absent values and a warning, read through the broker's readObject with
// each allocation failing in turn. The code is the reader's status, or that of the description
// handed out: a value object that could not be made fails the read with the allocator's code;
// the list's storage and a string's show as -50352. Read whole, it holds the stream's warning.
TEST_F(ConflictingAttributesStreamTest, ReadObjectWithEveryAllocationFailingInTurn) {
  struct tRead {
    std::vector<u8> bytes;
    i32 status = 0;
    nKAPLO100::iExternalizable* read = nullptr;
    ~tRead() { delete read; }
  };
  tDescription source;
  ASSERT_EQ(readScript(source, kFullScript), 0);
  const std::vector<u8> bytes = objectBytesOf(source);
  sweep(sweepRow<tRead>(
      "readObject of absent values and a warning", 11,
      gives({{1, kQelStatusOutOfMemory},
             {3, nVELDRA100::kStatusContainerFailure},
             {4, kQelStatusOutOfMemory},
             {5, nVELDRA100::kStatusContainerFailure},
             {6, kQelStatusOutOfMemory},
             {10, nVELDRA100::kStatusContainerFailure}})
          .whenComplete(25),
      [&](tRead& s) { s.bytes = bytes; },
      [](tRead& s) {
        nKAPLO100::tByteStreamReader reader(s.bytes.data(), static_cast<u32>(s.bytes.size()));
        s.read = reader.readObject(s.status);
        if (s.read == nullptr) return s.status;
        EXPECT_EQ(s.status, 0);
        const auto* d = nVELDRA100::objectCast<tDescription>(s.read);
        EXPECT_NE(d, nullptr);
        return d == nullptr ? s.status : d->getStatus().getCode();
      },
      [](tRead& s, const tRun& run) {
        if (!run.reached) {
          ASSERT_NE(nVELDRA100::objectCast<tDescription>(s.read), nullptr);
          EXPECT_EQ(entriesOf(*nVELDRA100::objectCast<tDescription>(s.read)), kFullEntries);
        }
      }));
}

// The same stream through a scripted reader, straight into a description that holds an entry,
// each allocation failing in turn. The code is the reader's status; a read that fails leaves
// the description empty, and one that succeeds despite a failed allocation holds at most the
// stream's entries, each whole or without its value.
TEST_F(ConflictingAttributesStreamTest, ReadOverEntriesWithEveryAllocationFailingInTurn) {
  struct tReadOver {
    tDescription d;
    std::vector<tEntry> read;
  };
  sweep(sweepRow<tReadOver>(
      "readExternal over an entry", 9,
      gives({{1, kQelStatusOutOfMemory},
             {3, nVELDRA100::kStatusContainerFailure},
             {4, kQelStatusOutOfMemory},
             {8, nVELDRA100::kStatusContainerFailure}}),
      [](tReadOver& s) { s.d.set(1, wide(u"replaced")); },
      [](tReadOver& s) {
        tScriptedReader reader(kFullScript);
        i32 status = 0;
        s.d.readExternal(reader, status);
        return status;
      },
      [](tReadOver& s, const tRun& run) {
        const std::vector<tEntry> entries = entriesOf(s.d);
        if (!run.reached) {
          EXPECT_EQ(entries, kFullEntries);
          return;
        }
        if (run.code < 0) {
          EXPECT_TRUE(entries.empty());
          return;
        }
        ASSERT_LE(entries.size(), kFullEntries.size());
        for (u32 i = 0; i < entries.size(); ++i) {
          EXPECT_TRUE(entries[i] == kFullEntries[i] || entries[i].className == "absent" ||
                      entries[i].value.size() < kFullEntries[i].value.size())
              << i;
        }
      }));
}

}  // namespace
