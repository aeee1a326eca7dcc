// Whatever happens to a generic description, it says it is valid only if its control elements
// account for its values and every attribute name is followed by its value element (the
// client's walk of valueWalk.h). Every change of the table
// (each recording form, reads of whole, truncated and hostile streams, assignment, copy, clone,
// clear) is applied to descriptions of both classes, empty, filled and invalid, through the base's
// static type and, where the change has one, the f64 class's own; every description it leaves
// behind is walked.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/streamBytes.h"
#include "tests/support/valueWalk.h"
#include "zudirod/objectCast.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace {

using namespace zudirodTest;
using nVELDRA100::objectCast;

// A change calls this while the description it hands over is still alive. The reference must not
// be kept, because copies and clones are gone once the change returns.
typedef std::function<void(const tGenericStatusDescription&)> tCheck;

// A change: applies itself to `subject` and hands every description it leaves to `check`.
struct tChange {
  std::string name;
  // Runs once for each of the six subjects, long after the loop that built the change has ended.
  // What it captures must therefore be held by value or shared, and must not be altered by a run.
  std::function<void(tGenericStatusDescription& subject, const tCheck& check)> apply;
};

// ---- Streams built field by field, as a peer might send them ----

struct tFields {
  std::vector<f64> f64s;  // written only for the f64 class's form
  std::vector<i32> i32s;
  std::vector<u32> u32s;
  std::vector<std::uint64_t> u64s;
  // Only the number of GUIDs is chosen here; each one is written as kGuidA.
  u32 guids;
  std::vector<std::u16string> strings;
  // Usage code, data type and count of each element. The counts are written as given, so this is
  // where a stream can disagree with its own values.
  std::vector<tControl> control;
};

// Writes each kind of value as a u32 count followed by the values, in the order readExternal takes
// them; the f64 class's form differs only by its f64 block in front. "count 1000, one value" in
// the plain form becomes 1, 5 for the i32s, then four zero counts for u32s, u64s, GUIDs and
// strings, then 1 and the element 1, 0, 1000, then the status.
std::vector<u8> streamOf(const tFields& f, bool withF64) {
  return bytesWrittenBy([&](nKAPLO100::iObjectWriter& w, i32& s) {
    if (withF64) {
      w.writeU32(static_cast<u32>(f.f64s.size()), s);
      for (f64 v : f.f64s) w.writeF64(v, s);
    }
    // The block counts are always the true sizes, so the reader finds every value it is told to
    // expect and the whole stream can be read. Only the control elements can be wrong about them.
    w.writeU32(static_cast<u32>(f.i32s.size()), s);
    for (i32 v : f.i32s) w.writeI32(v, s);
    w.writeU32(static_cast<u32>(f.u32s.size()), s);
    for (u32 v : f.u32s) w.writeU32(v, s);
    w.writeU32(static_cast<u32>(f.u64s.size()), s);
    for (std::uint64_t v : f.u64s) w.writeU64(u64(v), s);
    w.writeU32(f.guids, s);
    for (u32 i = 0; i < f.guids; ++i) kGuidA.writeExternal(w, s);
    w.writeU32(static_cast<u32>(f.strings.size()), s);
    for (const auto& text : f.strings) {
      w.writeWideString(text.data(), static_cast<u32>(text.size()), s);
    }
    w.writeU32(static_cast<u32>(f.control.size()), s);
    for (const auto& [usageCode, dataType, count] : f.control) {
      w.writeI32(usageCode, s);
      w.writeI32(dataType, s);
      w.writeU32(count, s);
    }
    // A default status closes the stream. A description that reads the stream and writes it back
    // byte for byte must have taken over this status too.
    nHALVEK100::tStatus2().writeExternal(w, s);
  });
}

// Streams whose control elements do not account for their values, or hold an attribute name
// without its value element, in either class's form.
struct tHostileCase {
  const char* name;
  tFields fields;
};

// Each case breaks one rule and leaves the rest intact where it can. In "attribute name before a
// name" the i32s add up: 5 and 6 for the two names, 6 and 1 for the enumerated element, four in
// all. Only the first name, followed by another name instead of a value element with usage 83,
// makes it inconsistent. "data type 5" has count 0, so nothing but the type itself is wrong.
const std::vector<tHostileCase>& hostileCases() {
  // An element of type 9 accounts for its count plus one i32, the extra one being the ID. With
  // count 2^32-1 that sum is 2^32, which wraps to 0 in 32 bits and would then match the empty i32
  // block, so the sum has to be formed without wrapping.
  static const std::vector<tHostileCase> cases = {
      {"count 1000, one value", {{}, {5}, {}, {}, 0, {}, {{1, 0, 1000}}}},
      {"count 2^32-1, one value", {{}, {5}, {}, {}, 0, {}, {{1, 0, 0xFFFFFFFFu}}}},
      {"count under the values", {{}, {1, 2}, {}, {}, 0, {}, {{1, 0, 1}}}},
      {"values without elements", {{}, {}, {7}, {}, 0, {}, {}}},
      {"data type 5", {{}, {}, {}, {}, 0, {}, {{1, 5, 0}}}},
      {"data type INT_MIN", {{}, {3}, {}, {}, 0, {}, {{1, INT_MIN, 1}}}},
      {"data type 10", {{}, {3}, {}, {}, 0, {}, {{1, 10, 1}}}},
      {"no data with a count", {{}, {}, {}, {}, 0, {}, {{1, -1, 3}}}},
      {"wide string without a string", {{}, {}, {}, {}, 0, {}, {{1, 4, 1}}}},
      {"GUID without a GUID", {{}, {}, {}, {}, 1, {}, {{1, 3, 2}}}},
      {"u64 count under", {{}, {}, {}, {1, 2}, 0, {}, {{1, 6, 1}}}},
      {"enumerated value without its ID", {{}, {7}, {}, {}, 0, {}, {{1, 9, 1}}}},
      {"enumerated count 2^32-1", {{}, {}, {}, {}, 0, {}, {{1, 9, 0xFFFFFFFFu}}}},
      {"attribute name last", {{}, {5}, {}, {}, 0, {}, {{43, 8, 1}}}},
      {"attribute name before a name",
       {{}, {5, 6, 6, 1}, {}, {}, 0, {}, {{43, 8, 1}, {43, 8, 1}, {83, 9, 1}}}},
      {"attribute name before a client's element",
       {{}, {5, 9}, {}, {}, 0, {}, {{43, 8, 1}, {1, 0, 1}}}},
  };
  return cases;
}

// Consistent streams that use every accounting rule; both classes must take them as valid.
const tFields kConsistent = {{},
                             {4, 9, 9, 1, 7, 8},
                             {6},
                             {1},
                             2,
                             {u"a", u"b"},
                             {{1, -1, 0},
                              {2, 0, 1},
                              {43, 8, 1},
                              {83, 9, 2},
                              {3, 1, 1},
                              {4, 6, 1},
                              {5, 3, 2},
                              {6, 4, 2},
                              {7, 9, 0}}};

// ---- Subjects and sources ----

enum class tClass { kPlain, kF64 };
// An invalid subject is filled first and then made invalid, so it still goes through the same
// recording as a filled one.
enum class tFill { kEmpty, kFilled, kInvalid };

// Builds a subject and returns it through the base type, which is how the changes see it. The
// class it really has is found again with asF64.
std::unique_ptr<tGenericStatusDescription> make(tClass kind, tFill fill) {
  std::unique_ptr<tGenericStatusDescription> d;
  if (kind == tClass::kPlain) {
    d.reset(new tHolding<tGenericStatusDescription>());
  } else {
    d.reset(new tHolding<tGenericStatusDescriptionWithF64>());
  }
  if (fill == tFill::kEmpty) return d;
  // Which fillRich is called depends on the static type, so the f64 class has to be recovered
  // before the call; passing *d would fill it through the base's forms only.
  if (auto* withF64 = objectCast<tGenericStatusDescriptionWithF64>(d.get())) {
    fillRich(*withF64);
  } else {
    fillRich(*d);
  }
  if (fill == tFill::kInvalid) {
    if (kind == tClass::kPlain) {
      // The cast must name exactly the type created above for this kind. A static_cast to the
      // other holder would compile and be undefined behaviour.
      static_cast<tHolding<tGenericStatusDescription>&>(*d).hold(-3);
    } else {
      static_cast<tHolding<tGenericStatusDescriptionWithF64>&>(*d).hold(-3);
    }
  }
  return d;
}

const char* nameOf(tClass kind) { return kind == tClass::kPlain ? "plain" : "f64"; }
const char* nameOf(tFill fill) {
  return fill == tFill::kEmpty ? "empty" : fill == tFill::kFilled ? "filled" : "invalid";
}

// Null for a plain description. The changes use this to leave out their f64 part when the subject
// has none.
tGenericStatusDescriptionWithF64* asF64(tGenericStatusDescription& d) {
  return objectCast<tGenericStatusDescriptionWithF64>(&d);
}

// Reads only the first `length` bytes, which may be fewer than the stream has. The status is
// dropped because a cut stream is expected to fail; callers look at the description that is left.
// A test that needs the status or the remaining bytes builds its own reader.
void readInto(tGenericStatusDescription& d, const std::vector<u8>& bytes, u32 length) {
  nKAPLO100::tByteStreamReader reader(bytes.data(), length);
  i32 status = 0;
  d.readExternal(reader, status);
}

// ---- The table ----

void addRecordingForms(std::vector<tChange>& changes) {
  // Wraps a recording function into a change that checks the subject once afterwards. The function
  // is captured by value, since the parameter refers to a temporary that ends with the call to
  // add.
  auto add = [&](const char* name, const std::function<void(tGenericStatusDescription&)>& record) {
    changes.push_back({std::string("record ") + name,
                       [record](tGenericStatusDescription& d, const tCheck& check) {
                         record(d);
                         check(d);
                       }});
  };
  add("every base form", [](tGenericStatusDescription& d) { fillRich(d); });
  // A count of 0 does not always mean no values: an enumerated element with count 0 still accounts
  // for one i32, its ID, and an attribute name needs its value element even when the vector after
  // it is empty.
  add("empty vectors", [](tGenericStatusDescription& d) {
    d.set(usage(1), nVELDRA100::tI32Vector());
    d.setWithEnumAttrValue(usage(2), 3, nVELDRA100::tI32Vector());
    d.setAttributeAndCorrespondingValue(4, nVELDRA100::tWideStringVector());
  });
  // The texts include a tab, a newline and an empty string, so that neither control characters nor
  // a length of 0 may upset the count of values.
  add("narrow strings", [](tGenericStatusDescription& d) {
    d.set(usage(1), narrow("a\tb"));
    d.set(usage(2), narrowVector({"x", "", "y\n"}));
  });
  // The first argument is the attribute and the second its value. The braces in u32{7} matter: a
  // bare 7 is an int and would pick the i32 form again.
  add("attribute and value forms", [](tGenericStatusDescription& d) {
    d.setAttributeAndCorrespondingValue(1, 2);
    d.setAttributeAndCorrespondingValue(3, vectorOf<i32>({4, 5}));
    d.setAttributeAndCorrespondingValue(6, u32{7});
    d.setAttributeAndCorrespondingValue(8, vectorOf<u32>({9}));
    d.setAttributeAndCorrespondingValue(10, vectorOf({u64(11)}));
    d.setAttributeAndCorrespondingValue(12, wideVector({u"m", u"n"}));
  });
  // A plain subject records nothing here and is checked as it was.
  add("f64 forms", [](tGenericStatusDescription& d) {
    if (auto* withF64 = asF64(d)) {
      withF64->set(usage(1), 1.5);
      withF64->set(usage(2), vectorOf<f64>({2.5, -0.0}));
      withF64->setAttributeAndCorrespondingValue(3, 4.5);
      withF64->setAttributeAndCorrespondingValue(5, vectorOf<f64>({}));
    }
  });
  // Two outcomes pass: the description turns invalid, or it stays valid and its elements still
  // account for its values. What must not happen is a valid description with an element whose
  // values never arrived.
  add("a vector whose storage failed", [](tGenericStatusDescription& d) {
    d.set(usage(1), failedContainer<nVELDRA100::tU32Vector>());
  });
}

// The test applies every change to both classes, so each stream is also read by the class that did
// not write it. The f64 block in front then shifts the meaning of the bytes that follow; such a
// read may end in any state that keeps the invariant.
void addReads(std::vector<tChange>& changes) {
  for (tClass writerKind : {tClass::kPlain, tClass::kF64}) {
    const std::vector<u8> bytes = streamBytesOf(*make(writerKind, tFill::kFilled));
    // The upper bound is included, so the last round reads the whole stream: a stream of 100 bytes
    // gives 101 changes, from no bytes at all to all 100.
    for (u32 length = 0; length <= bytes.size(); ++length) {
      changes.push_back({std::string("read ") + nameOf(writerKind) + " stream, " +
                             std::to_string(length) + " of " + std::to_string(bytes.size()),
                         [bytes, length](tGenericStatusDescription& d, const tCheck& check) {
                           // Each change owns its copy of the bytes, because the vector of the
                           // enclosing loop is gone by the time the change runs.
                           readInto(d, bytes, length);
                           check(d);
                         }});
    }
  }
  for (bool withF64 : {false, true}) {
    for (const tHostileCase& c : hostileCases()) {
      const std::vector<u8> bytes = streamOf(c.fields, withF64);
      changes.push_back({std::string("read hostile ") + (withF64 ? "f64 " : "") + c.name,
                         [bytes](tGenericStatusDescription& d, const tCheck& check) {
                           readInto(d, bytes, static_cast<u32>(bytes.size()));
                           check(d);
                         }});
    }
  }
}

void addAssignmentsAndCopies(std::vector<tChange>& changes) {
  for (tClass kind : {tClass::kPlain, tClass::kF64}) {
    for (tFill fill : {tFill::kEmpty, tFill::kFilled, tFill::kInvalid}) {
      // Shared because std::function needs captures that can be copied, which a unique_ptr cannot
      // be. Two changes use the same source for all their subjects, hence the const.
      std::shared_ptr<const tGenericStatusDescription> source(make(kind, fill));
      const std::string from = std::string(nameOf(fill)) + " " + nameOf(kind);
      changes.push_back({"assign through the base from " + from,
                         [source](tGenericStatusDescription& d, const tCheck& check) {
                           // Both sides have the base's static type, whatever their real classes
                           // are, so this also covers plain into f64 and f64 into plain.
                           d = *source;
                           check(d);
                         }});
      changes.push_back({"assign as f64 from " + from,
                         [source](tGenericStatusDescription& d, const tCheck& check) {
                           const auto* f64Source =
                               objectCast<tGenericStatusDescriptionWithF64>(source.get());
                           // Assigns only when both sides are f64 descriptions, to reach that
                           // class's own operator. In the other combinations the subject is
                           // checked unchanged.
                           if (asF64(d) != nullptr && f64Source != nullptr) *asF64(d) = *f64Source;
                           check(d);
                         }});
    }
  }
  // Copying an f64 subject this way drops its f64 values but keeps the elements that describe
  // them. The walk has to accept f64 elements without values in a plain description.
  changes.push_back({"copy as plain", [](tGenericStatusDescription& d, const tCheck& check) {
                       // The copy itself is what the walk checks.
                       const tGenericStatusDescription copy(d);  // NOLINT(performance-*)
                       check(copy);
                     }});
  changes.push_back({"copy as f64", [](tGenericStatusDescription& d, const tCheck& check) {
                       // A plain subject has no f64 copy to make, so it is checked itself.
                       if (asF64(d) == nullptr) return check(d);
                       const tGenericStatusDescriptionWithF64 copy(*asF64(d));
                       check(copy);
                     }});
  changes.push_back({"assign to itself", [](tGenericStatusDescription& d, const tCheck& check) {
                       // A second name for the same object; written as d = d, compilers may warn
                       // about the assignment.
                       tGenericStatusDescription& same = d;
                       d = same;
                       check(d);
                     }});
}

void addCloneAndClear(std::vector<tChange>& changes) {
  // The assertions only leave this lambda, so after a failure the loop goes on with the next
  // subject.
  changes.push_back({"clone", [](tGenericStatusDescription& d, const tCheck& check) {
                       i32 status = 0;
                       nKAPLO100::iCloneable* clone = d.clone(status);
                       ASSERT_EQ(status, 0);
                       auto* cloned = objectCast<tGenericStatusDescription>(clone);
                       ASSERT_NE(cloned, nullptr);
                       check(*cloned);
                       // The clone is released through the class it reports for itself, since the
                       // static type here is only the base and the clone may be an f64
                       // description. A missing release would leave its storage allocated.
                       cloned->getClass(status).deleteInstance(cloned, status);
                       EXPECT_EQ(status, 0);
                     }});
  changes.push_back({"clear", [](tGenericStatusDescription& d, const tCheck& check) {
                       d.clear();
                       check(d);
                     }});
}

// The order of the changes does not matter, as each one gets a subject of its own.
std::vector<tChange> everyChange() {
  std::vector<tChange> changes;
  addRecordingForms(changes);
  addReads(changes);
  addAssignmentsAndCopies(changes);
  addCloneAndClear(changes);
  return changes;
}

class DescriptionInvariantTest : public tLeakCheckedTest {};

TEST_F(DescriptionInvariantTest, EveryChangeLeavesValidDescriptionsWalkable) {
  u32 validSeen = 0;
  for (const tChange& change : everyChange()) {
    for (tClass kind : {tClass::kPlain, tClass::kF64}) {
      for (tFill fill : {tFill::kEmpty, tFill::kFilled, tFill::kInvalid}) {
        SCOPED_TRACE(change.name + " into " + nameOf(fill) + " " + nameOf(kind));
        // A new subject for each change, so that an earlier change cannot leave it invalid and
        // hide a later one's fault.
        std::unique_ptr<tGenericStatusDescription> subject = make(kind, fill);
        change.apply(*subject, [&](const tGenericStatusDescription& d) {
          // This holds without any walk when the description calls itself invalid, which is why
          // the valid ones are counted.
          EXPECT_TRUE(validOnlyIfWalkable(d));
          if (d.isValid() != 0) ++validSeen;
        });
      }
    }
  }
  // The walk must have been asked of valid descriptions, not only of invalid ones.
  EXPECT_GT(validSeen, 1000u);
}

// A read that fails part-way leaves the description as a read into a new one leaves it: empty,
// never the stream's first values beside what the description held before.
TEST_F(DescriptionInvariantTest, FailedReadIntoAFilledDescriptionLeavesItEmpty) {
  // Here each stream is cut for the class that wrote it, so every failure comes from the missing
  // bytes and not from a different layout.
  for (tClass kind : {tClass::kPlain, tClass::kF64}) {
    const std::vector<u8> bytes = streamBytesOf(*make(kind, tFill::kFilled));
    // The full length is left out, because that read succeeds. Every shorter one must report a
    // negative status, even when it ends exactly between two blocks.
    for (u32 length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(std::string(nameOf(kind)) + " stream cut at " + std::to_string(length));
      std::unique_ptr<tGenericStatusDescription> filled = make(kind, tFill::kFilled);
      std::unique_ptr<tGenericStatusDescription> fresh = make(kind, tFill::kEmpty);
      nKAPLO100::tByteStreamReader reader(bytes.data(), length);
      i32 status = 0;
      filled->readExternal(reader, status);
      EXPECT_LT(status, 0);
      readInto(*fresh, bytes, length);
      // The contents compared here do not include f64 values, so those are looked at separately
      // below.
      EXPECT_EQ(contentsOf(*filled), tContents());
      if (auto* withF64 = asF64(*filled)) {
        EXPECT_TRUE(f64sOf(*withF64).empty());
      }
      // Comparing the written streams also covers the status each description holds after the
      // failed read, not only its values.
      EXPECT_EQ(streamBytesOf(*filled), streamBytesOf(*fresh));
    }
  }
}

TEST_F(DescriptionInvariantTest, StreamsThatDoNotAccountForTheirValuesReadAsInvalid) {
  for (bool withF64 : {false, true}) {
    for (const tHostileCase& c : hostileCases()) {
      SCOPED_TRACE(std::string(c.name) + (withF64 ? " (f64 class)" : " (plain class)"));
      const std::vector<u8> bytes = streamOf(c.fields, withF64);
      std::unique_ptr<tGenericStatusDescription> d =
          make(withF64 ? tClass::kF64 : tClass::kPlain, tFill::kEmpty);
      nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
      i32 status = 0;
      d->readExternal(reader, status);
      // Inconsistent content is not a failed read: the bytes were all there and well formed, so
      // the caller's status stays 0 and the description itself carries the error code.
      EXPECT_EQ(status, 0);
      // The read must go on to the end of the stream after finding the mismatch; otherwise
      // whatever a client reads next from the same stream would start in the wrong place.
      EXPECT_EQ(reader.remaining(), 0u);
      EXPECT_EQ(d->isValid(), 0u);
      EXPECT_EQ(d->getStatus().getCode(), nVELDRA100::kStatusInconsistentContent);
    }
  }
}

// What a peer's own operations make, written field by field: each reads back valid into a
// filled description of its class and writes back byte for byte. The peer's f64 source recorded
// set(1, 2.5), setAttributeAndCorrespondingValue(5, 1.5), set(2, 9); its f64 target had
// recorded set(70, {8.0, 9.0, 7.0}); its plain source set(3, 4u).
const std::vector<tControl> kPeerF64Control = {{1, 2, 1}, {43, 8, 1}, {83, 2, 1}, {2, 0, 1}};
// The i32 5 belongs to the attribute name {43, 8, 1} and the 9 to {2, 0, 1}. The two elements of
// type 2 stay although 2.5 and 1.5 are missing. This constant copies kPeerF64Control while it is
// initialized, so it must stay below it.
const tFields kPeerPlainCopyOfF64 = {{}, {5, 9}, {}, {}, 0, {}, kPeerF64Control};

// Elements of type 2 are held to a looser rule than the others: the cases have fewer f64 values
// than the elements count, as with one value for 3 + 1, and more, as with three values and no f64
// element, and both are valid.
TEST_F(DescriptionInvariantTest, ConsistentStreamsFromOutsideReadAsValid) {
  // In kConsistent the six i32s divide into 4 for usage 2, 9 for the attribute name, 9, 1, 7 for
  // the enumerated element with count 2, and 8 for the one with count 0. The two f64 elements
  // added below count 1 + 2, matching the three f64 values.
  tFields withF64Values = kConsistent;
  withF64Values.f64s = {1.5, 2.5, 3.5};
  withF64Values.control.push_back({8, 2, 1});
  withF64Values.control.push_back({9, 2, 2});
  const struct {
    const char* name;
    tFields fields;
    tClass kind;
  } cases[] = {
      {"plain", kConsistent, tClass::kPlain},
      {"f64 class, no f64 values", kConsistent, tClass::kF64},
      {"f64 class with f64 values", withF64Values, tClass::kF64},
      {"peer: plain copy of, or plain assigned, an f64 description", kPeerPlainCopyOfF64,
       tClass::kPlain},
      {"peer: plain copy of an f64 attribute and value",
       {{}, {5}, {}, {}, 0, {}, {{43, 8, 1}, {83, 2, 1}}},
       tClass::kPlain},
      {"peer: f64 target assigned an f64 source as plain",
       {{8.0, 9.0, 7.0}, {5, 9}, {}, {}, 0, {}, kPeerF64Control},
       tClass::kF64},
      {"peer: f64 target assigned a plain source as plain",
       {{8.0, 9.0, 7.0}, {}, {4}, {}, 0, {}, {{3, 1, 1}}},
       tClass::kF64},
      {"peer: f64 elements beyond the f64 values",
       {{8.0}, {}, {}, {}, 0, {}, {{1, 2, 3}, {2, 2, 1}}},
       tClass::kF64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u8> bytes = streamOf(c.fields, c.kind == tClass::kF64);
    // Starting from a filled description makes leftovers visible: a value or element that survived
    // the read would be written back and break the byte comparison.
    std::unique_ptr<tGenericStatusDescription> d = make(c.kind, tFill::kFilled);
    readInto(*d, bytes, static_cast<u32>(bytes.size()));
    EXPECT_EQ(d->isValid(), 1u);
    EXPECT_EQ(d->getUsageAndDataTypeVector().size(), c.fields.control.size());
    EXPECT_EQ(streamBytesOf(*d), bytes);
  }
}

// Copies and assignments between the classes keep the whole control vector, so every attribute
// name keeps its value element and a plain copy writes what a peer's plain copy writes. An f64
// target takes the f64 values of its source (none from a plain one) instead of keeping its own
// beside elements they do not belong to.
TEST_F(DescriptionInvariantTest, AssignmentBetweenTheGenericClassesKeepsValuesWithElements) {
  // Three recordings give four control elements, because the attribute form adds a name and a
  // value element.
  tGenericStatusDescriptionWithF64 source;
  source.set(usage(1), 2.5);
  source.setAttributeAndCorrespondingValue(5, 1.5);
  source.set(usage(2), 9);
  tContents sourceContents;
  sourceContents.control = kPeerF64Control;
  sourceContents.i32s = {5, 9};

  const tGenericStatusDescription copy(source);
  EXPECT_EQ(contentsOf(copy), sourceContents);
  EXPECT_EQ(streamBytesOf(copy), streamOf(kPeerPlainCopyOfF64, false));
  tGenericStatusDescription assigned;
  // Something to be replaced: if assignment appended instead, this element and its 5 would show up
  // in the comparison.
  assigned.set(usage(71), 5);
  assigned = source;
  EXPECT_EQ(contentsOf(assigned), sourceContents);

  tGenericStatusDescriptionWithF64 target;
  target.set(usage(70), vectorOf<f64>({8.0, 9.0, 7.0}));
  // The cast selects the assignment seen through the base; without it the f64 class's own operator
  // would be used. The target's three old values differ in number and content from the source's
  // two, so any that remain are noticed.
  static_cast<tGenericStatusDescription&>(target) = source;
  EXPECT_EQ(contentsOf(target), sourceContents);
  // The f64 values come in the order they were recorded: 2.5 from usage 1, then 1.5 from the
  // attribute's value.
  EXPECT_EQ(f64sOf(target), (std::vector<f64>{2.5, 1.5}));

  tGenericStatusDescription plainSource;
  plainSource.set(usage(3), u32{4});
  // The target now holds 2.5 and 1.5 from the assignment before, so the empty f64 vector expected
  // below shows that a plain source clears them.
  static_cast<tGenericStatusDescription&>(target) = plainSource;
  tContents plainContents;
  plainContents.control = {{3, 1, 1}};
  plainContents.u32s = {4};
  EXPECT_EQ(contentsOf(target), plainContents);
  EXPECT_TRUE(f64sOf(target).empty());
}

}  // namespace
