// Variant attribute values: data types, initialize, assignment, equality, clone, the stream
// form, the casts by class identity and the abstract class iVariantData.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "qel/testing.h"
#include "tests/support/componentStrings.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/negativeStatus.h"
#include "tests/support/recordingStreams.h"
#include "tests/support/streamBytes.h"
#include "zudirod/iVariantData.h"
#include "zudirod/objectCast.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tVariantAttributeData.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::iVariantData;
using nVELDRA100::tVariantAttributeData;
using nVELDRA100::tWideString;

// Per value type: two different values, the value as the recording writer records it, and
// the value in a form gtest can compare and print.
template <class T>
struct tSample;

// A number that the recording writer records through `record` and gtest compares as it is.
template <class T, tStreamCall (*record)(T)>
struct tNumberSample {
  // The recording function is a template argument, so a number type only has to supply its two
  // values.
  static tStreamCall call(T v) { return record(v); }
  static T plain(T v) { return v; }
};

template <>
struct tSample<i32> : tNumberSample<i32, tStreamCall::i32> {
  static i32 first() { return -123456; }
  static i32 second() { return 7; }
};

template <>
struct tSample<u32> : tNumberSample<u32, tStreamCall::u32> {
  static u32 first() { return 0xFEDCBA98u; }
  static u32 second() { return 1; }
};

// This type doesn't use the number base because both the stream record and gtest work on value(),
// a std::uint64_t, rather than on the u64 object itself.
template <>
struct tSample<u64> {
  // Both samples have the low word 2 and differ only in the high word, so code that drops the high
  // word fails the tests that expect this value back.
  static u64 first() { return u64(2, 1); }
  static u64 second() { return u64(2, 0); }
  static tStreamCall call(u64 v) { return tStreamCall::u64(v.value()); }
  static std::uint64_t plain(u64 v) { return v.value(); }
};

template <>
struct tSample<f64> : tNumberSample<f64, tStreamCall::f64> {
  static f64 first() { return -2.5; }
  static f64 second() { return 1e300; }
};

// The two texts differ only in the case of the first letter, and both hold a character outside
// ASCII.
template <>
struct tSample<tWideString> {
  static tWideString first() { return wide(u"Gain \u00e9"); }
  static tWideString second() { return wide(u"gain \u00e9"); }
  static tStreamCall call(const tWideString& v) { return tStreamCall::wide(plain(v)); }
  // The qualified name is needed: inside this struct a bare plain() would find this very function
  // and call itself without end.
  static std::u16string plain(const tWideString& v) { return zudirodTest::plain(v); }
};

class VariantTest : public tLeakCheckedTest {};

// Runs each TYPED_TEST below once per value type. The aliases are reached through TestFixture in
// the test bodies, because members of a base class that depends on a template parameter are not
// found by plain name.
template <class T>
class VariantTypedTest : public VariantTest {
 protected:
  typedef tVariantAttributeData<T> tValue;
  typedef tSample<T> tS;

  static std::string name() { return tValue::___registeredName; }
};

typedef ::testing::Types<i32, u32, u64, f64, tWideString> tValueTypes;
TYPED_TEST_SUITE(VariantTypedTest, tValueTypes);

// These values are fixed on purpose. The data type is the first thing written to a stream, and the
// registered name is what tClass::forName looks a class up by, so changing either breaks data or
// callers that hold the old one.
TEST(VariantTable, DataTypesAndRegisteredNames) {
  EXPECT_EQ(tVariantAttributeData<i32>::kDataType, 0);
  EXPECT_EQ(tVariantAttributeData<u32>::kDataType, 1);
  EXPECT_EQ(tVariantAttributeData<u64>::kDataType, 2);
  EXPECT_EQ(tVariantAttributeData<f64>::kDataType, 3);
  EXPECT_EQ(tVariantAttributeData<tWideString>::kDataType, 4);
  const std::vector<std::string> names = {
      tVariantAttributeData<i32>::___registeredName,
      tVariantAttributeData<u32>::___registeredName,
      tVariantAttributeData<u64>::___registeredName,
      tVariantAttributeData<f64>::___registeredName,
      tVariantAttributeData<tWideString>::___registeredName,
      iVariantData::___registeredName,
  };
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "nVELDRA100::tVariantAttributeData<i32>", "nVELDRA100::tVariantAttributeData<u32>",
                "nVELDRA100::tVariantAttributeData<u64>", "nVELDRA100::tVariantAttributeData<f64>",
                "nVELDRA100::tVariantAttributeData<_STL::wstring>", "nVELDRA100::iVariantData"}));
}

TYPED_TEST(VariantTypedTest, InitializeSetsValueAndDataTypeWhateverCameBefore) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue value;
  // A new object has the data type -1, which differs from the kDataType of all five instantiations
  // (0 to 4), so an uninitialized value can be told apart.
  EXPECT_EQ(value.getDataType(), -1);

  // A foreign data type from a stream gives way to initialize.
  tScriptedReader reader({tStreamCall::i32(77), tS::call(tS::second())});
  i32 status = 0;
  // Reading stores the data type as it comes, without comparing it with kDataType, which is how
  // the object gets 77 here.
  value.readExternal(reader, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(value.getDataType(), 77);

  value.initialize(tS::first());
  EXPECT_EQ(value.getDataType(), TestFixture::tValue::kDataType);
  EXPECT_EQ(tS::plain(value.getValue()), tS::plain(tS::first()));
  EXPECT_FALSE(value.storageFailed());
}

TYPED_TEST(VariantTypedTest, WritesDataTypeThenValue) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue value;
  value.initialize(tS::first());
  tRecordingWriter writer;
  i32 status = 0;
  value.writeExternal(writer, status);
  EXPECT_EQ(status, 0);
  // The order matters as much as the content: readExternal takes the data type first and then the
  // value, so the writer must record exactly these two calls in this order.
  EXPECT_EQ(writer.calls,
            (std::vector<tStreamCall>{tStreamCall::i32(TestFixture::tValue::kDataType),
                                      tS::call(tS::first())}));
  expectWritesNothingUnderNegativeStatus(value, -3);
}

TYPED_TEST(VariantTypedTest, ForeignDataTypeIsReadAndWrittenAgainAsIs) {
  typedef typename TestFixture::tS tS;
  // No instantiation has the data type -9. It must neither be rejected nor be replaced by the
  // type's own number.
  const std::vector<tStreamCall> script = {tStreamCall::i32(-9), tS::call(tS::first())};
  typename TestFixture::tValue value;
  tScriptedReader reader(script);
  i32 status = 0;
  value.readExternal(reader, status);
  ASSERT_EQ(status, 0);
  // Nothing left over shows that the read took both the data type and the value.
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(value.getDataType(), -9);

  tRecordingWriter writer;
  value.writeExternal(writer, status);
  EXPECT_EQ(writer.calls, script);

  // Same value, other data type: unequal.
  typename TestFixture::tValue initialized;
  initialized.initialize(tS::first());
  // Equality covers the data type as well as the value, and it is tested from both sides because
  // either operand may be the one with the foreign type.
  EXPECT_EQ(value == initialized, 0u);
  EXPECT_EQ(initialized == value, 0u);
}

TYPED_TEST(VariantTypedTest, ReadWithNegativeStatusReadsNothing) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue value;
  // The object gets the first sample and the script offers the second, so a read that ignored the
  // negative status would show in the value.
  value.initialize(tS::first());
  tScriptedReader reader({tStreamCall::i32(0), tS::call(tS::second())});
  i32 status = -4;
  value.readExternal(reader, status);
  EXPECT_EQ(status, -4);
  // Both scripted calls are still there, so the stream position has not moved either.
  EXPECT_EQ(reader.remaining(), 2u);
  EXPECT_EQ(tS::plain(value.getValue()), tS::plain(tS::first()));
}

TYPED_TEST(VariantTypedTest, AssignmentCopiesValueDataTypeAndBrokerPart) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue source;
  tScriptedReader reader({tStreamCall::i32(55), tS::call(tS::first())});
  i32 status = 0;
  source.readExternal(reader, status);
  // The class handle recorded in the object is set explicitly, so that the assignment has
  // something to carry over besides the value and the data type.
  nKAPLO100::tClass recorded = TestFixture::tValue::staticGetClass(status);
  source.setTObjectClass(recorded, status);

  typename TestFixture::tValue target;
  // The target starts with another value and its own data type, so what matches afterwards must
  // have come from the assignment.
  target.initialize(tS::second());
  target = source;
  EXPECT_EQ(target.getDataType(), 55);
  EXPECT_EQ(tS::plain(target.getValue()), tS::plain(tS::first()));
  EXPECT_EQ(target.getTObjectClass(status).getRegistration(), recorded.getRegistration());
  EXPECT_EQ(target == source, 1u);

  const auto& itself = target;  // assignment to itself is under test
  // An assignment that released its old string before copying would lose the text here, as source
  // and target share it.
  target = itself;
  EXPECT_EQ(target.getDataType(), 55);
  EXPECT_EQ(tS::plain(target.getValue()), tS::plain(tS::first()));
}

TYPED_TEST(VariantTypedTest, CloneIsANewEqualObjectOfTheSameClass) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue source;
  source.initialize(tS::first());
  i32 status = 0;
  nKAPLO100::iCloneable* clone = source.clone(status);
  ASSERT_EQ(status, 0);
  // The cast goes by class identity and gives null if the clone is of another class, so it checks
  // the class before the values are compared.
  typename TestFixture::tValue* copy = nVELDRA100::objectCast<typename TestFixture::tValue>(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &source);
  EXPECT_EQ(*copy == source, 1u);
  EXPECT_EQ(copy->getClass(status).getName(status), TestFixture::name());
  // The clone belongs to the caller, who gives it back through its class rather than with delete.
  copy->getClass(status).deleteInstance(clone, status);
  EXPECT_EQ(status, 0);
  expectClonesNothingUnderNegativeStatus(source, -6);
}

TYPED_TEST(VariantTypedTest, RoundTripThroughTheBrokerByteStream) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue source;
  source.initialize(tS::first());
  // The reader creates the object itself, so the class name is checked below along with the value.
  nKAPLO100::iExternalizable* read = readWholeObject(objectBytesOf(source));
  typename TestFixture::tValue* copy = nVELDRA100::objectCast<typename TestFixture::tValue>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(*copy == source, 1u);
  i32 status = 0;
  EXPECT_EQ(copy->getClass(status).getName(status), TestFixture::name());
  copy->getClass(status).deleteInstance(read, status);
  EXPECT_EQ(status, 0);
}

TYPED_TEST(VariantTypedTest, EveryTruncationFailsAndLeavesNothing) {
  typedef typename TestFixture::tS tS;
  typename TestFixture::tValue source;
  source.initialize(tS::first());
  const std::vector<u8> bytes = objectBytesOf(source);
  // Runs through every proper prefix of the stored object, from no bytes up to all but the last.
  // The reader is given the full array with a smaller size, and each cut must end in a null object
  // and a negative status.
  for (u32 size = 0; size < bytes.size(); ++size) {
    nKAPLO100::tByteStreamReader reader(bytes.data(), size);
    i32 status = 0;
    EXPECT_EQ(reader.readObject(status), nullptr) << "size " << size;
    EXPECT_LT(status, 0) << "size " << size;
  }
}

TYPED_TEST(VariantTypedTest, CastsAnswerOwnIdentityAndTheVariantInterface) {
  typename TestFixture::tValue value;
  nKAPLO100::tObject* root = &value;
  // Each answer is compared with the address of the matching part of the object. The interface
  // parts may lie at other addresses than the object, so the static_casts supply the expected
  // pointers.
  EXPECT_EQ(root->___ZERAZADynamicCast(&TestFixture::tValue::___classID), &value);
  EXPECT_EQ(root->___ZERAZADynamicCast(&iVariantData::___classID),
            static_cast<iVariantData*>(&value));
  EXPECT_EQ(root->___ZERAZADynamicCast(&nKAPLO100::iCloneable::___classID),
            static_cast<nKAPLO100::iCloneable*>(&value));
  // No other instantiation answers for it.
  const void* others[] = {
      root->___ZERAZADynamicCast(&tVariantAttributeData<i32>::___classID),
      root->___ZERAZADynamicCast(&tVariantAttributeData<u32>::___classID),
      root->___ZERAZADynamicCast(&tVariantAttributeData<u64>::___classID),
      root->___ZERAZADynamicCast(&tVariantAttributeData<f64>::___classID),
      root->___ZERAZADynamicCast(&tVariantAttributeData<tWideString>::___classID),
  };
  // The type under test is itself one of the five, so exactly one cast must answer. Counting lets
  // the same body serve every instantiation without naming which one it is.
  u32 answered = 0;
  for (const void* part : others) answered += part != nullptr ? 1 : 0;
  EXPECT_EQ(answered, 1u);
}

TYPED_TEST(VariantTypedTest, FactoryMakesADefaultObjectUnlessStatusIsNegative) {
  i32 status = 0;
  // The class is found by its registered name alone, so this also shows that the name leads to a
  // working factory.
  nKAPLO100::tClass handle = nKAPLO100::tClass::forName(TestFixture::name().c_str(), status);
  nKAPLO100::tObject* made = handle.newInstance(status);
  ASSERT_EQ(status, 0);
  typename TestFixture::tValue* value = nVELDRA100::objectCast<typename TestFixture::tValue>(made);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getDataType(), -1);
  handle.deleteInstance(made, status);
  EXPECT_EQ(status, 0);

  status = -2;
  // Comparing the number of allocation requests shows that a negative status stops the factory
  // before it asks for storage, not merely that it returns null.
  const u32 requests = qelTestAllocationRequests();
  EXPECT_EQ(handle.newInstance(status), nullptr);
  EXPECT_EQ(qelTestAllocationRequests(), requests);
  EXPECT_EQ(status, -2);
}

// Equality of values of one instantiation, case by case.
TEST_F(VariantTest, EqualityByTheRulesOfEachType) {
  const f64 nan = std::numeric_limits<f64>::quiet_NaN();
  // Whether two variant values, initialized with a and with b, compare equal.
  auto equal = [](auto a, auto b) {
    // Both objects take their type from the first argument. The wrappers below fix the argument
    // types, so that both sides are the same instantiation.
    tVariantAttributeData<decltype(a)> x, y;
    x.initialize(a);
    y.initialize(b);
    return x == y;
  };
  auto f64s = [&](f64 a, f64 b) { return equal(a, b); };
  auto strings = [&](const std::u16string& a, const std::u16string& b) {
    return equal(wide(a), wide(b));
  };
  auto u64s = [&](u64 a, u64 b) { return equal(a, b); };
  // For f64 the rules are those of the built-in ==, which a comparison of bytes would break twice:
  // NaN would equal itself, and 0.0 would differ from -0.0. nextafter gives the closest larger
  // number, so there is no tolerance either.
  EXPECT_EQ(f64s(nan, nan), 0u);
  EXPECT_EQ(f64s(0.0, -0.0), 1u);
  EXPECT_EQ(f64s(1.5, 1.5), 1u);
  EXPECT_EQ(f64s(1.5, std::nextafter(1.5, 2.0)), 0u);
  EXPECT_EQ(strings(u"Range", u"range"), 0u);
  EXPECT_EQ(strings(u"Range", u"Range"), 1u);
  EXPECT_EQ(strings(u"Ran", u"Range"), 0u);
  EXPECT_EQ(strings(u"Range", u"Ran"), 0u);
  EXPECT_EQ(strings(u"", u""), 1u);
  // The texts differ only behind a NUL, so the comparison must go by length and not stop at the
  // zero unit. The explicit 3 is needed to get the NUL into the strings at all.
  EXPECT_EQ(strings(std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3)), 0u);
  // One pair differs only in the high word and the next only in the low word, so each word is
  // shown to count.
  EXPECT_EQ(u64s(u64(5, 1), u64(5, 2)), 0u);
  EXPECT_EQ(u64s(u64(5, 1), u64(6, 1)), 0u);
  EXPECT_EQ(u64s(u64(5, 1), u64(5, 1)), 1u);

  // A NaN value is not equal to its own copy.
  tVariantAttributeData<f64> value;
  value.initialize(nan);
  tVariantAttributeData<f64> copy;
  copy = value;
  EXPECT_EQ(copy == value, 0u);
  // Comparing an object with itself must still compare the values; a shortcut on equal addresses
  // would answer 1 here.
  EXPECT_EQ(value == value, 0u);
}

// Catches the u64 as the writer receives it, word by word.
class tU64Writer : public tRecordingWriter {
 public:
  // Keeps the two words and then passes the value on to the base class, so the call is still
  // recorded as usual.
  void writeU64(u64 value, i32& status) override {
    low = value.low();
    high = value.high();
    tRecordingWriter::writeU64(value, status);
  }
  u32 low = 0;
  u32 high = 0;
};

TEST_F(VariantTest, U64ReachesTheWriterLowWordThenHighWord) {
  tVariantAttributeData<u64> value;
  value.initialize(u64(2, 1));
  tU64Writer writer;
  i32 status = 0;
  value.writeExternal(writer, status);
  EXPECT_EQ(writer.low, 2u);
  EXPECT_EQ(writer.high, 1u);

  nKAPLO100::tByteStreamWriter bytes;
  value.writeExternal(bytes, status);
  ASSERT_EQ(status, 0);
  // i32 tag and 4 bytes, then the u64 tag and its 8 bytes, little-endian low word first.
  ASSERT_EQ(bytes.size(), 14u);
  const u8 expected[] = {nKAPLO100::kTagU64, 2, 0, 0, 0, 1, 0, 0, 0};
  // The offset 5 skips the i32, one tag byte and four data bytes. The nine bytes compared are the
  // u64 tag, the low word 2 and the high word 1, which together with the first five make the 14.
  EXPECT_EQ(std::memcmp(bytes.data() + 5, expected, sizeof expected), 0);
}

TEST_F(VariantTest, WideStringWithoutStorageIsReportedWhenRead) {
  tVariantAttributeData<tWideString> value;
  tScriptedReader reader({tStreamCall::i32(4), tStreamCall::wide(u"lost on its way")});
  i32 status = 0;
  // The script is built before the failure is armed, so its own strings still get their storage.
  qelTestFailAllocation(1, true);
  value.readExternal(reader, status);
  qelTestStopFailingAllocations();
  // The read itself started with status 0 and had enough input, so the lost storage has to be
  // turned into an error by the value, which is then left with an empty text, not a partial one.
  EXPECT_EQ(status, nVELDRA100::kStatusContainerFailure);
  EXPECT_TRUE(value.storageFailed());
  EXPECT_EQ(value.getValue().size(), 0u);

  // A later value that gets its storage is whole again.
  value.initialize(wide(u"kept"));
  EXPECT_FALSE(value.storageFailed());
}

TEST_F(VariantTest, InitializeWithoutStorageForTheStringSaysSo) {
  tVariantAttributeData<tWideString> value;
  const tWideString text = wide(u"Sample rate");
  qelTestFailAllocation(1, false);
  value.initialize(text);
  qelTestStopFailingAllocations();
  // initialize() has no status parameter, so storageFailed() is how a caller learns that the text
  // was lost. The data type is set all the same and tells nothing about it.
  EXPECT_TRUE(value.storageFailed());
  EXPECT_EQ(value.getDataType(), 4);
}

TEST_F(VariantTest, AbstractClassCannotBeMadeOrDestroyedByClass) {
  i32 status = 0;
  nKAPLO100::tClass handle = nKAPLO100::tClass::forName("nVELDRA100::iVariantData", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(handle.getRegistration(), iVariantData::___myClassImplementation);
  // The abstract class is registered and can be found by name, but asking it for an object gives
  // null and an error status.
  EXPECT_EQ(handle.newInstance(status), nullptr);
  EXPECT_EQ(status, nVELDRA100::kStatusAbstractClass);

  tVariantAttributeData<i32> value;
  status = 0;
  // The object lives on the stack, so the call must refuse it and leave it untouched; really
  // destroying it would end its life twice.
  handle.deleteInstance(&value, status);
  EXPECT_EQ(status, nVELDRA100::kStatusAbstractClass);

  // An error already there stays; a warning gives way.
  status = -3;
  EXPECT_EQ(handle.newInstance(status), nullptr);
  handle.deleteInstance(&value, status);
  EXPECT_EQ(status, -3);
  status = 4;
  handle.deleteInstance(&value, status);
  EXPECT_EQ(status, nVELDRA100::kStatusAbstractClass);

  status = 9;
  // Merely fetching the class handle succeeds and leaves a positive status as it was, unlike the
  // refused calls above.
  EXPECT_EQ(iVariantData::staticGetClass(status).getRegistration(),
            iVariantData::___myClassImplementation);
  EXPECT_EQ(status, 9);
}

}  // namespace
