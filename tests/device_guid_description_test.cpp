// tDeviceGUIDStatusDescription: construction, equality, its stream form through a recording
// writer and the broker's byte streams, copy and clone.
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/guid.h"
#include "qel/testing.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/recordingStreams.h"
#include "tests/support/streamBytes.h"
#include "zudirod/objectCast.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"

namespace {

using namespace zudirodTest;
using nKAPLO100::tGUID;
using nVELDRA100::tDeviceGUIDStatusDescription;

// The two GUIDs differ in a single bit, the lowest of the last word (0xCCDDEEFF against
// 0xCCDDEEFE), so a comparison that stops short of the sixteenth byte would take them for equal.
const tGUID kGuidA(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF);
const tGUID kGuidB(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFE);
const tGUID kZero;

bool holds(const tDeviceGUIDStatusDescription& description, const tGUID& guid) {
  return description.getGUID().hasSameValue(guid);
}

// Gives `description` the validity word and GUID of a stream that carries them.
void readInto(tDeviceGUIDStatusDescription& description, u32 validity, const tGUID& guid) {
  // The script holds five words in the order readExternal takes them: validity first, then
  // value[0] to value[3] of the GUID.
  std::vector<tStreamCall> script = {tStreamCall::u32(validity)};
  for (u32 word : guid.value) script.push_back(tStreamCall::u32(word));
  tScriptedReader reader(script);
  i32 status = 0;
  description.readExternal(reader, status);
  // A fatal assertion in a helper returns from the helper only; the calling test records the
  // failure and carries on.
  ASSERT_EQ(status, 0);
  ASSERT_EQ(reader.remaining(), 0u);
}

// The class is registered when the module loads.
class DeviceGuidDescriptionTest : public tLeakCheckedTest {};

TEST_F(DeviceGuidDescriptionTest, BuiltDescriptionsAreValid) {
  tDeviceGUIDStatusDescription empty;
  EXPECT_TRUE(holds(empty, kZero));
  EXPECT_EQ(empty.isValid(), 1u);
  EXPECT_EQ(empty == tDeviceGUIDStatusDescription(), 1u);

  tDeviceGUIDStatusDescription named(kGuidA);
  EXPECT_TRUE(holds(named, kGuidA));
  EXPECT_EQ(named.isValid(), 1u);
  named.setGUID(kGuidB);
  EXPECT_TRUE(holds(named, kGuidB));
  EXPECT_EQ(named.isValid(), 1u);

  // The constructors leave a validity of 1, so a read supplies the 7 that makes any change by
  // setGUID visible.
  readInto(named, 7, kGuidA);
  named.setGUID(kGuidB);
  EXPECT_TRUE(holds(named, kGuidB));
  EXPECT_EQ(named.isValid(), 7u) << "setGUID leaves the validity word alone";
}

TEST_F(DeviceGuidDescriptionTest, EqualityComparesValidityAndAllSixteenBytes) {
  struct tCase {
    // The references bind to the namespace-scope constants, which outlive the table; a temporary
    // GUID should not be put here.
    const tGUID& leftGuid;
    u32 leftValidity;
    const tGUID& rightGuid;
    u32 rightValidity;
    u32 expected;
  };
  // Equality needs both parts to match. The pair 7 and 1 with the same GUID is unequal, so
  // validity is compared as a whole word and not as a truth value, while 0 and 0 are equal
  // although neither is valid.
  const tCase cases[] = {
      {kGuidA, 1, kGuidA, 1, 1}, {kGuidA, 1, kGuidB, 1, 0}, {kGuidA, 1, kGuidA, 0, 0},
      {kGuidA, 0, kGuidA, 0, 1}, {kGuidA, 7, kGuidA, 7, 1}, {kGuidA, 7, kGuidA, 1, 0},
      {kZero, 1, kGuidA, 1, 0},  {kZero, 0, kZero, 1, 0},
  };
  for (const tCase& c : cases) {
    tDeviceGUIDStatusDescription left(c.leftGuid);
    tDeviceGUIDStatusDescription right(c.rightGuid);
    // A freshly built description already has validity 1; any other value has to arrive through a
    // read.
    if (c.leftValidity != 1) readInto(left, c.leftValidity, c.leftGuid);
    if (c.rightValidity != 1) readInto(right, c.rightValidity, c.rightGuid);
    EXPECT_EQ(left == right, c.expected) << c.leftValidity << " vs " << c.rightValidity;
    EXPECT_EQ(right == left, c.expected) << c.leftValidity << " vs " << c.rightValidity;
  }

  // The broker parts take no part: one description records its class, the other does not.
  tDeviceGUIDStatusDescription recorded(kGuidA);
  i32 status = 0;
  // Asking for the class makes this description record it, so the comparison below sets a
  // description with a recorded class against a fresh one.
  recorded.getClass(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(recorded == tDeviceGUIDStatusDescription(kGuidA), 1u);
}

TEST_F(DeviceGuidDescriptionTest, WritesValidityThenGuidWords) {
  // Validity 7 shows that the word goes out as it is held and is not reduced to 1.
  for (u32 validity : {1u, 7u}) {
    tDeviceGUIDStatusDescription description(kGuidA);
    if (validity != 1) readInto(description, validity, kGuidA);
    tRecordingWriter writer;
    i32 status = 0;
    description.writeExternal(writer, status);
    EXPECT_EQ(status, 0);
    const std::vector<tStreamCall> expected = {
        tStreamCall::u32(validity),   tStreamCall::u32(0x00112233), tStreamCall::u32(0x44556677),
        tStreamCall::u32(0x8899AABB), tStreamCall::u32(0xCCDDEEFF),
    };
    EXPECT_EQ(writer.calls, expected);
  }
  expectWritesNothingUnderNegativeStatus(tDeviceGUIDStatusDescription(kGuidA), -5);
}

TEST_F(DeviceGuidDescriptionTest, RoundTripsThroughByteStreams) {
  for (u32 validity : {0u, 1u, 7u, 0xFFFFFFFFu}) {
    nKAPLO100::tByteStreamWriter writer;
    i32 status = 0;
    // The input is put together by hand, validity and then GUID, so the first read is checked
    // without relying on the description's own writeExternal.
    writer.writeU32(validity, status);
    kGuidB.writeExternal(writer, status);
    ASSERT_EQ(status, 0);

    // The source starts with the zero GUID, so finding kGuidB in it afterwards proves that the
    // read replaced the member.
    tDeviceGUIDStatusDescription source;
    nKAPLO100::tByteStreamReader sourceReader(writer.data(), writer.size());
    source.readExternal(sourceReader, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(source.isValid(), validity);
    EXPECT_TRUE(holds(source, kGuidB));

    nKAPLO100::tByteStreamWriter copyWriter;
    source.writeExternal(copyWriter, status);
    // The target starts with a GUID other than the source's, so the two can be equal only if the
    // read overwrites it.
    tDeviceGUIDStatusDescription target(kGuidA);
    nKAPLO100::tByteStreamReader reader(copyWriter.data(), copyWriter.size());
    target.readExternal(reader, status);
    // The same status runs through the write and the read, so this one check covers both.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(target == source, 1u) << "validity " << validity;
  }
}

TEST_F(DeviceGuidDescriptionTest, TravelsAsAnObject) {
  tDeviceGUIDStatusDescription source;
  readInto(source, 7, kGuidA);
  // The test owns the returned object. The cast gives a second pointer to that same object, so it
  // is deleted once, through the interface pointer.
  nKAPLO100::iExternalizable* read = readWholeObject(objectBytesOf(source));
  tDeviceGUIDStatusDescription* description =
      nVELDRA100::objectCast<tDeviceGUIDStatusDescription>(read);
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(*description == source, 1u);
  delete read;
}

TEST_F(DeviceGuidDescriptionTest, FailedReadsKeepWhatTheReaderReturned) {
  tDeviceGUIDStatusDescription untouched;
  readInto(untouched, 7, kGuidA);
  tScriptedReader unread({tStreamCall::u32(3)});
  // With an error already in the status, the read must take nothing from the reader (one word
  // remains) and leave both members as they were, 7 and kGuidA.
  i32 status = -5;
  untouched.readExternal(unread, status);
  EXPECT_EQ(status, -5);
  EXPECT_EQ(unread.remaining(), 1u);
  EXPECT_EQ(untouched.isValid(), 7u);
  EXPECT_TRUE(holds(untouched, kGuidA));

  // An empty stream: readU32 fails and returns zero, which is stored.
  tDeviceGUIDStatusDescription empty(kGuidA);
  nKAPLO100::tByteStreamReader nothing(nullptr, 0);
  status = 0;
  empty.readExternal(nothing, status);
  EXPECT_LT(status, 0);
  // The description was built with validity 1, so the zero shows that the failed read's result was
  // stored.
  EXPECT_EQ(empty.isValid(), 0u);

  // The validity word alone: it is kept, and the GUID's read meets the failure.
  nKAPLO100::tByteStreamWriter writer;
  status = 0;
  writer.writeU32(5, status);
  tDeviceGUIDStatusDescription truncated(kGuidA);
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  truncated.readExternal(reader, status);
  EXPECT_LT(status, 0);
  // Only the validity word is checked after a truncated read; what the GUID then holds is left
  // open.
  EXPECT_EQ(truncated.isValid(), 5u);
}

TEST_F(DeviceGuidDescriptionTest, CopyTakesGuidValidityAndClass) {
  tDeviceGUIDStatusDescription source;
  readInto(source, 7, kGuidA);
  i32 status = 0;
  // The source records its class before it is copied, so the copy has a class to take over.
  source.getClass(status);
  ASSERT_EQ(status, 0);

  tDeviceGUIDStatusDescription copy(source);
  EXPECT_EQ(copy == source, 1u);
  EXPECT_EQ(copy.isValid(), 7u);
  EXPECT_EQ(copy.getTObjectClass(status).getRegistration(),
            tDeviceGUIDStatusDescription::___myClassImplementation);
  EXPECT_EQ(status, 0);
}

TEST_F(DeviceGuidDescriptionTest, CloneIsAnEqualDescriptionOfTheClass) {
  tDeviceGUIDStatusDescription source;
  readInto(source, 7, kGuidB);
  i32 status = 0;
  // The caller owns the clone and deletes it below through the interface that clone returned.
  nKAPLO100::iCloneable* cloned = source.clone(status);
  ASSERT_EQ(status, 0);
  tDeviceGUIDStatusDescription* description =
      nVELDRA100::objectCast<tDeviceGUIDStatusDescription>(cloned);
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(*description == source, 1u);
  EXPECT_STREQ(description->getClass(status).getName(status),
               "nVELDRA100::tDeviceGUIDStatusDescription");
  EXPECT_EQ(status, 0);
  delete cloned;
  expectClonesNothingUnderNegativeStatus(source, -5);
}

TEST_F(DeviceGuidDescriptionTest, BrokerMakesDescriptionsByName) {
  i32 status = 0;
  nKAPLO100::tClass handle =
      nKAPLO100::tClass::forName("nVELDRA100::tDeviceGUIDStatusDescription", status);
  nKAPLO100::tObject* made = handle.newInstance(status);
  // One check serves both the lookup by name and the creation, since they share the status.
  ASSERT_EQ(status, 0);
  tDeviceGUIDStatusDescription* description =
      nVELDRA100::objectCast<tDeviceGUIDStatusDescription>(made);
  ASSERT_NE(description, nullptr);
  // An object made by the broker must match a default-built one: zero GUID and validity 1.
  EXPECT_EQ(*description == tDeviceGUIDStatusDescription(), 1u);
  // An instance made through the class handle goes back through the same handle, by the pointer
  // newInstance returned, and not by a plain delete.
  handle.deleteInstance(made, status);
  EXPECT_EQ(status, 0);
}

}  // namespace
