// Hostile lengths as a measured bound. A stream's counts are not trusted: a reader must not set
// storage aside for what a count promises, only for what the stream really holds. Two kinds of
// hostile stream, read with the broker's readObject, must be refused with a peak of platform
// storage of at most a small multiple of the stream's length L plus a constant:
//   - for every registered class, its name followed by a count of 0xFFFFFFFF and nothing else;
//   - for every counted field, a count of 0xFFFFFFFF followed by L bytes of valid elements,
//     cut short, so that the reader stores element after element until the stream ends.
// Each case prints the figures it measured.
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "kaplo/guid.h"
#include "kaplo/status_codes.h"
#include "kaplo/testing.h"
#include "qel/testing.h"
#include "tests/support/objectHeader.h"
#include "tests/support/streamBytes.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace {

using namespace nVELDRA100;
using nKAPLO100::iObjectWriter;
using nKAPLO100::tByteStreamReader;
using zudirodTest::bytesWrittenBy;
using zudirodTest::objectHeader;
typedef std::vector<u8> tBytes;

// The bound: storage of at most kPerByte bytes for each byte of the stream, plus kConstant
// (the object read and the reader's bookkeeping). The largest ratio expected is that of empty
// wide strings, five bytes in the stream and a string object each in the description, with the
// vector doubling as it grows.
constexpr u32 kPerByte = 16;
constexpr u32 kConstant = 4096;

constexpr u32 kHugeCount = 0xFFFFFFFF;

const char* const kGeneric = tGenericStatusDescription::___registeredName;
const char* const kWithF64 = tGenericStatusDescriptionWithF64::___registeredName;
const char* const kConflicting = tConflictingAttributesStatusDescription::___registeredName;

struct tMeasurement {
  u32 peakBytes;
  i32 status;
  bool refused;
};

// Reads `stream` as an object and measures the peak of storage the read took.
tMeasurement measureRead(const tBytes& stream) {
  const i32 liveAtStart = qelTestLiveAllocations();
  tByteStreamReader reader(stream.data(), static_cast<u32>(stream.size()));
  i32 status = 0;
  qelTestResetPeak();
  nKAPLO100::iExternalizable* object = reader.readObject(status);
  const u32 peak = qelTestPeakBytes();
  if (object != nullptr) {
    i32 local = 0;
    nKAPLO100::tObject* part = object;
    part->getClass(local).deleteInstance(part, local);
  }
  EXPECT_EQ(qelTestLiveAllocations(), liveAtStart);
  return {peak, status, object == nullptr && status < 0};
}

std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  for (u32 i = 0; const char* name = kaploTestRegisteredClassName(i); ++i) names.push_back(name);
  return names;
}

TEST(HostileLength, HugeCountWithNothingBehindIsRefusedForEveryClass) {
  const std::vector<std::string> names = registeredNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    tBytes stream = objectHeader(name);
    const tBytes count =
        bytesWrittenBy([](iObjectWriter& w, i32& s) { w.writeU32(kHugeCount, s); });
    stream.insert(stream.end(), count.begin(), count.end());
    const tMeasurement m = measureRead(stream);
    EXPECT_TRUE(m.refused) << m.status;
    EXPECT_LE(m.peakBytes, kPerByte * stream.size() + kConstant);
    std::printf("[ hostile  ] %-52s count 0xFFFFFFFF, L = %3u: peak %5u bytes, status %d\n",
                name.c_str(), static_cast<unsigned>(stream.size()), m.peakBytes, m.status);
  }
}

// A wide string's unit count of 0xFFFFFFFF with nothing behind: the reader refuses the length
// before anyone sets storage aside for the units.
TEST(HostileLength, HugeStringLengthIsRefused) {
  const tBytes hugeString = {nKAPLO100::kTagWideString, 0xFF, 0xFF, 0xFF, 0xFF};
  struct tCase {
    const char* className;
    tBytes before;
  } cases[] = {
      {tVariantAttributeData<tWideString>::___registeredName,
       bytesWrittenBy([](iObjectWriter& w, i32& s) { w.writeI32(4, s); })},
      {tGenericStatusDescription::___registeredName, bytesWrittenBy([](iObjectWriter& w, i32& s) {
         for (int i = 0; i < 4; ++i) w.writeU32(0, s);
         w.writeU32(1, s);
       })},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.className);
    tBytes stream = objectHeader(c.className);
    stream.insert(stream.end(), c.before.begin(), c.before.end());
    stream.insert(stream.end(), hugeString.begin(), hugeString.end());
    const tMeasurement m = measureRead(stream);
    EXPECT_TRUE(m.refused) << m.status;
    EXPECT_LE(m.peakBytes, kPerByte * stream.size() + kConstant);
    std::printf("[ hostile  ] %-52s string length 0xFFFFFFFF, L = %3u: peak %5u bytes\n",
                c.className, static_cast<unsigned>(stream.size()), m.peakBytes);
  }
}

// Conflicting-attributes descriptions nested as each other's values, deeper than the reader
// allows: refused at the limit, with every level's storage given back.
TEST(HostileLength, ObjectsNestedTooDeepAreRefused) {
  const tBytes entry = bytesWrittenBy([](iObjectWriter& w, i32& s) {
    w.writeU32(1, s);
    w.writeI32(7, s);
    w.writeU32(1, s);
  });
  tBytes stream;
  for (u32 level = 0; level <= nKAPLO100::kMaxObjectNesting; ++level) {
    const tBytes header = objectHeader(kConflicting);
    stream.insert(stream.end(), header.begin(), header.end());
    stream.insert(stream.end(), entry.begin(), entry.end());
  }
  const tMeasurement m = measureRead(stream);
  EXPECT_TRUE(m.refused);
  EXPECT_EQ(m.status, nKAPLO100::kStatusNestingTooDeep);
  EXPECT_LE(m.peakBytes, kPerByte * stream.size() + kConstant);
  std::printf("[ hostile  ] %-52s nested %u deep, L = %u: peak %u bytes\n", kConflicting,
              nKAPLO100::kMaxObjectNesting + 1, static_cast<unsigned>(stream.size()), m.peakBytes);
}

// A counted field of one class: what comes before its count, and one element of it.
struct tCountedField {
  const char* className;
  const char* field;
  std::function<void(iObjectWriter&, i32&)> before;
  std::function<void(iObjectWriter&, i32&)> element;
};

void PrintTo(const tCountedField& f, std::ostream* out) { *out << f.className << " " << f.field; }

void zeroCounts(iObjectWriter& w, i32& s, int n) {
  for (int i = 0; i < n; ++i) w.writeU32(0, s);
}

// Before the f64 description's base form: its own f64 count, zero.
void noF64s(iObjectWriter& w, i32& s) { w.writeU32(0, s); }

void i32Element(iObjectWriter& w, i32& s) { w.writeI32(0, s); }
void u32Element(iObjectWriter& w, i32& s) { w.writeU32(0, s); }
void u64Element(iObjectWriter& w, i32& s) { w.writeU64(u64(0, 0), s); }
void guidElement(iObjectWriter& w, i32& s) { nKAPLO100::tGUID().writeExternal(w, s); }
void wideStringElement(iObjectWriter& w, i32& s) { w.writeWideString(u"", 0, s); }
void controlElement(iObjectWriter& w, i32& s) {
  w.writeI32(0, s);
  w.writeI32(0, s);
  w.writeU32(0, s);
}

// The generic description's counted fields in stream order; the ones before `field` are empty.
std::vector<tCountedField> genericFields(const char* className, bool afterF64s) {
  const std::function<void(iObjectWriter&, i32&)> elements[] = {
      i32Element, u32Element, u64Element, guidElement, wideStringElement, controlElement};
  const char* const names[] = {"i32 values", "u32 values",   "u64 values",
                               "GUIDs",      "wide strings", "control elements"};
  std::vector<tCountedField> fields;
  fields.reserve(6);
  for (int i = 0; i < 6; ++i) {
    fields.push_back({className, names[i],
                      [i, afterF64s](iObjectWriter& w, i32& s) {
                        if (afterF64s) noF64s(w, s);
                        zeroCounts(w, s, i);
                      },
                      elements[i]});
  }
  return fields;
}

std::vector<tCountedField> countedFields() {
  std::vector<tCountedField> fields = genericFields(kGeneric, false);
  fields.push_back({kWithF64, "f64 values", [](iObjectWriter&, i32&) {},
                    [](iObjectWriter& w, i32& s) { w.writeF64(0.0, s); }});
  for (const tCountedField& f : genericFields(kWithF64, true)) fields.push_back(f);
  fields.push_back({kConflicting, "entries without a value", [](iObjectWriter&, i32&) {},
                    [](iObjectWriter& w, i32& s) {
                      w.writeI32(7, s);
                      w.writeU32(0, s);
                    }});
  fields.push_back({kConflicting, "entries with an i32 value", [](iObjectWriter&, i32&) {},
                    [](iObjectWriter& w, i32& s) {
                      w.writeI32(7, s);
                      w.writeU32(1, s);
                      tVariantAttributeData<i32> value;
                      value.initialize(5);
                      w.writeObject(value, s);
                    }});
  return fields;
}

// The class name, what comes before the field, a count of 0xFFFFFFFF, then elements until the
// stream is at least `length` bytes long, and no end.
tBytes hostileStream(const tCountedField& f, u32 length) {
  tBytes stream = objectHeader(f.className);
  const tBytes opening = bytesWrittenBy([&f](iObjectWriter& w, i32& s) {
    f.before(w, s);
    w.writeU32(kHugeCount, s);
  });
  stream.insert(stream.end(), opening.begin(), opening.end());
  const tBytes element = bytesWrittenBy(f.element);
  while (stream.size() < length) stream.insert(stream.end(), element.begin(), element.end());
  return stream;
}

class HostileLength : public ::testing::TestWithParam<tCountedField> {};

TEST_P(HostileLength, ElementsUpToTheEndAreRefusedWithinTheBound) {
  const tCountedField& f = GetParam();
  for (u32 length : {4096u, 65536u, 1048576u}) {
    SCOPED_TRACE(length);
    const tBytes stream = hostileStream(f, length);
    const tMeasurement m = measureRead(stream);
    EXPECT_TRUE(m.refused) << m.status;
    const u32 l = static_cast<u32>(stream.size());
    EXPECT_LE(m.peakBytes, kPerByte * l + kConstant);
    std::printf("[ hostile  ] %-44s %-26s L = %7u: peak %8u bytes = %5.2f L\n", f.className,
                f.field, l, m.peakBytes, static_cast<double>(m.peakBytes) / l);
  }
}

std::string nameOf(const ::testing::TestParamInfo<tCountedField>& info) {
  std::string name = std::string(info.param.className) + "_" + info.param.field;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(CountedFields, HostileLength, ::testing::ValuesIn(countedFields()),
                         nameOf);

}  // namespace
