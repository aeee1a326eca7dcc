// The cost per entry of a conflicting-attributes description's main paths, and of
// convertToWideString per call, in counts: calls into each outside library, the atomic
// operations they cost, allocations and releases of null storage. What the component controls
// is how often it asks the outside libraries, and a count is the same on every machine, so each
// count is stated exactly and one call or allocation more fails its row.
//
// A path's cost per entry is the difference between descriptions of 24 and of 16 entries, all
// of one value type, divided by 8; both sizes grow the entry list to the same capacity, so its
// growth falls into the cost per operation (the counts at 16 entries less 16 entries' worth).
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "tests/support/componentStrings.h"
#include "tests/support/entryCounts.h"
#include "tests/support/leakCheckedTest.h"
#include "zudirod/stringUtilities.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tVector.h"

namespace zudirodTest {
namespace {

using nVELDRA100::tConflictingAttributesStatusDescription;
using nVELDRA100::tWideString;

typedef tConflictingAttributesStatusDescription tDescription;

constexpr long kFewer = 16;
constexpr long kMore = 24;

// What a path costs: per entry, and once per operation beside that.
struct tCost {
  tEntryCounts perEntry;
  tEntryCounts perOperation;
};

enum class tType { kI32, kU32, kU64, kF64, kWideString };

const char* nameOf(tType type) {
  switch (type) {
    case tType::kI32:
      return "i32";
    case tType::kU32:
      return "u32";
    case tType::kU64:
      return "u64";
    case tType::kF64:
      return "f64";
    default:
      return "wide string";
  }
}

// The text of every wide-string entry, made before any test so that its own allocation stays
// out of the counts. It is longer than the seven units a wide string keeps inside itself, so
// that its units take storage (a shorter text costs what a number costs).
const tWideString kText = wide(u"range of a");

void setOne(tDescription& description, i32 id, tType type) {
  switch (type) {
    case tType::kI32:
      description.set(id, static_cast<i32>(-7));
      break;
    case tType::kU32:
      description.set(id, static_cast<u32>(7));
      break;
    case tType::kU64:
      description.set(id, u64(1, 2));
      break;
    case tType::kF64:
      description.set(id, 0.5);
      break;
    default:
      description.set(id, kText);
      break;
  }
}

void fill(tDescription& description, long entries, tType type) {
  for (long i = 0; i < entries; ++i) setOne(description, static_cast<i32>(1000 + i), type);
}

std::vector<u8> bytesOf(const tDescription& description) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  description.writeExternal(writer, status);
  EXPECT_EQ(status, 0);
  return std::vector<u8>(writer.data(), writer.data() + writer.size());
}

void destroyThroughClass(nKAPLO100::tObject* object) {
  i32 status = 0;
  object->getClass(status).deleteInstance(object, status);
  EXPECT_EQ(status, 0);
}

// One main path: `prepare` makes what it works on from a description of `entries` entries of
// `type`, outside the count; `measured` is the work counted; the state is dropped afterwards,
// outside the count too, unless dropping it is the work.
struct tState {
  std::optional<tDescription> source;
  std::optional<tDescription> target;
  std::optional<tDescription> copy;
  tDescription* clone = nullptr;
  std::vector<u8> bytes;
  std::optional<nKAPLO100::tByteStreamWriter> writer;
};

struct tPath {
  const char* name;
  std::function<void(tState&, long entries, tType type)> prepare;
  std::function<void(tState&, long entries, tType type)> measured;
};

void made(tState& s, long entries, tType type) {
  s.source.emplace();
  fill(*s.source, entries, type);
}

void copied(tState& s, long entries, tType type) {
  made(s, entries, type);
  s.target.emplace(*s.source);
}

void cloned(tState& s, long entries, tType type) {
  made(s, entries, type);
  i32 status = 0;
  s.clone = nVELDRA100::objectCast<tDescription>(s.source->clone(status));
  ASSERT_NE(s.clone, nullptr);
}

// A description and a writer whose buffer already has room for all it writes, so that the
// writer's growth stays out of the count: 4101 bytes of a long string grow it to 8192.
void written(tState& s, long entries, tType type) {
  made(s, entries, type);
  s.writer.emplace();
  const std::vector<char16_t> units(2048, u'x');
  i32 status = 0;
  s.writer->writeWideString(units.data(), static_cast<u32>(units.size()), status);
  ASSERT_EQ(status, 0);
}

void read(tState& s, long entries, tType type) {
  made(s, entries, type);
  s.bytes = bytesOf(*s.source);
  s.target.emplace();
  nKAPLO100::tByteStreamReader reader(s.bytes.data(), static_cast<u32>(s.bytes.size()));
  i32 status = 0;
  s.target->readExternal(reader, status);
  ASSERT_EQ(status, 0);
}

const std::vector<tPath>& paths() {
  static const std::vector<tPath> kPaths = {
      {"set", [](tState& s, long, tType) { s.source.emplace(); },
       [](tState& s, long entries, tType type) { fill(*s.source, entries, type); }},
      {"copy", made, [](tState& s, long, tType) { s.target.emplace(*s.source); }},
      {"copy of a copy", copied, [](tState& s, long, tType) { s.copy.emplace(*s.target); }},
      {"copy of a read description", read,
       [](tState& s, long, tType) { s.copy.emplace(*s.target); }},
      {"clone", made,
       [](tState& s, long, tType) {
         i32 status = 0;
         s.clone = nVELDRA100::objectCast<tDescription>(s.source->clone(status));
       }},
      {"write", written,
       [](tState& s, long, tType) {
         i32 status = 0;
         s.source->writeExternal(*s.writer, status);
       }},
      {"read",
       [](tState& s, long entries, tType type) {
         made(s, entries, type);
         s.bytes = bytesOf(*s.source);
         s.target.emplace();
       },
       [](tState& s, long, tType) {
         nKAPLO100::tByteStreamReader reader(s.bytes.data(), static_cast<u32>(s.bytes.size()));
         i32 status = 0;
         s.target->readExternal(reader, status);
       }},
      {"destroy of set values", made, [](tState& s, long, tType) { s.source.reset(); }},
      {"destroy of copied values", copied, [](tState& s, long, tType) { s.target.reset(); }},
      {"destroy of cloned values", cloned,
       [](tState& s, long, tType) {
         destroyThroughClass(s.clone);
         s.clone = nullptr;
       }},
      {"destroy of read values", read, [](tState& s, long, tType) { s.target.reset(); }},
  };
  return kPaths;
}

tEntryCounts countsOf(const tPath& path, long entries, tType type) {
  tState state;
  path.prepare(state, entries, type);
  const tEntryCounts counts = entryCountsOf([&] { path.measured(state, entries, type); });
  if (state.clone != nullptr) destroyThroughClass(state.clone);
  return counts;
}

tEntryCounts times(const tEntryCounts& c, long n) {
  return {c.kaplo * n,   c.qel * n,         c.halvek * n,
          c.atomics * n, c.allocations * n, c.nullReleases * n};
}

tEntryCounts dividedExactly(const tEntryCounts& c, long n) {
  const tEntryCounts quotient = {c.kaplo / n,   c.qel / n,         c.halvek / n,
                                 c.atomics / n, c.allocations / n, c.nullReleases / n};
  EXPECT_EQ(times(quotient, n), c) << "a count that does not grow by whole entries";
  return quotient;
}

tCost costOf(const tPath& path, tType type) {
  const tEntryCounts fewer = countsOf(path, kFewer, type);
  const tEntryCounts more = countsOf(path, kMore, type);
  const tEntryCounts perEntry = dividedExactly(more - fewer, kMore - kFewer);
  return {perEntry, fewer - times(perEntry, kFewer)};
}

// The expected cost of each path, for values of the four numeric types and for wide strings.
struct tExpected {
  const char* path;
  tCost numbers;
  tCost wideStrings;
};

// Each count is {calls into the broker, into the platform layer, into the status library,
// atomic operations, allocations, releases of null}; the rows give, for numbers and for wide
// strings, {per entry, per operation}.
//
// Per entry: a set makes one value object through its class (newInstance; the allocation
// updates the live count atomically) and a wide string's units. A copy or clone of a value is a
// new object of its class (newInstance) that then records the registry's class under its name
// (one trade of the class record: a reference taken). Writing a value is the ID, the presence
// flag and the object (its data type and value inside); reading it is the same three reads, the
// broker's lookup by name (which takes no lock; the registry's library taken for the handle,
// taken again as it is traded into the new object's record, and dropped with the handle), the
// cast to the broker's iExternalizable and the two reads of the body. Destroying a value hands
// it to the class its data type names (deleteInstance), then the broker's four base destructors
// run; a value whose record holds a library reference drops it as its record goes (one atomic,
// counted as a call of its own since it runs after the destructor's body), and the storage is
// given back.
//
// Per operation: the growth of the entry list (4 allocations, the 3 earlier storages given
// back) where entries are appended one by one, the room a copy or clone takes for the whole
// list at once (one allocation), a copy's one lookup by name per class and its assignment of
// the broker part, the status record, and for a write the entry count and the status record's
// stream form (into a writer that already has room). The releases of null per operation are the
// status library's (a status record reset, the reader's name buffers); the component hands
// none.
const std::vector<tExpected> kExpected = {
    {"set", {{1, 1, 0, 1, 1, 0}, {0, 7, 0, 7, 4, 0}}, {{1, 2, 0, 2, 2, 0}, {0, 7, 0, 7, 4, 0}}},
    {"copy", {{2, 1, 0, 2, 1, 0}, {5, 2, 2, 5, 1, 1}}, {{2, 2, 0, 3, 2, 0}, {5, 2, 2, 5, 1, 1}}},
    {"copy of a copy",
     {{2, 1, 0, 2, 1, 0}, {5, 2, 2, 5, 1, 1}},
     {{2, 2, 0, 3, 2, 0}, {5, 2, 2, 5, 1, 1}}},
    {"copy of a read description",
     {{2, 1, 0, 2, 1, 0}, {5, 2, 2, 5, 1, 1}},
     {{2, 2, 0, 3, 2, 0}, {5, 2, 2, 5, 1, 1}}},
    {"clone", {{2, 1, 0, 2, 1, 0}, {6, 3, 3, 6, 2, 1}}, {{2, 2, 0, 3, 2, 0}, {6, 3, 3, 6, 2, 1}}},
    {"write", {{5, 0, 0, 0, 0, 0}, {3, 0, 1, 0, 0, 0}}, {{5, 0, 0, 0, 0, 0}, {3, 0, 1, 0, 0, 0}}},
    {"read", {{6, 1, 0, 4, 1, 0}, {5, 11, 2, 7, 4, 4}}, {{6, 2, 0, 5, 2, 0}, {5, 11, 2, 7, 4, 4}}},
    {"destroy of set values",
     {{5, 1, 0, 1, 0, 0}, {4, 2, 2, 1, 0, 1}},
     {{5, 2, 0, 2, 0, 0}, {4, 2, 2, 1, 0, 1}}},
    {"destroy of copied values",
     {{6, 1, 0, 2, 0, 0}, {4, 2, 2, 1, 0, 1}},
     {{6, 2, 0, 3, 0, 0}, {4, 2, 2, 1, 0, 1}}},
    {"destroy of cloned values",
     {{6, 1, 0, 2, 0, 0}, {5, 3, 3, 2, 0, 1}},
     {{6, 2, 0, 3, 0, 0}, {5, 3, 3, 2, 0, 1}}},
    {"destroy of read values",
     {{6, 1, 0, 2, 0, 0}, {4, 2, 2, 1, 0, 1}},
     {{6, 2, 0, 3, 0, 0}, {4, 2, 2, 1, 0, 1}}},
};

const tExpected& expectedFor(const std::string& path) {
  for (const tExpected& expected : kExpected) {
    if (path == expected.path) return expected;
  }
  ADD_FAILURE() << "no expected cost for " << path;
  return kExpected.front();
}

class EntryCountsTest : public tLeakCheckedTest {};

const tType kTypes[] = {tType::kI32, tType::kU32, tType::kU64, tType::kF64, tType::kWideString};

// Calls `check` with the measured cost of every path whose name begins with `prefix`, for every
// value type.
template <class tCheck>
void forEachPath(const std::string& prefix, tCheck&& check) {
  for (const tPath& path : paths()) {
    if (std::string(path.name).compare(0, prefix.size(), prefix) != 0) continue;
    for (tType type : kTypes) {
      SCOPED_TRACE(std::string(path.name) + ", " + nameOf(type));
      check(path, type, costOf(path, type));
    }
  }
}

TEST_F(EntryCountsTest, EveryMainPathCostsWhatItsRowStates) {
  forEachPath("", [](const tPath& path, tType type, const tCost& measured) {
    const tExpected& expected = expectedFor(path.name);
    const tCost& cost = type == tType::kWideString ? expected.wideStrings : expected.numbers;
    EXPECT_EQ(measured.perEntry, cost.perEntry) << "per entry";
    EXPECT_EQ(measured.perOperation, cost.perOperation) << "per operation";
  });
}

TEST_F(EntryCountsTest, CopyAndCloneAskTheBrokerAtMostTwicePerValue) {
  for (const char* prefix : {"copy", "clone"}) {
    forEachPath(prefix, [](const tPath&, tType, const tCost& measured) {
      EXPECT_LE(measured.perEntry.kaplo, 2);
    });
  }
}

// A value goes back to its class without a class handle that trades a library reference: the
// atomics of its destruction are its storage given back (one per release, each a call into the
// platform layer) and at most the one reference its own record holds.
TEST_F(EntryCountsTest, DestroyingAValueTradesNoReference) {
  forEachPath("destroy", [](const tPath&, tType, const tCost& measured) {
    EXPECT_LE(measured.perEntry.atomics - measured.perEntry.qel, 1);
  });
}

TEST_F(EntryCountsTest, NoPathHandsTheAllocatorNullForAnEntry) {
  forEachPath("", [](const tPath&, tType, const tCost& measured) {
    EXPECT_EQ(measured.perEntry.nullReleases, 0);
  });
}

// The counts are each thread's own: what another thread does meanwhile is neither counted here
// nor lost from its own counts.
TEST_F(EntryCountsTest, EachThreadCountsOnlyItsOwnCalls) {
  const tCountingEntries counting;
  const tEntryCounts before = currentEntryCounts();
  tEntryCounts other;
  std::thread worker([&other] {
    other = entryCountsOf([] {
      tDescription description;
      fill(description, kFewer, tType::kI32);
    });
  });
  worker.join();
  EXPECT_EQ(currentEntryCounts() - before, tEntryCounts{});
  // Set and destroyed: per entry 6 broker calls and 2 platform calls, beside the list's growth.
  EXPECT_EQ(other.kaplo, 6 * kFewer + 4);
  EXPECT_EQ(other.allocations, kFewer + 4);
}

// Containers that hold no storage give nothing back: destroying them calls nothing.
TEST_F(EntryCountsTest, EmptyContainersCostNoCall) {
  const tEntryCounts counts = entryCountsOf([] {
    const tWideString empty;
    nVELDRA100::tNarrowString moved(nVELDRA100::tNarrowString("text"));
    const nVELDRA100::tNarrowString target(std::move(moved));
    const nVELDRA100::tVector<i32> none;
  });
  // The one text's storage and its release; the empty and moved-from containers call nothing.
  EXPECT_EQ(counts, (tEntryCounts{0, 2, 0, 2, 1, 0}));
}

// convertToWideString widens its text straight into the string it returns: one allocation, none
// for a text of up to the seven units a wide string keeps inside itself, and nothing else of the
// outside libraries on success.
template <class T>
void expectAllocations(T value, i32 allocations) {
  nHALVEK100::tStatus2 status;
  std::optional<tWideString> text;
  const tEntryCounts counts =
      entryCountsOf([&] { text.emplace(nVELDRA100::convertToWideString(value, status)); });
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_FALSE(text->empty());
  EXPECT_EQ(counts, (tEntryCounts{0, allocations, 0, allocations, allocations, 0}));
}

TEST_F(EntryCountsTest, ConvertToWideStringMakesOneAllocationAtMost) {
  expectAllocations(static_cast<i32>(-5), 0);
  expectAllocations(static_cast<i32>(-2147483647), 1);
  expectAllocations(static_cast<u32>(4000000000u), 1);
  expectAllocations(u64(0xFFFFFFFF, 0xFFFFFFFF), 1);
  expectAllocations(1.5, 1);
  expectAllocations(-2.5e-300, 1);
}

}  // namespace
}  // namespace zudirodTest
