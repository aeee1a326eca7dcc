// Writes the seed corpora of the fuzz targets from real descriptions and values:
//
//   fuzz_make_corpus <directory>
//
// fills <directory>/<target>/ for every target. Each description goes in as its readExternal
// stream; for fuzz_read_object, every description and value goes in both as the stream
// writeObject makes of it and as its body alone (the body and the end tag), the form that
// target reads after each registered class name; fuzz_dump gets the stream writeObject makes,
// and objects nested as deep as the broker allows. The tokenizer gets texts of every kind of
// token.
//
// The descriptions are the suites' own fixtures (tests/support/descriptionFixtures.h). A seed
// never depends on where in the library a report is raised: invalid descriptions hold a status
// record set by the fixture, not one the library wrote with its line, so fuzz_corpus_test can
// regenerate the seeds and find them unchanged.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "kaplo/guid.h"
#include "qel/testing.h"
#include "tests/support/descriptionFixtures.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace {

using namespace nVELDRA100;
using namespace zudirodTest;
using nKAPLO100::tByteStreamWriter;
typedef std::vector<u8> tBytes;

std::filesystem::path gRoot;

void writeFile(const std::string& target, const std::string& name, const tBytes& bytes) {
  const std::filesystem::path directory = gRoot / target;
  std::filesystem::create_directories(directory);
  std::ofstream file(directory / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

template <class tObjectType>
tBytes bodyOf(const tObjectType& object) {
  tByteStreamWriter writer;
  i32 status = 0;
  object.writeExternal(writer, status);
  if (status != 0) std::fprintf(stderr, "writing a seed failed with %d\n", status);
  return tBytes(writer.data(), writer.data() + writer.size());
}

void append(tBytes& bytes, const tBytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// The stream writeObject makes: begin tag, name length, name, body, end tag.
tBytes objectStream(const char* name, const tBytes& body) {
  const u32 length = static_cast<u32>(std::strlen(name));
  tBytes stream(5 + length);
  stream[0] = nKAPLO100::kTagObjectBegin;
  for (int i = 0; i < 4; ++i) stream[1 + i] = static_cast<u8>(length >> (8 * i));
  std::memcpy(stream.data() + 5, name, length);
  stream.insert(stream.end(), body.begin(), body.end());
  stream.push_back(nKAPLO100::kTagObjectEnd);
  return stream;
}

void addObjectSeeds(const char* className, const std::string& name, const tBytes& body) {
  const tBytes object = objectStream(className, body);
  writeFile("fuzz_read_object", name + ".object", object);
  writeFile("fuzz_dump", name, object);
  tBytes closed = body;
  closed.push_back(nKAPLO100::kTagObjectEnd);
  writeFile("fuzz_read_object", name + ".body", closed);
}

template <class tDescription>
void addDescription(const std::string& target, const std::string& name, const tDescription& d) {
  const tBytes body = bodyOf(d);
  writeFile(target, name, body);
  addObjectSeeds(tDescription::___registeredName, name, body);
}

// The forms the fixture's rich description leaves out: an 8-bit string, a string with a carriage
// return, an attribute with an i32 value.
void addForms(tGenericStatusDescription& d) {
  d.set(usage(30), narrow("narrow"));
  d.set(usage(31), wide(u"cr\r"));
  d.setAttributeAndCorrespondingValue(1650, 9);
}

// A generic description's stream written field by field, as only a peer could send it: the f64
// count of the f64 class (none), `fields`, then a status record of success. Kept as a seed of
// `target` and as an object of its class.
void addHandWrittenGeneric(const std::string& target, const std::string& name, bool withF64s,
                           const std::function<void(tByteStreamWriter&, i32&)>& fields) {
  tByteStreamWriter writer;
  i32 status = 0;
  if (withF64s) writer.writeU32(0, status);
  fields(writer, status);
  nHALVEK100::tStatus2().writeExternal(writer, status);
  const tBytes body(writer.data(), writer.data() + writer.size());
  writeFile(target, name, body);
  addObjectSeeds(withF64s ? tGenericStatusDescriptionWithF64::___registeredName
                          : tGenericStatusDescription::___registeredName,
                 name, body);
}

// Strings read from a stream keep their tabs and line feeds: only recording replaces them.
void addStreamOnlyStrings(const std::string& target, const std::string& name, bool withF64s) {
  addHandWrittenGeneric(target, name, withF64s, [](tByteStreamWriter& writer, i32& status) {
    for (int i = 0; i < 4; ++i) writer.writeU32(0, status);
    writer.writeU32(2, status);
    writer.writeWideString(u"a\tb\nc", 5, status);
    writer.writeWideString(u"\t", 1, status);
    writer.writeU32(1, status);
    writer.writeI32(4, status);
    writer.writeI32(kDataTypeWideString, status);
    writer.writeU32(2, status);
  });
}

// A stream whose one control element claims 1000 i32 values where one is held: it reads without
// error, but the description it gives must say it is invalid.
void addUnaccountedValues(const std::string& target, const std::string& name, bool withF64s) {
  addHandWrittenGeneric(target, name, withF64s, [](tByteStreamWriter& writer, i32& status) {
    writer.writeU32(1, status);
    writer.writeI32(5, status);
    for (int i = 0; i < 4; ++i) writer.writeU32(0, status);
    writer.writeU32(1, status);
    writer.writeI32(1, status);
    writer.writeI32(kDataTypeI32, status);
    writer.writeU32(1000, status);
  });
}

void addGenericSeeds() {
  const std::string target = "fuzz_read_external_generic";
  addDescription(target, "generic-empty", tGenericStatusDescription());
  tGenericStatusDescription rich;
  fillRich(rich);
  addForms(rich);
  addDescription(target, "generic-rich", rich);
  tHolding<tGenericStatusDescription> invalid;
  invalid.set(usage(3), 4);
  invalid.hold(kStatusContainerFailure);
  addDescription(target, "generic-invalid", invalid);
  // A copy of an f64 description keeps its f64 elements without their values.
  tGenericStatusDescriptionWithF64 withF64;
  fillRich(withF64);
  addDescription(target, "generic-copy-of-f64", tGenericStatusDescription(withF64));
  addStreamOnlyStrings(target, "generic-tabs", false);
  addUnaccountedValues(target, "generic-unaccounted", false);
}

void addF64Seeds() {
  const std::string target = "fuzz_read_external_generic_f64";
  addDescription(target, "f64-empty", tGenericStatusDescriptionWithF64());
  tGenericStatusDescriptionWithF64 rich;
  fillRich(rich);
  addForms(rich);
  rich.set(usage(22), vectorOf<f64>({std::numeric_limits<f64>::quiet_NaN(),
                                     std::numeric_limits<f64>::infinity(), 4.9e-324}));
  addDescription(target, "f64-rich", rich);
  tHolding<tGenericStatusDescriptionWithF64> invalid;
  invalid.set(usage(3), 1e300);
  invalid.hold(kStatusContainerFailure);
  addDescription(target, "f64-invalid", invalid);
  addStreamOnlyStrings(target, "f64-tabs", true);
  addUnaccountedValues(target, "f64-unaccounted", true);
}

void addDeviceGuidSeeds() {
  const std::string target = "fuzz_read_external_device_guid";
  addDescription(target, "device-guid-zero", tDeviceGUIDStatusDescription());
  addDescription(target, "device-guid-set", tDeviceGUIDStatusDescription(kGuidB));
  // A validity word other than 1 only ever comes from a stream.
  tByteStreamWriter writer;
  i32 status = 0;
  writer.writeU32(7, status);
  kGuidA.writeExternal(writer, status);
  const tBytes body(writer.data(), writer.data() + writer.size());
  writeFile(target, "device-guid-validity-7", body);
  addObjectSeeds(tDeviceGUIDStatusDescription::___registeredName, "device-guid-validity-7", body);
}

void addConflictingSeeds() {
  const std::string target = "fuzz_read_external_conflicting";
  addDescription(target, "conflicting-empty", tConflictingAttributesStatusDescription());
  tConflictingAttributesStatusDescription rich;
  rich.set(7, i32{1});
  rich.set(7, i32{2});
  rich.set(8, u32{0xFFFFFFFF});
  rich.set(9, u64(0x8000000000000001ull));
  rich.set(10, -0.0);
  rich.set(11, tWideString(u"w\u00e9rt\t"));
  addDescription(target, "conflicting-rich", rich);
  // A value object that could not be made leaves an entry without a value and an error. The
  // record the library wrote, with its line, gives way to one of the fixture's.
  tConflictingAttributesStatusDescription absent;
  absent.set(1, 2.5);
  qelTestFailAllocation(1, false);
  absent.set(2, u32{3});
  qelTestStopFailingAllocations();
  nHALVEK100::tStatus2 fixed;
  fixed.setCode(absent.getStatus().getCode(), "test", "descriptionFixtures", 1);
  tBytes absentBody = bodyOf(absent);
  absentBody.resize(absentBody.size() - bodyOf(absent.getStatus()).size());
  append(absentBody, bodyOf(fixed));
  writeFile(target, "conflicting-absent-value", absentBody);
  addObjectSeeds(tConflictingAttributesStatusDescription::___registeredName,
                 "conflicting-absent-value", absentBody);
  // A presence flag other than 0 and 1 stands for an absent value with no object after it.
  tByteStreamWriter writer;
  i32 status = 0;
  writer.writeU32(2, status);
  writer.writeI32(5, status);
  writer.writeU32(2, status);
  writer.writeI32(6, status);
  writer.writeU32(0, status);
  nHALVEK100::tStatus2().writeExternal(writer, status);
  const tBytes body(writer.data(), writer.data() + writer.size());
  writeFile(target, "conflicting-presence-2", body);
  addObjectSeeds(tConflictingAttributesStatusDescription::___registeredName,
                 "conflicting-presence-2", body);
}

template <class T>
void addVariantSeed(const std::string& name, const T& value) {
  tVariantAttributeData<T> variant;
  variant.initialize(value);
  addObjectSeeds(tVariantAttributeData<T>::___registeredName, name, bodyOf(variant));
}

void addVariantSeeds() {
  addVariantSeed<i32>("variant-i32", -5);
  addVariantSeed<u32>("variant-u32", 0xFFFFFFFF);
  addVariantSeed<u64>("variant-u64", u64(1, 2));
  addVariantSeed<f64>("variant-f64", -0.0);
  addVariantSeed<f64>("variant-f64-nan", std::numeric_limits<f64>::quiet_NaN());
  const char16_t units[] = {u'a', 0, u'\u00e9', 0xD800};
  addVariantSeed<tWideString>("variant-wide-string", tWideString(units, 4));
  addObjectSeeds(tVariantAttributeData<i32>::___registeredName, "variant-i32-unset",
                 bodyOf(tVariantAttributeData<i32>()));
}

tBytes bytesOf(const tByteStreamWriter& writer) {
  return tBytes(writer.data(), writer.data() + writer.size());
}

// Objects nested as deep as the broker allows, for the dump: conflicting-attributes
// descriptions, each the value object of the one entry of the next (the dump takes an object of
// any class there), around an object of another class holding `raw`. No class writes such a
// stream; with the raw values that give the most output per byte, it is the dump's worst case
// for the size of its output.
void addDeepNestingSeed(const std::string& name, const tBytes& raw) {
  tBytes nested = objectStream("other::tDeepest", raw);
  i32 status = 0;
  // The innermost object and the objects it holds take the last two of the broker's levels.
  for (u32 level = 2; level < nKAPLO100::kMaxObjectNesting; ++level) {
    tByteStreamWriter entry;
    entry.writeU32(1, status);
    entry.writeI32(static_cast<i32>(0x1150 + level), status);
    entry.writeU32(1, status);
    tBytes body = bytesOf(entry);
    append(body, nested);
    tByteStreamWriter record;
    nHALVEK100::tStatus2().writeExternal(record, status);
    append(body, bytesOf(record));
    nested = objectStream(tConflictingAttributesStatusDescription::___registeredName, body);
  }
  if (status != 0) std::fprintf(stderr, "writing the nested seed failed with %d\n", status);
  writeFile("fuzz_dump", name, nested);
}

// The most lines per byte: in JSON empty objects of a one-byte class name, in text scalars.
void addDeepNestingSeeds() {
  tBytes objects;
  for (int i = 0; i < 3000; ++i) append(objects, objectStream("x", tBytes()));
  addDeepNestingSeed("nested-deepest-objects", objects);
  tByteStreamWriter scalars;
  i32 status = 0;
  for (int i = 0; i < 2000; ++i) {
    scalars.writeU32(7, status);
    scalars.writeWideString(u"", 0, status);
  }
  addDeepNestingSeed("nested-deepest-scalars", bytesOf(scalars));
}

void addTokenizerSeeds() {
  const char* const texts[] = {
      "",
      " \t\n\v\f\r ",
      "\"\"",
      " a \"b c\" d",
      "\"unterminated tail",
      "plain\"quote inside",
      "\"a\"\"b\"c",
      "one two  three\tfour\r\nfive",
      "\xff\x80 high \"bytes\xa0\"",
  };
  int index = 0;
  for (const char* text : texts) {
    writeFile("fuzz_tokenizer", "text-" + std::to_string(index++),
              tBytes(text, text + std::strlen(text)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  gRoot = argv[1];
  addGenericSeeds();
  addF64Seeds();
  addDeviceGuidSeeds();
  addConflictingSeeds();
  addVariantSeeds();
  addDeepNestingSeeds();
  addTokenizerSeeds();
  return 0;
}
