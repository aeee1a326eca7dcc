// The status library's record with a description attached: who holds the description and when
// it goes, its stream form through the recording writer and the broker's byte streams, and what
// reading refuses (objects of other classes, nesting past the reader's limit, a stream cut
// short, storage running out) without leaking or changing the record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/description.h"
#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/status_codes.h"
#include "qel/testing.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/recordingStreams.h"
#include "tests/support/streamBytes.h"

namespace {

using nHALVEK100::iStatus2Description;
using nHALVEK100::tStatus2;
using zudirodTest::streamBytesOf;
using zudirodTest::tRecordingWriter;
using zudirodTest::tScriptedReader;
using zudirodTest::tStreamCall;

constexpr const char* kNoteClass = "zudirodTest::tNote";
constexpr const char* kPlainClass = "zudirodTest::tPlainObject";

// A description as the component's are: a value, then its own status record, which may hold a
// description in turn. Counts the notes alive.
class tNote : public iStatus2Description {
 public:
  static u32 ___classID;
  static int alive;

  explicit tNote(i32 value = 0) : value_(value) { ++alive; }
  ~tNote() override { --alive; }

  nKAPLO100::iCloneable* clone(i32&) const override { return nullptr; }
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override {
    writer.writeI32(value_, status);
    own_.writeExternal(writer, status);
  }
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override {
    value_ = reader.readI32(status);
    own_.readExternal(reader, status);
  }
  // The class is found by name, as the component's classes answer with their registration.
  nKAPLO100::tClass getClass(i32&) const override {
    return nKAPLO100::tClass(nKAPLO100::tClassImplementation::find(kNoteClass), nullptr);
  }
  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override {
    if (classIdentity == &___classID) return this;
    return iStatus2Description::___ZERAZACast(this, classIdentity);
  }
  void* ___ZERAZADynamicCast(const u32* classIdentity) override {
    return const_cast<void*>(static_cast<const tNote*>(this)->___ZERAZADynamicCast(classIdentity));
  }

  i32 value() const { return value_; }
  tStatus2& own() { return own_; }
  const tStatus2& own() const { return own_; }

 private:
  i32 value_;
  tStatus2 own_;
};

u32 tNote::___classID = nKAPLO100::classIdentityValue(&tNote::___classID);
int tNote::alive = 0;

// A broker object that is no description.
class tPlainObject : public virtual nKAPLO100::iExternalizable {
 public:
  static int alive;
  tPlainObject() { ++alive; }
  ~tPlainObject() override { --alive; }
  void writeExternal(nKAPLO100::iObjectWriter&, i32&) const override {}
  void readExternal(nKAPLO100::iObjectReader&, i32&) override {}
};

int tPlainObject::alive = 0;

nKAPLO100::tObject* makeNote(i32& status) {
  tNote* note = new (0, &status) tNote;
  return note;
}
nKAPLO100::tObject* makePlain(i32&) { return new tPlainObject; }
void destroyObject(nKAPLO100::tObject* object, i32&) { delete object; }

// Each test starts and ends with no note or plain object alive, nothing leaked and both classes
// registered.
class AttachedDescriptionTest : public zudirodTest::tLeakCheckedTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(tNote::alive, 0) << "notes left behind";
    EXPECT_EQ(tPlainObject::alive, 0) << "plain objects left behind";
    zudirodTest::tLeakCheckedTest::TearDown();
  }

  // A note made as the broker's factory makes it.
  static tNote* newNote(i32 value) {
    i32 status = 0;
    return new (0, &status) tNote(value);
  }

  nKAPLO100::tClassImplementation note_{kNoteClass, &makeNote, &destroyObject, &tNote::___classID};
  nKAPLO100::tClassImplementation plain_{kPlainClass, &makePlain, &destroyObject, nullptr};
};

const tNote* noteOf(const tStatus2& record) {
  const iStatus2Description* description = record.getDescription();
  if (description == nullptr) return nullptr;
  return static_cast<const tNote*>(description->___ZERAZADynamicCast(&tNote::___classID));
}

TEST_F(AttachedDescriptionTest, CopiesShareTheDescriptionAndTheLastHolderDeletesIt) {
  tNote* note = newNote(1);
  {
    tStatus2 record;
    record._allocateImplementationObject(-7, "driver", "report", 3, note);
    EXPECT_EQ(record.getDescription(), note);
    EXPECT_EQ(record.getCode(), -7);

    tStatus2 copy;
    copy._assign(record);
    tStatus2 merged;
    merged.setCode(4, "driver", "warn", 9);
    merged.mergeFrom(copy);
    EXPECT_EQ(copy.getDescription(), note);
    EXPECT_EQ(merged.getDescription(), note);
    EXPECT_EQ(merged.getImplementationObject()->line, 3u);

    record.reset();
    EXPECT_EQ(record.getDescription(), nullptr);
    copy._allocateImplementationObject(-8, "driver", "again", 4, nullptr);
    EXPECT_EQ(copy.getDescription(), nullptr);
    merged._assign(merged);
    EXPECT_EQ(tNote::alive, 1) << "the merged copy still holds the note";
    // merged goes out of scope holding the last share.
  }
  EXPECT_EQ(tNote::alive, 0);

  // A new description replaces the one held; code 0 keeps none.
  tStatus2 record;
  record._allocateImplementationObject(-7, "driver", "report", 3, newNote(2));
  record._allocateImplementationObject(-9, "driver", "report", 5, newNote(3));
  ASSERT_NE(noteOf(record), nullptr);
  EXPECT_EQ(noteOf(record)->value(), 3);
  EXPECT_EQ(tNote::alive, 1);
  record._allocateImplementationObject(0, "driver", "report", 6, newNote(4));
  EXPECT_EQ(record.getDescription(), nullptr);
  EXPECT_EQ(record.getImplementationObject(), nullptr);
  EXPECT_EQ(tNote::alive, 0);
}

TEST_F(AttachedDescriptionTest, WithoutStorageTheCodeStaysAndTheDescriptionGoes) {
  // Attaching asks for two allocations: the share of the description, then the place.
  for (u32 failing = 1; failing <= 2; ++failing) {
    for (bool everyLater : {false, true}) {
      tStatus2 record;
      tNote* note = newNote(1);
      qelTestFailAllocation(failing, everyLater);
      record._allocateImplementationObject(-7, "driver", "report", 3, note);
      const bool placed = record.getImplementationObject() != nullptr;
      qelTestStopFailingAllocations();
      EXPECT_EQ(record.getCode(), -7) << failing;
      EXPECT_EQ(record.getDescription(), nullptr) << failing;
      EXPECT_EQ(placed, failing == 1 && !everyLater) << failing;
      EXPECT_EQ(tNote::alive, 0) << failing;
    }
  }
}

TEST_F(AttachedDescriptionTest, StreamFormIsFlagTwoThenTheDescriptionAsAnObject) {
  tStatus2 record;
  record._allocateImplementationObject(-7, "driver", "report", 3, newNote(42));
  tRecordingWriter writer;
  i32 status = 0;
  record.writeExternal(writer, status);
  EXPECT_EQ(status, 0);
  const std::vector<tStreamCall> expected = {
      tStreamCall::i32(-7),         tStreamCall::u32(2), tStreamCall::wide(u"driver"),
      tStreamCall::wide(u"report"), tStreamCall::u32(3), tStreamCall::object(kNoteClass),
      tStreamCall::i32(42),         tStreamCall::i32(0), tStreamCall::u32(0)};
  EXPECT_EQ(writer.calls, expected);

  // Without a place (its storage failed) the record holds no description and writes flag 0.
  tStatus2 bare;
  tNote* note = newNote(42);
  qelTestFailAllocation(2, false);
  bare._allocateImplementationObject(-7, "driver", "report", 3, note);
  qelTestStopFailingAllocations();
  tRecordingWriter bareWriter;
  bare.writeExternal(bareWriter, status);
  EXPECT_EQ(bareWriter.calls,
            (std::vector<tStreamCall>{tStreamCall::i32(-7), tStreamCall::u32(0)}));
}

// A record holding a chain of `depth` notes, each note's own record holding the next.
void attachChain(tStatus2& record, int depth) {
  tStatus2* holder = &record;
  for (int level = 0; level < depth; ++level) {
    i32 status = 0;
    tNote* note = new (0, &status) tNote(100 + level);
    holder->_allocateImplementationObject(-10 - level, "driver", "chain", 1, note);
    holder = &note->own();
  }
}

TEST_F(AttachedDescriptionTest, NestedDescriptionsRoundTripByteForByte) {
  tStatus2 record;
  attachChain(record, 3);
  const std::vector<u8> bytes = streamBytesOf(record);

  tStatus2 read;  // holds no description before
  read.setCode(5, "stale", "stale", 5);
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  read.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(read.getCode(), -10);
  const tStatus2* level = &read;
  for (int depth = 0; depth < 3; ++depth) {
    const tNote* note = noteOf(*level);
    ASSERT_NE(note, nullptr) << depth;
    EXPECT_EQ(note->value(), 100 + depth);
    EXPECT_NE(note, noteOf(record)) << "a read makes descriptions of its own";
    level = &note->own();
  }
  EXPECT_EQ(level->getDescription(), nullptr);
  EXPECT_EQ(level->getCode(), 0);
  EXPECT_EQ(streamBytesOf(read), bytes);
  EXPECT_EQ(tNote::alive, 6);
}

TEST_F(AttachedDescriptionTest, ReadingRefusesWhatHoldsNoDescriptionAndLeavesTheRecord) {
  const tStreamCall place[] = {tStreamCall::i32(-6), tStreamCall::u32(2), tStreamCall::wide(u"c"),
                               tStreamCall::wide(u"f"), tStreamCall::u32(1)};
  struct tCase {
    const char* what;
    std::vector<tStreamCall> after;
    i32 expected;
  };
  const tCase cases[] = {
      {"an object of another class",
       {tStreamCall::object(kPlainClass)},
       nHALVEK100::kStatusNotADescription},
      {"a value where the object belongs", {tStreamCall::i32(0)}, tScriptedReader::kScriptMismatch},
      {"nothing where the object belongs", {}, tScriptedReader::kScriptMismatch},
      {"a description cut short",
       {tStreamCall::object(kNoteClass), tStreamCall::i32(1)},
       tScriptedReader::kScriptMismatch},
  };
  for (const auto& c : cases) {
    std::vector<tStreamCall> script(std::begin(place), std::end(place));
    script.insert(script.end(), c.after.begin(), c.after.end());
    tScriptedReader reader(script);
    tStatus2 read;
    read.setCode(4, "kept", "kept", 4);
    i32 status = 0;
    read.readExternal(reader, status);
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(read.getCode(), 4) << c.what;
    EXPECT_EQ(read.getDescription(), nullptr) << c.what;
    EXPECT_EQ(tNote::alive, 0) << c.what;
    EXPECT_EQ(tPlainObject::alive, 0) << c.what;
  }

  // Every prefix of a stream with a description fails and leaves the record as it was.
  tStatus2 original;
  attachChain(original, 2);
  const std::vector<u8> bytes = streamBytesOf(original);
  for (u32 length = 0; length < bytes.size(); ++length) {
    nKAPLO100::tByteStreamReader reader(bytes.data(), length);
    tStatus2 read;
    read.setCode(4, "kept", "kept", 4);
    i32 status = 0;
    read.readExternal(reader, status);
    EXPECT_LT(status, 0) << "prefix of " << length << " bytes";
    EXPECT_EQ(read.getCode(), 4);
    EXPECT_EQ(read.getDescription(), nullptr);
  }
  EXPECT_EQ(tNote::alive, 2);
}

TEST_F(AttachedDescriptionTest, NestingPastTheReadersLimitIsRefusedEarly) {
  // The deepest chain the reader takes, then one more: each note is one object deeper.
  for (int depth : {static_cast<int>(nKAPLO100::kMaxObjectNesting),
                    static_cast<int>(nKAPLO100::kMaxObjectNesting) + 1, 200}) {
    tStatus2 original;
    attachChain(original, depth);
    const std::vector<u8> bytes = streamBytesOf(original);
    original.reset();
    ASSERT_EQ(tNote::alive, 0);

    nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    tStatus2 read;
    i32 status = 0;
    read.readExternal(reader, status);
    if (depth <= static_cast<int>(nKAPLO100::kMaxObjectNesting)) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(tNote::alive, depth);
    } else {
      EXPECT_EQ(status, nKAPLO100::kStatusNestingTooDeep) << depth;
      EXPECT_EQ(read.getCode(), 0);
      EXPECT_EQ(tNote::alive, 0);
      // The refusal comes at the limit: what lies deeper (about its share of the bytes) is
      // never looked at.
      const u32 deeper = static_cast<u32>(bytes.size()) / static_cast<u32>(depth) *
                         static_cast<u32>(depth - static_cast<int>(nKAPLO100::kMaxObjectNesting));
      EXPECT_GE(2 * reader.remaining(), deeper) << depth;
    }
  }
}

TEST_F(AttachedDescriptionTest, StorageRunningOutWhileReadingIsReportedAsSuch) {
  tStatus2 original;
  attachChain(original, 2);
  const std::vector<u8> bytes = streamBytesOf(original);
  bool completed = false;
  for (u32 failing = 1; !completed; ++failing) {
    for (bool everyLater : {false, true}) {
      nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
      tStatus2 read;
      read.setCode(4, "kept", "kept", 4);
      i32 status = 0;
      qelTestFailAllocation(failing, everyLater);
      read.readExternal(reader, status);
      const bool reached = qelTestInjectedFailureReached();
      qelTestStopFailingAllocations();
      if (!reached) {
        completed = true;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(streamBytesOf(read), bytes);
        continue;
      }
      // Each failure is a shortage of storage, the description whole or the record untouched.
      EXPECT_EQ(status, kQelStatusOutOfMemory) << "allocation " << failing;
      EXPECT_EQ(read.getCode(), 4) << "allocation " << failing;
      EXPECT_EQ(read.getDescription(), nullptr) << "allocation " << failing;
      EXPECT_EQ(tNote::alive, 2) << "allocation " << failing;
    }
  }
}

}  // namespace
