// The broker's byte streams: the encoding, round trips of every value kind and of nested
// objects, and hostile or failing input: truncation at every length, wrong tags, huge lengths,
// deep nesting, unknown classes and storage that runs out.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/status_codes.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/objectHeader.h"
#include "tests/support/streamBytes.h"

namespace {

using namespace nKAPLO100;
using zudirodTest::gives;
using zudirodTest::objectHeader;
using zudirodTest::sweep;
using zudirodTest::sweepRow;
using zudirodTest::tRun;
using tBytes = std::vector<u8>;
using zudirodTest::bytesOf;
using zudirodTest::objectBytesOf;

// Registration, written streams and hand-built headers share this constant, because the reader
// finds the class by the name in the stream.
constexpr const char* kSampleName = "zudirodTest::tSample";

// A wide string sink over a std::u16string; counts how often it was asked for room.
class tStringSink : public iWideStringSink {
 public:
  // Resizes the text to exactly `length` units and returns them for the reader to fill. For length
  // 0 the pointer is still not null, so an empty string is not mistaken for a sink without room.
  char16_t* prepareUnits(u32 length) override {
    ++requests;
    text.assign(length, u'\0');
    return text.data();
  }
  std::u16string text;
  int requests = 0;
};

// A sink that never has room.
class tFullSink : public iWideStringSink {
 public:
  // A null result is how a sink says it has no room.
  char16_t* prepareUnits(u32) override { return nullptr; }
};

// An object with one value of every kind and an optional child object, which it owns.
class tSample : public virtual iExternalizable {
 public:
  static u32 ___classID;

  ~tSample() override { dropChild(); }

  // Pairs with _memNewUsingCRT in makeObject; the global delete would hand the storage to a
  // different allocator.
  static void operator delete(void* storage) { _memDelete(storage); }

  // The order here is the format that readExternal relies on. The number before the child says
  // whether one follows. No call checks `status`, because the writer ignores calls made under an
  // error.
  void writeExternal(iObjectWriter& writer, i32& status) const override {
    writer.writeI32(signedValue, status);
    writer.writeU32(unsignedValue, status);
    writer.writeU64(wideValue, status);
    writer.writeF64(realValue, status);
    writer.writeWideString(text.data(), static_cast<u32>(text.size()), status);
    writer.writeU32(child != nullptr ? 1 : 0, status);
    if (child != nullptr) writer.writeObject(*child, status);
  }

  // Reads in the order writeExternal wrote. After a failure the remaining reads return zeros, so
  // the child flag reads as 0 and no child is asked for; the object is then partly filled and the
  // caller must go by `status`.
  void readExternal(iObjectReader& reader, i32& status) override {
    signedValue = reader.readI32(status);
    unsignedValue = reader.readU32(status);
    wideValue = reader.readU64(status);
    realValue = reader.readF64(status);
    tStringSink sink;
    reader.readWideString(sink, status);
    text = sink.text;
    // The old child goes first, because the pointer to it is about to be overwritten and this
    // object is its owner.
    dropChild();
    if (reader.readU32(status) == 1) child = reader.readObject(status);
  }

  // Compares the address of the identity, not its value. Requests for the interfaces fall through
  // to the base's cast.
  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override {
    if (classIdentity == &___classID) return this;
    return iExternalizable::___ZERAZACast(this, classIdentity);
  }
  void* ___ZERAZADynamicCast(const u32* classIdentity) override {
    return const_cast<void*>(
        static_cast<const tSample*>(this)->___ZERAZADynamicCast(classIdentity));
  }

  void dropChild() {
    if (child == nullptr) return;
    // Uses a status of its own because destroyObject deletes nothing under an error; passing on a
    // failed read's status would leak the child.
    i32 local = 0;
    child->getClass(local).deleteInstance(child, local);
    child = nullptr;
  }

  i32 signedValue = 0;
  u32 unsignedValue = 0;
  u64 wideValue;
  f64 realValue = 0.0;
  std::u16string text;
  // Owned: released by dropChild through the class that made it, so it must come from a registered
  // factory, not from the stack.
  iExternalizable* child = nullptr;
};

u32 tSample::___classID = classIdentityValue(&tSample::___classID);

// An object that is not externalizable.
class tPlain : public tObject {
 public:
  static void operator delete(void* storage) { _memDelete(storage); }
};

template <class T>
tObject* makeObject(i32& status) {
  // Under an error the factory makes nothing. When storage runs out, the allocator reports it
  // through `status` and the result is null, with no constructor run.
  if (status < 0) return nullptr;
  void* storage = _memNewUsingCRT(sizeof(T), 0, &status);
  return storage != nullptr ? new (storage) T() : nullptr;
}

// A factory that gives null without setting an error, so the reader has to notice the missing
// object itself.
tObject* makeNothing(i32&) { return nullptr; }

// Does nothing under an error, so callers that must release an object pass a fresh status.
void destroyObject(tObject* object, i32& status) {
  if (status >= 0) delete object;
}

// These globals are constructed before the tests run and make the classes known by name to
// tClass::forName. They differ in what the reader meets: a usable class, one that is not
// externalizable, and one whose factory gives no object.
tClassImplementation gSampleRegistration(kSampleName, &makeObject<tSample>, &destroyObject,
                                         &tSample::___classID);
tClassImplementation gPlainRegistration("zudirodTest::tPlain", &makeObject<tPlain>, &destroyObject,
                                        nullptr);
tClassImplementation gBarrenRegistration("zudirodTest::tBarren", &makeNothing, &destroyObject,
                                         nullptr);

// C++ does not allow static_cast from a virtual base down to the derived class, so the way goes
// through the identity cast, whose void pointer is exactly a tSample pointer. `object` must not be
// null.
tSample* asSample(iExternalizable* object) {
  return static_cast<tSample*>(object->___ZERAZADynamicCast(&tSample::___classID));
}

tSample* newSample() {
  i32 status = 0;
  // Made through the registered class rather than with new, so the object knows its class;
  // writeObject and deleteInstance both need that. The caller owns the result and releases it with
  // destroy.
  tObject* object = tClass::forName(kSampleName, status).newInstance(status);
  EXPECT_EQ(status, 0);
  return static_cast<tSample*>(object->___ZERAZADynamicCast(&tSample::___classID));
}

void destroy(iExternalizable* object) {
  // Accepts null so that the result of a failed readObject can be passed in directly.
  if (object == nullptr) return;
  i32 local = 0;
  object->getClass(local).deleteInstance(object, local);
  EXPECT_EQ(local, 0);
}

// A sample whose chain of children is `depth` objects long, itself included.
tSample* newChain(int depth) {
  tSample* head = newSample();
  // Each object stores the length of the chain from itself on: newChain(3) gives 3, 2, 1.
  head->signedValue = depth;
  if (depth > 1) head->child = newChain(depth - 1);
  return head;
}

int chainLength(const iExternalizable* object) {
  int length = 0;
  for (; object != nullptr; ++length) {
    // Each link must be a tSample; the cast's result is used without a check.
    object = static_cast<const tSample*>(object->___ZERAZADynamicCast(&tSample::___classID))->child;
  }
  return length;
}

// An f64's bit pattern: NaN and -0.0 must read back bit for bit.
std::uint64_t bitsOf(f64 value) {
  std::uint64_t bits = 0;
  // Copying the bytes avoids reading an f64 through an integer pointer, which the aliasing rules
  // forbid. Comparing bits matters because 0.0 == -0.0 is true.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

tBytes operator+(tBytes left, const tBytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

class ByteStreamTest : public zudirodTest::tLeakCheckedTest {};

TEST_F(ByteStreamTest, EncodesEachValueAsDocumented) {
  tByteStreamWriter writer;
  i32 status = 0;
  writer.writeI32(-2, status);
  writer.writeU32(0x11223344u, status);
  // The first argument of u64 is the low word, as the expected bytes show: 0x55667788 comes out
  // first, as 88 77 66 55.
  writer.writeU64(u64(0x55667788u, 0x99AABBCCu), status);
  writer.writeF64(1.0, status);
  const char16_t units[] = {u'A', 0x20AC};
  writer.writeWideString(units, 2, status);
  ASSERT_EQ(status, 0);

  // Each value is a tag byte followed by its bytes, lowest first: -2 is 0xFFFFFFFE and gives FE FF
  // FF FF. A string's length counts units, not bytes, so 2 is followed by four bytes.
  const tBytes expected = {
      kTagI32,        0xFE, 0xFF, 0xFF, 0xFF,                          // -2
      kTagU32,        0x44, 0x33, 0x22, 0x11,                          //
      kTagU64,        0x88, 0x77, 0x66, 0x55, 0xCC, 0xBB, 0xAA, 0x99,  // low word first
      kTagF64,        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // IEEE 1.0
      kTagWideString, 0x02, 0x00, 0x00, 0x00, 0x41, 0x00, 0xAC, 0x20,  // two units
  };
  EXPECT_EQ(bytesOf(writer), expected);
}

TEST_F(ByteStreamTest, EncodesAnObjectAsNameBodyAndEnd) {
  tSample* sample = newSample();
  tByteStreamWriter body;
  i32 status = 0;
  // Writes the body alone, without the frame. The expected bytes take the body from the object
  // itself, so this test pins the name header and the end tag around it.
  sample->writeExternal(body, status);

  const tBytes expected = objectHeader(kSampleName) + bytesOf(body) + tBytes{kTagObjectEnd};
  EXPECT_EQ(objectBytesOf(*sample), expected);
  destroy(sample);
}

TEST_F(ByteStreamTest, RoundTripsEveryValueKind) {
  const i32 signedValues[] = {0, -1, std::numeric_limits<i32>::min(),
                              std::numeric_limits<i32>::max()};
  const u32 unsignedValues[] = {0, 1, 0xFFFFFFFFu};
  // The two values with a single full word would expose swapped halves.
  const u64 wideValues[] = {u64(), u64(0xFFFFFFFFu, 0), u64(0, 0xFFFFFFFFu),
                            u64(0x01234567u, 0x89ABCDEFu)};
  const f64 realValues[] = {0.0,
                            -0.0,
                            1.5,
                            -1e300,
                            std::numeric_limits<f64>::infinity(),
                            std::numeric_limits<f64>::denorm_min()};
  // The strings are an empty one, a lone NUL, and units that do not form valid UTF-16 (0xD800 has
  // no partner). The stream must carry units by count, without stopping at NUL or checking the
  // text.
  const std::u16string texts[] = {u"", u"status", std::u16string(1, char16_t{0}),
                                  std::u16string{0xD800, 0xFFFF, 0x00E9}};

  tByteStreamWriter writer;
  i32 status = 0;
  for (i32 v : signedValues) writer.writeI32(v, status);
  for (u32 v : unsignedValues) writer.writeU32(v, status);
  for (u64 v : wideValues) writer.writeU64(v, status);
  for (f64 v : realValues) writer.writeF64(v, status);
  for (const auto& t : texts) writer.writeWideString(t.data(), static_cast<u32>(t.size()), status);
  // NaN is written apart from the table and checked with isnan, because it compares unequal even
  // to itself.
  writer.writeF64(std::nan(""), status);
  ASSERT_EQ(status, 0);

  tByteStreamReader reader(writer.data(), writer.size());
  for (i32 v : signedValues) EXPECT_EQ(reader.readI32(status), v);
  for (u32 v : unsignedValues) EXPECT_EQ(reader.readU32(status), v);
  for (u64 v : wideValues) EXPECT_EQ(reader.readU64(status), v);
  for (f64 v : realValues) {
    EXPECT_EQ(bitsOf(reader.readF64(status)), bitsOf(v)) << v;
  }
  for (const auto& t : texts) {
    tStringSink sink;
    reader.readWideString(sink, status);
    EXPECT_EQ(sink.text, t);
  }
  EXPECT_TRUE(std::isnan(reader.readF64(status)));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST_F(ByteStreamTest, RoundTripsNestedObjects) {
  // The outer object holds signedValue 2 and its child 1; the other fields are set to non-default
  // values so that a skipped field shows up.
  tSample* original = newChain(2);
  original->unsignedValue = 7;
  original->wideValue = u64(1, 2);
  original->realValue = -2.25;
  original->text = u"outer";
  asSample(original->child)->text = u"inner";
  const tBytes bytes = objectBytesOf(*original);

  tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  iExternalizable* read = reader.readObject(status);
  ASSERT_EQ(status, 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(reader.remaining(), 0u);

  tSample* copy = asSample(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->signedValue, 2);
  EXPECT_EQ(copy->unsignedValue, 7u);
  EXPECT_EQ(copy->wideValue, u64(1, 2));
  EXPECT_EQ(copy->realValue, -2.25);
  EXPECT_EQ(copy->text, u"outer");
  // Ends the test here if the child is missing, since the next check goes through the child
  // pointer.
  ASSERT_EQ(chainLength(copy), 2);
  EXPECT_EQ(asSample(copy->child)->text, u"inner");
  // The object the reader made records the class it was made by.
  EXPECT_STREQ(copy->getClass(status).getName(status), kSampleName);

  destroy(read);
  destroy(original);
}

TEST_F(ByteStreamTest, SinkWithoutRoomDropsTheUnits) {
  tByteStreamWriter writer;
  i32 status = 0;
  // The reader must step over all 7 units even though the sink refuses them; otherwise the 42
  // behind them would not be found. A full sink is not a stream error, so the status stays 0.
  writer.writeWideString(u"dropped", 7, status);
  writer.writeU32(42, status);

  tByteStreamReader reader(writer.data(), writer.size());
  tFullSink full;
  reader.readWideString(full, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.readU32(status), 42u);
  EXPECT_EQ(status, 0);
}

// Writes one value of every kind and a nested object; reads them back in the same order.
tBytes mixedStream() {
  // Three nested objects with values before and after them, so that cutting the stream can hit a
  // plain value, an object's header or body, and the gap between objects.
  tSample* object = newChain(3);
  object->text = u"nested";
  tByteStreamWriter writer;
  i32 status = 0;
  writer.writeI32(-9, status);
  writer.writeU32(9, status);
  writer.writeU64(u64(9, 9), status);
  writer.writeF64(9.5, status);
  writer.writeWideString(u"nine", 4, status);
  writer.writeObject(*object, status);
  writer.writeU32(99, status);
  EXPECT_EQ(status, 0);
  destroy(object);
  return bytesOf(writer);
}

void readMixed(tByteStreamReader& reader, i32& status) {
  reader.readI32(status);
  reader.readU32(status);
  reader.readU64(status);
  reader.readF64(status);
  tStringSink sink;
  reader.readWideString(sink, status);
  // Destroys whatever was read; after a failure that is null. The calls must keep the order used
  // in mixedStream.
  destroy(reader.readObject(status));
  reader.readU32(status);
}

TEST_F(ByteStreamTest, EveryTruncationFailsWithoutLeaking) {
  const tBytes bytes = mixedStream();
  // Taken once the stream's source objects are gone, so a higher count after a cut read means that
  // an object made for it was not destroyed.
  const i32 live = qelTestLiveAllocations();
  for (u32 length = 0; length < bytes.size(); ++length) {
    tByteStreamReader reader(bytes.data(), length);
    i32 status = 0;
    readMixed(reader, status);
    EXPECT_LT(status, 0) << "prefix of " << length << " bytes";
    EXPECT_EQ(qelTestLiveAllocations(), live) << "prefix of " << length << " bytes";
  }
  // The uncut stream must succeed; this shows that the failures above come from the cuts and not
  // from readMixed and mixedStream disagreeing.
  tByteStreamReader whole(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  readMixed(whole, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(whole.remaining(), 0u);
}

TEST_F(ByteStreamTest, WrongTagConsumesNothing) {
  tByteStreamWriter writer;
  i32 status = 0;
  writer.writeU32(5, status);

  tByteStreamReader reader(writer.data(), writer.size());
  EXPECT_EQ(reader.readI32(status), 0);
  EXPECT_EQ(status, kStatusStreamWrongTag);
  // The tag is checked before the position moves, so a caller may try another type at the same
  // place.
  EXPECT_EQ(reader.position(), 0u);

  // Cleared before each new attempt, since a read under an error does nothing and would merely
  // leave the old code standing.
  status = 0;
  tStringSink sink;
  reader.readWideString(sink, status);
  EXPECT_EQ(status, kStatusStreamWrongTag);
  status = 0;
  EXPECT_EQ(reader.readObject(status), nullptr);
  EXPECT_EQ(status, kStatusStreamWrongTag);

  status = 0;
  EXPECT_EQ(reader.readU32(status), 5u);
  EXPECT_EQ(status, 0);
}

TEST_F(ByteStreamTest, HugeStringLengthIsRefusedBeforeAnyStorage) {
  // The length claims 4294967295 units, almost 8 GiB, while two bytes follow. The reader must
  // compare it with the bytes that remain before asking the sink for room.
  const tBytes bytes = {kTagWideString, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0};
  tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  tStringSink sink;
  i32 status = 0;
  const u32 requests = qelTestAllocationRequests();
  reader.readWideString(sink, status);
  EXPECT_EQ(status, kStatusStreamBadLength);
  EXPECT_EQ(sink.requests, 0);
  EXPECT_EQ(qelTestAllocationRequests(), requests);
}

// Bytes handed to readObject and the status it must end with.
struct tHostileObject {
  const char* what;
  tBytes bytes;
  i32 expected;
};

TEST_F(ByteStreamTest, HostileObjectsGiveNoObject) {
  tSample* sample = newSample();
  const tBytes named = objectBytesOf(*sample);
  destroy(sample);
  tBytes unclosed = named;
  // The last byte of a written object is its end tag. With another tag there, the body reads to
  // its end and the failure comes at the close, when a finished object already exists and must be
  // destroyed.
  unclosed.back() = kTagU32;
  // A nameless object, read while a class is registered under the empty name.
  tClassImplementation unnamed("", &makeObject<tSample>, &destroyObject, &tSample::___classID);
  // Puts an empty-name header before the body and end tag of a valid sample. Since a class is
  // registered under "", the refusal must come from the check on the name and not from a failed
  // lookup.
  const tBytes nameless =
      objectHeader("") +
      tBytes(named.begin() + static_cast<std::ptrdiff_t>(objectHeader(kSampleName).size()),
             named.end());
  // The rows follow the reading order: name length, name, class lookup, factory, body, end tag.
  // The name with a NUL inside starts with the registered sample name, so a comparison that stops
  // at the NUL would wrongly find the class. A missing body fails at the sample's first readI32,
  // which meets the end tag instead.
  const tHostileObject cases[] = {
      {"empty stream", {}, kStatusStreamTruncated},
      {"tag only", {kTagObjectBegin}, kStatusStreamTruncated},
      {"short name length", {kTagObjectBegin, 1, 0, 0}, kStatusStreamTruncated},
      {"huge name length", {kTagObjectBegin, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, kStatusStreamBadLength},
      {"empty name", nameless, kStatusNoClassName},
      {"name longer than the limit", objectHeader(std::string(kMaxClassNameLength + 1, 'n')),
       kStatusStreamBadLength},
      {"unknown class", objectHeader("nobody::tNothing") + tBytes{kTagObjectEnd},
       kStatusUnknownClass},
      {"NUL inside the name", objectHeader(std::string(kSampleName) + '\0' + "x"),
       kStatusUnknownClass},
      {"not externalizable", objectHeader("zudirodTest::tPlain") + tBytes{kTagObjectEnd},
       kStatusNotExternalizable},
      {"factory makes nothing", objectHeader("zudirodTest::tBarren") + tBytes{kTagObjectEnd},
       kStatusNoObject},
      {"body missing", objectHeader(kSampleName) + tBytes{kTagObjectEnd}, kStatusStreamWrongTag},
      {"body not closed", unclosed, kStatusObjectNotClosed},
  };
  for (const auto& c : cases) {
    const i32 live = qelTestLiveAllocations();
    const u32 requests = qelTestAllocationRequests();
    tByteStreamReader reader(c.bytes.data(), static_cast<u32>(c.bytes.size()));
    i32 status = 0;
    EXPECT_EQ(reader.readObject(status), nullptr) << c.what;
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(qelTestLiveAllocations(), live) << c.what;
    // A bad length must be refused before any storage is requested. Other rows may allocate and
    // fail later, so for them the live count is what matters.
    if (c.expected == kStatusStreamBadLength) {
      EXPECT_EQ(qelTestAllocationRequests(), requests) << c.what;
    }
  }
}

TEST_F(ByteStreamTest, NestingBeyondTheLimitIsRefused) {
  // Tries the deepest chain allowed and one object more. The count includes the outermost object,
  // as in newChain.
  for (int depth : {static_cast<int>(kMaxObjectNesting), static_cast<int>(kMaxObjectNesting) + 1}) {
    tSample* chain = newChain(depth);
    const tBytes bytes = objectBytesOf(*chain);
    destroy(chain);

    tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    i32 status = 0;
    const i32 live = qelTestLiveAllocations();
    iExternalizable* read = reader.readObject(status);
    if (depth <= static_cast<int>(kMaxObjectNesting)) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(chainLength(read), depth);
      destroy(read);
    } else {
      EXPECT_EQ(status, kStatusNestingTooDeep);
      EXPECT_EQ(read, nullptr);
      // The objects already made on the way down to the limit must be destroyed when the innermost
      // one is refused.
      EXPECT_EQ(qelTestLiveAllocations(), live);
    }
  }
}

// A chain of three objects read with each allocation failing in turn (one per object): the
// read fails with the allocator's code and destroys what it made.
TEST_F(ByteStreamTest, ReadObjectFailingAtEachAllocationLeavesNothing) {
  // State of one run; its destructor releases the chain that a successful run leaves behind.
  struct tRead {
    tBytes bytes;
    iExternalizable* read = nullptr;
    ~tRead() { destroy(read); }
  };
  tSample* chain = newChain(3);
  const tBytes bytes = objectBytesOf(*chain);
  destroy(chain);
  // The 3 is the expected number of allocations, one for each object in the chain. The lambdas
  // prepare the bytes, do the read, and check the result.
  sweep(sweepRow<tRead>(
      "readObject of a chain of three", 3, gives(kQelStatusOutOfMemory),
      [&](tRead& s) { s.bytes = bytes; },
      [](tRead& s) {
        tByteStreamReader reader(s.bytes.data(), static_cast<u32>(s.bytes.size()));
        i32 status = 0;
        s.read = reader.readObject(status);
        return status;
      },
      [](tRead& s, const tRun& run) {
        // If the failing allocation was reached, no partial chain may come back; otherwise the
        // read was undisturbed and all three objects are there.
        if (run.reached) {
          EXPECT_EQ(s.read, nullptr);
        } else {
          EXPECT_EQ(chainLength(s.read), 3);
        }
      }));
}

TEST_F(ByteStreamTest, NegativeStatusChangesNothing) {
  const tBytes bytes = mixedStream();
  tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  const u32 requests = qelTestAllocationRequests();
  // With an error on entry the reads return zero values, leave the sink alone and do not move the
  // position, and the error itself is not overwritten.
  i32 status = -5;
  EXPECT_EQ(reader.readI32(status), 0);
  EXPECT_EQ(reader.readU32(status), 0u);
  EXPECT_EQ(reader.readU64(status), u64());
  EXPECT_EQ(reader.readF64(status), 0.0);
  tStringSink sink;
  reader.readWideString(sink, status);
  EXPECT_EQ(reader.readObject(status), nullptr);
  EXPECT_EQ(status, -5);
  EXPECT_EQ(sink.requests, 0);
  EXPECT_EQ(reader.position(), 0u);

  tByteStreamWriter writer;
  // newSample works with its own status, so the -5 held here does not stop it from making the
  // object.
  tSample* sample = newSample();
  writer.writeI32(1, status);
  writer.writeU32(1, status);
  writer.writeU64(u64(1, 1), status);
  writer.writeF64(1.0, status);
  writer.writeWideString(u"x", 1, status);
  writer.writeObject(*sample, status);
  EXPECT_EQ(status, -5);
  EXPECT_EQ(writer.size(), 0u);
  destroy(sample);
  // Making the sample is the only allocation.
  EXPECT_EQ(qelTestAllocationRequests(), requests + 1);
}

TEST_F(ByteStreamTest, WarningOnEntryStaysAndReadsGoOn) {
  tByteStreamWriter writer;
  // A positive status is a warning: calls go on under it, and their success does not reset it to
  // 0.
  i32 status = 3;
  writer.writeU32(8, status);
  tByteStreamReader reader(writer.data(), writer.size());
  EXPECT_EQ(reader.readU32(status), 8u);
  EXPECT_EQ(status, 3);
  // Nothing is left to read, and the resulting error replaces the warning 3.
  reader.readU32(status);
  EXPECT_EQ(status, kStatusStreamTruncated);
}

// A writer whose storage runs out keeps a whole prefix of the values it was given, reports
// kStatusNoStorage, and with storage back writes nothing more under that status.
TEST_F(ByteStreamTest, WriterKeepsAWholePrefixWhenStorageRunsOut) {
  // Static, so the lambdas without captures can use it even where EXPECT_EQ binds it by reference.
  static constexpr u32 kValues = 200;
  struct tWrite {
    tByteStreamWriter writer;
    i32 status = 0;
  };
  // 200 values of 5 bytes make 1000 bytes, for which the writer is expected to ask for storage 5
  // times as it grows; the sweep fails those requests in turn.
  sweep(sweepRow<tWrite>(
      "writeU32, 200 times", 5, gives(kStatusNoStorage), [](tWrite&) {},
      [](tWrite& s) {
        for (u32 i = 0; i < kValues; ++i) s.writer.writeU32(i, s.status);
        return s.status;
      },
      [](tWrite& s, const tRun& run) {
        tByteStreamReader reader(s.writer.data(), s.writer.size());
        i32 readStatus = 0;
        u32 count = 0;
        // Value i was written at place i, so matching each value with the count shows that none
        // was skipped, repeated or cut in half.
        for (; reader.remaining() > 0; ++count) EXPECT_EQ(reader.readU32(readStatus), count);
        EXPECT_EQ(readStatus, 0);
        if (!run.reached) {
          EXPECT_EQ(count, kValues);
          return;
        }
        EXPECT_LT(count, kValues);
        // The status still holds the storage error, so this write must add nothing: the size stays
        // at `count` values of 5 bytes.
        s.writer.writeU32(kValues, s.status);
        EXPECT_EQ(s.writer.size(), count * 5);
      }));
}

TEST_F(ByteStreamTest, ObjectWithoutUsableNameIsNotWritten) {
  const std::string longName(kMaxClassNameLength + 1, 'n');
  tClassImplementation unnamed("", &makeObject<tSample>, &destroyObject, &tSample::___classID);
  tClassImplementation tooLong(longName.c_str(), &makeObject<tSample>, &destroyObject,
                               &tSample::___classID);
  struct tCase {
    const char* what;
    tObject* object;
    i32 expected;
  };
  // Shared by both newInstance calls in the table and checked once after it, before the objects
  // are used.
  i32 made = 0;
  // Made on the stack and given no class, so the writer has no name to put in the header.
  tSample unregistered;
  const tCase cases[] = {
      {"no registration", &unregistered, kStatusNoRegistration},
      {"empty name", tClass(&unnamed, nullptr).newInstance(made), kStatusNoClassName},
      {"name over the limit", tClass(&tooLong, nullptr).newInstance(made), kStatusStreamBadLength},
  };
  ASSERT_EQ(made, 0);
  for (const auto& c : cases) {
    tByteStreamWriter writer;
    i32 status = 0;
    // The table holds tObject pointers; iExternalizable is reached through the identity cast,
    // whose result is never null here because each object is a tSample.
    writer.writeObject(*static_cast<iExternalizable*>(
                           c.object->___ZERAZADynamicCast(&iExternalizable::___classID)),
                       status);
    EXPECT_EQ(status, c.expected) << c.what;
    // The name is checked before anything is written, so a refused object leaves not even its
    // begin tag in the stream.
    EXPECT_EQ(writer.size(), 0u) << c.what;
    // The stack object must not be deleted. The others are released through their class while the
    // local registrations still exist.
    if (c.object != &unregistered) {
      i32 local = 0;
      c.object->getClass(local).deleteInstance(c.object, local);
    }
  }
}

}  // namespace
