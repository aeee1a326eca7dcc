// The status library: the merge rule, the status record under allocation failure, its stream
// form through the recording writer and the broker's byte streams, and the description base.
#include <cstring>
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

class StatusTest : public zudirodTest::tLeakCheckedTest {};

// Whether `status` holds `code` raised at (component, file, line).
void expectRecord(const tStatus2& status, i32 code, const char* component, const char* file,
                  u32 line) {
  EXPECT_EQ(status.getCode(), code);
  const nHALVEK100::tStatus2Implementation* place = status.getImplementationObject();
  // ASSERT_NE returns from this helper alone, so a missing record ends the checks here while the
  // calling test goes on.
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->code, code);
  EXPECT_STREQ(place->component, component);
  EXPECT_STREQ(place->file, file);
  EXPECT_EQ(place->line, line);
}

// One row of the merge table: `expected` is the code held after `incoming` is merged into
// `current`.
struct tMerge {
  i32 current;
  i32 incoming;
  i32 expected;
};

// Zero gives way to whatever comes in, a positive warning gives way to a negative error but not to
// another warning, and an error stays. So 5 then 7 keeps 5, 5 then -5 gives -5, and -5 then -7
// keeps -5.
const tMerge kMergeCases[] = {
    {0, 0, 0}, {0, 5, 5},    {0, -5, -5}, {5, 7, 5},   {5, -5, -5},
    {5, 0, 5}, {-5, -7, -5}, {-5, 3, -5}, {-5, 0, -5},
};

TEST_F(StatusTest, EveryFormOfStatusFollowsTheMergeRule) {
  for (const auto& c : kMergeCases) {
    i32 plain = c.current;
    nKAPLO100::mergeStatus(plain, c.incoming);
    EXPECT_EQ(plain, c.expected) << c.current << " <- " << c.incoming;

    // A second setCode on the same status is itself a merge. The two calls name different places,
    // so the record shows which of them won, not just which code.
    tStatus2 set;
    set.setCode(c.current, "first", "a", 1);
    set.setCode(c.incoming, "second", "b", 2);
    EXPECT_EQ(set.getCode(), c.expected) << c.current << " <- " << c.incoming;

    tStatus2 merged;
    merged.setCode(c.current, "first", "a", 1);
    tStatus2 other;
    other.setCode(c.incoming, "second", "b", 2);
    // The same pair of codes goes through a second status here, so merging must carry the incoming
    // place across along with the code.
    merged.mergeFrom(other);
    EXPECT_EQ(merged.getCode(), c.expected) << c.current << " <- " << c.incoming;

    // The record names the place of the code it holds.
    for (const tStatus2* record : {&set, &merged}) {
      // Three outcomes: success has no record; an incoming code that replaced the current one
      // brings its own place; otherwise the first place stays. For 5 then 7 the expected 5 is not
      // the incoming code, so the place must still be "first", "a", 1.
      if (c.expected == 0) {
        EXPECT_EQ(record->getImplementationObject(), nullptr);
      } else if (c.expected == c.incoming && c.incoming != c.current) {
        expectRecord(*record, c.expected, "second", "b", 2);
      } else {
        expectRecord(*record, c.expected, "first", "a", 1);
      }
    }
  }
}

TEST_F(StatusTest, NamesAreCutToTheFields) {
  // Both names are longer than the record keeps: 40 characters are cut to 31 and 100 to 63, and
  // each result is still terminated, since EXPECT_STREQ reads it as a C string.
  const std::string longComponent(40, 'c');
  const std::string longFile(100, 'f');
  tStatus2 status;
  status.setCode(-1, longComponent.c_str(), longFile.c_str(), 3);
  // The temporary strings live until the end of this full expression, so their c_str() pointers
  // stay valid during the call.
  expectRecord(status, -1, std::string(31, 'c').c_str(), std::string(63, 'f').c_str(), 3);

  tStatus2 unnamed;
  // Null names are accepted and read back as empty strings, so readers of the record need no null
  // check on them.
  unnamed.setCode(-1, nullptr, nullptr, 4);
  expectRecord(unnamed, -1, "", "", 4);
}

TEST_F(StatusTest, CodeSurvivesAllocationFailure) {
  tStatus2 status;
  // From here until qelTestStopFailingAllocations the record cannot get its storage. The code must
  // not depend on that storage: getCode gives -9 while getImplementationObject gives null.
  qelTestFailAllocation(1, true);
  status.setCode(-9, "zudirod", "_utilities", 10);
  EXPECT_EQ(status.getCode(), -9);
  EXPECT_TRUE(status.isFatal());
  EXPECT_EQ(status.getImplementationObject(), nullptr);

  tStatus2 warned;
  warned.setCode(2, "zudirod", "_utilities", 11);
  // Copying and merging both take from a status that has a code but no place. The code must cross
  // over alone: `copy` ends at -9, and `warned` goes from 2 to -9 without showing a place that
  // belongs to the warning.
  tStatus2 copy;
  copy._assign(status);
  warned.mergeFrom(status);
  qelTestStopFailingAllocations();
  EXPECT_EQ(copy.getCode(), -9);
  EXPECT_EQ(warned.getCode(), -9);
  EXPECT_EQ(warned.getImplementationObject(), nullptr);

  // The first error stays, even one without a place.
  status.setCode(-10, "zudirod", "_utilities", 12);
  EXPECT_EQ(status.getCode(), -9);
}

TEST_F(StatusTest, AssignCopiesAndResetReleases) {
  tStatus2 source;
  source.setCode(-4, "zudirod", "report", 20);
  tStatus2 target;
  target.setCode(6, "other", "place", 1);
  target._assign(source);
  expectRecord(target, -4, "zudirod", "report", 20);
  // Each status holds a record of its own. With a shared one, the reset of `source` further down
  // would release what `target` still points to.
  EXPECT_NE(target.getImplementationObject(), source.getImplementationObject());
  // Assigning a status to itself must keep the record; releasing the old one before copying would
  // destroy the source of the copy.
  target._assign(target);
  expectRecord(target, -4, "zudirod", "report", 20);

  tStatus2 empty;
  // Assignment replaces and does not merge: an empty source takes `target` from -4 back to 0,
  // where mergeFrom would have kept the error.
  target._assign(empty);
  EXPECT_EQ(target.getCode(), 0);
  EXPECT_EQ(target.getImplementationObject(), nullptr);

  source.reset();
  EXPECT_EQ(source.getCode(), 0);
  EXPECT_EQ(source.getImplementationObject(), nullptr);
  EXPECT_TRUE(source.isNotFatal());

  tStatus2 direct;
  // Code 0 makes no record even when names and a line are given, which keeps the rule that success
  // has no place.
  direct._allocateImplementationObject(0, "zudirod", "report", 5, nullptr);
  EXPECT_EQ(direct.getImplementationObject(), nullptr);
}

TEST_F(StatusTest, StreamFormIsCodeFlagNamesAndLine) {
  tStatus2 placed;
  placed.setCode(-50352, "zudirod", "_utilities", 17);
  tRecordingWriter writer;
  i32 status = 0;
  placed.writeExternal(writer, status);
  // The flag 1 announces that the two names and the line follow. The names go out as wide strings
  // although the record holds them as narrow ones.
  const std::vector<tStreamCall> expected = {
      tStreamCall::i32(-50352), tStreamCall::u32(1), tStreamCall::wide(u"zudirod"),
      tStreamCall::wide(u"_utilities"), tStreamCall::u32(17)};
  EXPECT_EQ(writer.calls, expected);

  tStatus2 bare;
  // One failed allocation gives a status with a code and no place. Its stream form is the code and
  // the flag 0, with nothing after them.
  qelTestFailAllocation(1, false);
  bare.setCode(7, "zudirod", "_utilities", 18);
  qelTestStopFailingAllocations();
  tRecordingWriter bareWriter;
  bare.writeExternal(bareWriter, status);
  EXPECT_EQ(bareWriter.calls, (std::vector<tStreamCall>{tStreamCall::i32(7), tStreamCall::u32(0)}));

  tRecordingWriter untouched;
  // An error already in `status` makes writeExternal write nothing, so a failed stream gets no
  // further values.
  status = -1;
  placed.writeExternal(untouched, status);
  EXPECT_TRUE(untouched.calls.empty());
}

TEST_F(StatusTest, RoundTripsThroughByteStreams) {
  tStatus2 placed;
  placed.setCode(-3, "zudirod", "tGenericStatusDescription", 99);
  tStatus2 bare;
  // `bare` loses its place to the failed allocation, so the loop covers three forms: code with
  // place, code alone, and success.
  qelTestFailAllocation(1, false);
  bare.setCode(-8, "zudirod", "lost", 1);
  qelTestStopFailingAllocations();
  tStatus2 success;

  for (const tStatus2* original : {&placed, &bare, &success}) {
    const std::vector<u8> bytes = streamBytesOf(*original);
    nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    tStatus2 read;
    // The target starts with a warning and a place of its own, to show that reading replaces the
    // contents. Under the merge rule, reading the success status would leave 5 here.
    read.setCode(5, "stale", "stale", 5);
    i32 status = 0;
    read.readExternal(reader, status);
    EXPECT_EQ(status, 0);
    // Reading must use up exactly what writing produced; a leftover byte would be taken for the
    // start of the next value in a longer stream.
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(read.getCode(), original->getCode());
    if (original->getImplementationObject() == nullptr) {
      EXPECT_EQ(read.getImplementationObject(), nullptr);
    } else {
      // `placed` is the one original with a record, so its values can stand here as constants.
      expectRecord(read, -3, "zudirod", "tGenericStatusDescription", 99);
    }
  }
}

TEST_F(StatusTest, TruncatedStreamLeavesTheRecordAlone) {
  tStatus2 original;
  original.setCode(-3, "zudirod", "_utilities", 42);
  const std::vector<u8> bytes = streamBytesOf(original);
  // Tries each proper prefix, the empty one included; the full length is left out because it reads
  // successfully. A prefix of 5 bytes holds the whole code (a tag and four bytes) but no flag, and
  // even then the old code 4 must stay, so nothing may be stored before the last value has been
  // read.
  for (u32 length = 0; length < bytes.size(); ++length) {
    nKAPLO100::tByteStreamReader reader(bytes.data(), length);
    tStatus2 read;
    read.setCode(4, "kept", "kept", 4);
    i32 status = 0;
    read.readExternal(reader, status);
    EXPECT_LT(status, 0) << "prefix of " << length << " bytes";
    expectRecord(read, 4, "kept", "kept", 4);
  }
}

TEST_F(StatusTest, ReadingCutsLongNamesAndDropsThePlaceOfSuccess) {
  // Names from a stream can be longer than the writer would produce. They are cut to the same 31
  // and 63 characters as in setCode, and the cut is not an error.
  const std::u16string longComponent(40, u'c');
  const std::u16string longFile(5000, u'f');
  tScriptedReader reader({tStreamCall::i32(-6), tStreamCall::u32(1),
                          tStreamCall::wide(longComponent), tStreamCall::wide(longFile),
                          tStreamCall::u32(8)});
  tStatus2 read;
  i32 status = 0;
  read.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  expectRecord(read, -6, std::string(31, 'c').c_str(), std::string(63, 'f').c_str(), 8);

  // The unit 0x20AC does not fit the narrow record and becomes a single '?', so the characters
  // after it keep their positions. An empty wide name gives an empty string.
  tScriptedReader wide({tStreamCall::i32(-6), tStreamCall::u32(1),
                        tStreamCall::wide(std::u16string{u'a', 0x20AC, u'b'}),
                        tStreamCall::wide(u""), tStreamCall::u32(8)});
  read.readExternal(wide, status);
  expectRecord(read, -6, "a?b", "", 8);

  // A stream may carry flag 1 and a place together with code 0. The read succeeds, but the place
  // is not kept, and the -6 record from the previous read goes away.
  tScriptedReader success({tStreamCall::i32(0), tStreamCall::u32(1), tStreamCall::wide(u"zudirod"),
                           tStreamCall::wide(u"x"), tStreamCall::u32(1)});
  read.readExternal(success, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read.getCode(), 0);
  EXPECT_EQ(read.getImplementationObject(), nullptr);
}

TEST_F(StatusTest, MalformedOrUnreadableStreamsLeaveTheRecordAlone) {
  struct tCase {
    const char* what;
    std::vector<tStreamCall> script;
    bool failLongNameStorage;
    i32 expected;
  };
  // Each row reaches a different failure after the code -6 has already been read: a flag value
  // that is refused, storage refused for a 100-unit name, and a script with nothing left to give.
  const tCase cases[] = {
      {"flag other than 0, 1 or 2",
       {tStreamCall::i32(-6), tStreamCall::u32(3)},
       false,
       nHALVEK100::kStatusBadRecordForm},
      {"no storage for a long name",
       {tStreamCall::i32(-6), tStreamCall::u32(1), tStreamCall::wide(std::u16string(100, u'c')),
        tStreamCall::wide(u"f"), tStreamCall::u32(1)},
       true,
       kQelStatusOutOfMemory},
      {"script runs out",
       {tStreamCall::i32(-6), tStreamCall::u32(1)},
       false,
       tScriptedReader::kScriptMismatch},
  };
  for (const auto& c : cases) {
    tScriptedReader reader(c.script);
    tStatus2 read;
    read.setCode(4, "kept", "kept", 4);
    i32 status = 0;
    // Armed after setCode, so that the "kept" record gets its storage and the first allocation
    // made by the read is the one that fails.
    if (c.failLongNameStorage) qelTestFailAllocation(1, true);
    read.readExternal(reader, status);
    qelTestStopFailingAllocations();
    EXPECT_EQ(status, c.expected) << c.what;
    expectRecord(read, 4, "kept", "kept", 4);
  }

  tScriptedReader unread({tStreamCall::i32(-6), tStreamCall::u32(0)});
  tStatus2 read;
  // With an error on entry the read takes nothing: both scripted values remain, and the status
  // object keeps its initial 0.
  i32 status = -2;
  read.readExternal(unread, status);
  EXPECT_EQ(unread.remaining(), 2u);
  EXPECT_EQ(read.getCode(), 0);
}

TEST_F(StatusTest, ReadKeepsTheCodeWhenThePlaceFindsNoStorage) {
  tScriptedReader reader({tStreamCall::i32(-6), tStreamCall::u32(1), tStreamCall::wide(u"zudirod"),
                          tStreamCall::wide(u"x"), tStreamCall::u32(1)});
  tStatus2 read;
  i32 status = 0;
  // The names are short, and the failure hits the storage for the place itself. Unlike the
  // 100-unit name above, this does not fail the read: `status` stays 0, and the code -6 is kept
  // without a place.
  qelTestFailAllocation(1, true);
  read.readExternal(reader, status);
  qelTestStopFailingAllocations();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read.getCode(), -6);
  EXPECT_EQ(read.getImplementationObject(), nullptr);
}

// A concrete description, to reach the base's operations.
class tTestDescription : public iStatus2Description {
 public:
  static u32 ___classID;
  // `destroyed`, when given, is a counter owned by the caller; it must outlive the object, since
  // the destructor increments it.
  explicit tTestDescription(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~tTestDescription() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

  nKAPLO100::iCloneable* clone(i32&) const override { return nullptr; }
  void writeExternal(nKAPLO100::iObjectWriter&, i32&) const override {}
  void readExternal(nKAPLO100::iObjectReader&, i32&) override {}

  // Calls the base's cast directly, bypassing virtual dispatch, so the tests see what the base
  // alone answers.
  static const void* baseCast(const iStatus2Description* object, const u32* classIdentity) {
    return iStatus2Description::___ZERAZACast(object, classIdentity);
  }

 private:
  int* destroyed_;
};

u32 tTestDescription::___classID = nKAPLO100::classIdentityValue(&tTestDescription::___classID);

TEST_F(StatusTest, DescriptionCastAnswersItselfAndTheBrokerInterfaces) {
  // The identity's value is its own address cut to 32 bits. On a 64-bit platform two addresses may
  // share those bits, and the casts are given the address rather than the value.
  EXPECT_EQ(iStatus2Description::___classID,
            static_cast<u32>(reinterpret_cast<std::uintptr_t>(&iStatus2Description::___classID)));
  tTestDescription description;
  const iStatus2Description* base = &description;
  struct tCase {
    const char* what;
    const u32* identity;
    const void* expected;
  };
  // The expected pointers come from static_cast because base subobjects may lie at different
  // addresses, and comparing through void pointers makes no adjustment. The base cast does not
  // know classes derived from it, so the "derived" row gives null.
  const tCase cases[] = {
      {"own", &iStatus2Description::___classID, base},
      {"cloneable externalizable", &nKAPLO100::iCloneableExternalizable::___classID,
       static_cast<const nKAPLO100::iCloneableExternalizable*>(&description)},
      {"externalizable", &nKAPLO100::iExternalizable::___classID,
       static_cast<const nKAPLO100::iExternalizable*>(&description)},
      {"cloneable", &nKAPLO100::iCloneable::___classID,
       static_cast<const nKAPLO100::iCloneable*>(&description)},
      {"root", &nKAPLO100::tObject::___classID,
       static_cast<const nKAPLO100::tObject*>(&description)},
      {"derived", &tTestDescription::___classID, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tTestDescription::baseCast(base, c.identity), c.expected) << c.what;
    // A null object must give null for each identity, not a null pointer shifted by a base offset.
    EXPECT_EQ(tTestDescription::baseCast(nullptr, c.identity), nullptr) << c.what;
  }
}

TEST_F(StatusTest, DescriptionStorageComesFromThePlatformLayer) {
  const i32 live = qelTestLiveAllocations();
  int destroyed = 0;
  i32 status = 0;
  // This form of new reports failure through `status` and a null result instead of an exception.
  iStatus2Description* description = new (0, &status) tTestDescription(&destroyed);
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(qelTestLiveAllocations(), live + 1);
  // Deleting through the base pointer must run the derived destructor, seen in the counter, and
  // give the storage back to the layer it came from, seen in the live count.
  delete description;
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(qelTestLiveAllocations(), live);

  qelTestFailAllocation(1, false);
  // When the allocation gives null, the constructor is skipped and no object exists, so the
  // destructor counter stays at 1.
  iStatus2Description* none = new (0, &status) tTestDescription(&destroyed);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(status, kQelStatusOutOfMemory);
  EXPECT_EQ(destroyed, 1);
}

// The registration below needs a factory and a destroyer, but the test makes its object directly
// and calls neither.
nKAPLO100::tObject* makeNothing(i32&) { return nullptr; }
void destroyNothing(nKAPLO100::tObject*, i32&) {}

TEST_F(StatusTest, ToStringNamesTheClassWithinTheBuffer) {
  tTestDescription unregistered;
  char buffer[64];
  unregistered.toString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "status description");

  // Declared before `registered`, so it is destroyed after the object that refers to it.
  nKAPLO100::tClassImplementation registration("zudirodTest::tTestDescription", &makeNothing,
                                               &destroyNothing, &tTestDescription::___classID);
  tTestDescription registered;
  i32 status = 0;
  registered.setTObjectClass(nKAPLO100::tClass(&registration, nullptr), status);
  registered.toString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "zudirodTest::tTestDescription");

  char small[8];
  std::memset(small, 'x', sizeof small);
  // The size counts the terminator: 5 leaves room for "zudi" and a NUL, and the byte at index 5
  // must stay 'x'.
  registered.toString(small, 5);
  EXPECT_STREQ(small, "zudi");
  EXPECT_EQ(small[5], 'x');
  registered.toString(small, 1);
  EXPECT_STREQ(small, "");
  small[0] = 'x';
  // With size 0 there is no room even for the terminator, so nothing is written. The null buffer
  // after it must be tolerated too, although its size says 8.
  registered.toString(small, 0);
  EXPECT_EQ(small[0], 'x');
  registered.toString(nullptr, 8);
}

}  // namespace
