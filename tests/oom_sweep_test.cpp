// Out-of-memory sweep over every public operation that allocates, on the sweep engine of
// allocationSweep.h: each operation runs with its 1st allocation failing, then its 2nd, and so on
// (alone and with every later one), and must end with sound objects, the code its row states for
// the allocation that failed, the number of allocations its row states, and every allocation
// given back.
//
// One table drives the sweep (sweepTable, at the end). A row names the operation, the number of
// allocations it makes and the codes it gives, and builds on one of the row kinds below, each of
// which says what its operation returns as its code. Adding an operation is adding a row. Each
// row prints how many allocations it swept and how many failures it injected.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "halvek/testing_trace.h"
#include "kaplo/byte_stream.h"
#include "kaplo/guid.h"
#include "kaplo/status_codes.h"
#include "kaplo/testing.h"
#include "objects/codegen/veldra/classList.h"
#include "objects/codegen/veldra/ssMain.h"
#include "qel/guid.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "qel/testing_devices.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/conflictingFixtures.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/streamBytes.h"
#include "zudirod/_utilities.h"
#include "zudirod/objectCast.h"
#include "zudirod/qelDevGuidUtils.h"
#include "zudirod/statusCodes.h"
#include "zudirod/stringUtilities.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace {

using namespace zudirodTest;
using namespace nVELDRA100;
using nKAPLO100::iCloneable;
using nKAPLO100::iExternalizable;
using nKAPLO100::tByteStreamReader;
using nKAPLO100::tByteStreamWriter;
using nKAPLO100::tGUID;
using nKAPLO100::tObject;

typedef tGenericStatusDescription tGeneric;
typedef tGenericStatusDescriptionWithF64 tWithF64;
typedef tConflictingAttributesStatusDescription tConflicting;
typedef tDeviceGUIDStatusDescription tDeviceGuid;
typedef std::vector<u8> tBytes;

// ---- The sweep ----

class OomSweep : public ::testing::TestWithParam<tSweepRow> {};

TEST_P(OomSweep, EveryAllocationFailsInTurn) {
  const tSweepRow& row = GetParam();
  const u32 allocations = sweep(row);
  std::printf("[ swept    ] %-58s %4u allocations %5u injected failures\n", row.name.c_str(),
              allocations, 2 * allocations);
  RecordProperty("allocations", static_cast<int>(allocations));
  RecordProperty("injectedFailures", static_cast<int>(2 * allocations));
}

std::string testNameOf(const ::testing::TestParamInfo<tSweepRow>& info) {
  std::string name;
  for (char c : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// ---- Sound objects ----

// An object is left sound when its stream form writes without error and reads back into a new
// object that writes the very same bytes.
template <class tObjectType>
void expectSound(const tObjectType& object) {
  const tBytes bytes = streamBytesOf(object);
  tObjectType again;
  tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  again.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(streamBytesOf(again), bytes);
}

void destroyThroughClass(tObject* object) {
  if (object == nullptr) return;
  i32 status = 0;
  object->getClass(status).deleteInstance(object, status);
  EXPECT_EQ(status, 0);
}

// ---- What each description holds ----

void fill(tGeneric& d) { fillRich(d); }
void fill(tWithF64& d) { fillRich(d); }
void fill(tDeviceGuid& d) { d.setGUID(kGuidB); }
void fill(tConflicting& d) {
  d.set(7, i32{-1});
  d.set(7, u32{2});
  d.set(8, u64(3, 4));
  d.set(9, 2.5);
  d.set(10, wide(u"w\u00e9rt of ten"));
}

// Other content, for operations that replace what a description holds.
void fillOther(tGeneric& d) {
  d.set(usage(40), vectorOf<i32>({9, 8, 7}));
  d.set(usage(41), wide(u"older text"));
}
void fillOther(tWithF64& d) {
  d.set(usage(42), 0.25);
  fillOther(static_cast<tGeneric&>(d));
}

void expectSameContent(const tGeneric& d, const tGeneric& expected) {
  EXPECT_EQ(contentsOf(d), contentsOf(expected));
}
void expectSameContent(const tWithF64& d, const tWithF64& expected) {
  EXPECT_EQ(f64sOf(d), f64sOf(expected));
  EXPECT_EQ(contentsOf(d), contentsOf(expected));
}

// The code a description records. The device-GUID description holds no status record, and a
// variant value reports nothing itself: a string that got no storage comes out short and says
// so through storageFailed.
template <class tDescription>
i32 codeOf(const tDescription& d) {
  return d.getStatus().getCode();
}
i32 codeOf(const tDeviceGuid&) { return 0; }
template <class T>
i32 codeOf(const tVariantAttributeData<T>&) {
  return 0;
}

// ---- Recording forms ----

// The arguments of the recording forms, built before the operation runs. Every wide string, and
// every 8-bit one that becomes a wide string, is longer than the seven units a wide string keeps
// inside itself, so that each takes storage that can fail.
struct tArguments {
  tI32Vector i32s = vectorOf<i32>({1, -2, 3});
  tU32Vector u32s = vectorOf<u32>({4, 5});
  tU64Vector u64s = vectorOf({u64(6, 7), u64(8, 9)});
  tGUIDVector guids = vectorOf({kGuidA, kGuidB});
  tWideString text = wide(u"a\tb\nc and more");
  tWideStringVector texts = wideVector({u"x\ty and more", u"", u"z of the vector"});
  tNarrowString narrowText = narrow("narrow\ttext");
  tNarrowStringVector narrowTexts = narrowVector({"p of the vector", "q\nr of the vector"});
  tF64Vector f64s = vectorOf<f64>({1.5, -0.0});
};

template <class tDescription>
struct tRecording {
  tArguments arguments;
  tDescription target;
};

template <class tDescription>
using tRecord = std::function<void(tDescription&, const tArguments&)>;

// A recording form on a new description; its code is the description's. Without a failure the
// description holds what the same call records when storage never runs out.
template <class tDescription>
tSweepRow recordingRow(std::string name, u32 allocations, tCodes codes,
                       tRecord<tDescription> record) {
  typedef tRecording<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), [](tState&) {},
      [record](tState& s) {
        record(s.target, s.arguments);
        return codeOf(s.target);
      },
      [record](tState& s, const tRun& run) {
        if (!run.reached) {
          tDescription expected;
          record(expected, s.arguments);
          expectSameContent(s.target, expected);
        }
        expectSound(s.target);
      });
}

// ---- Objects made through the broker ----

// The part of a row's state that a clone or a read through the broker's byte stream fills in;
// the objects made go back through their class with the state.
struct tMadeObjects {
  tBytes input;  // the bytes a reading operation reads
  i32 status = 0;
  iCloneable* clone = nullptr;
  iExternalizable* read = nullptr;
  tByteStreamWriter writer;

  ~tMadeObjects() {
    destroyThroughClass(clone != nullptr ? &clone->___ORBGetTObject() : nullptr);
    destroyThroughClass(read);
  }
};

template <class tState>
void writeSourceAsInput(tState& s) {
  s.input = objectBytesOf(s.source);
}

// The object a clone or a read made, as tClassType; null when there is none.
template <class tClassType>
tClassType* cloneMade(const tMadeObjects& s) {
  return s.clone == nullptr ? nullptr
                            : nVELDRA100::objectCast<tClassType>(&s.clone->___ORBGetTObject());
}
template <class tClassType>
tClassType* readMade(const tMadeObjects& s) {
  return nVELDRA100::objectCast<tClassType>(s.read);
}

// The code of a clone or a read through the broker: the broker's status when it handed out no
// object, else the code of the object handed out, whose making left the broker's status at 0.
template <class tClassType>
i32 codeOfMade(const tMadeObjects& s, bool handedOut, const tClassType* made) {
  if (!handedOut) return s.status;
  EXPECT_EQ(s.status, 0) << "an object was handed out with a negative status";
  EXPECT_NE(made, nullptr) << "the object made is of another class";
  return made == nullptr ? s.status : codeOf(*made);
}

template <class tClassType, class tState>
i32 cloneSource(tState& s) {
  s.clone = s.source.clone(s.status);
  return codeOfMade(s, s.clone != nullptr, cloneMade<tClassType>(s));
}

template <class tClassType>
i32 readObjectFromInput(tMadeObjects& s) {
  tByteStreamReader reader(s.input.data(), static_cast<u32>(s.input.size()));
  s.read = reader.readObject(s.status);
  return codeOfMade(s, s.read != nullptr, readMade<tClassType>(s));
}

// ---- Whole descriptions: copy, assignment, clone, stream forms ----

// One state serves every row on whole descriptions: a filled source and its stream form, and
// whatever the operation makes.
template <class tDescription>
struct tWhole : tMadeObjects {
  tDescription source;
  tBytes sourceStream;
  tDescription target;
  std::optional<tDescription> copy;
};

template <class tDescription>
void fillSource(tWhole<tDescription>& s) {
  fill(s.source);
  s.sourceStream = streamBytesOf(s.source);
}

// Without a failure the result equals the source and writes the same stream.
template <class tDescription>
void expectLikeSource(const tWhole<tDescription>& s, const tDescription& result) {
  EXPECT_TRUE(result == s.source);
  EXPECT_EQ(streamBytesOf(result), s.sourceStream);
}

// A description made from the source is like the source when the operation met no failure, and
// sound either way.
template <class tDescription>
void expectMadeFromSource(const tWhole<tDescription>& s, const tDescription& result,
                          const tRun& run) {
  if (!run.reached) expectLikeSource(s, result);
  expectSound(result);
}

// Copy construction; the code is the copy's.
template <class tDescription>
tSweepRow copyRow(std::string name, u32 allocations, tCodes codes) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), fillSource<tDescription>,
      [](tState& s) { return codeOf(s.copy.emplace(s.source)); },
      [](tState& s, const tRun& run) {
        expectMadeFromSource(s, *s.copy, run);
        EXPECT_EQ(streamBytesOf(s.source), s.sourceStream);
      });
}

// Assignment to a new description; the code is the target's.
template <class tDescription>
tSweepRow assignmentRow(std::string name, u32 allocations, tCodes codes) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), fillSource<tDescription>,
      [](tState& s) { return codeOf(s.target = s.source); },
      [](tState& s, const tRun& run) { expectMadeFromSource(s, s.target, run); });
}

// Assignment over other content; the code is the target's. Once storage is back, assigning
// again gives the source's content whatever the failed assignment left.
template <class tDescription>
tSweepRow assignmentOverContentRow(std::string name, u32 allocations, tCodes codes) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes),
      [](tState& s) {
        fillSource(s);
        fillOther(s.target);
      },
      [](tState& s) { return codeOf(s.target = s.source); },
      [](tState& s, const tRun& run) {
        expectMadeFromSource(s, s.target, run);
        tDescription again;
        fillOther(again);
        again = s.source;
        s.target = s.source;
        expectSameContent(s.target, again);
      });
}

// A clone that got no object from the broker is null with the allocator's code; one that got
// its object but not all the storage for the copy is the new description reporting it.
template <class tDescription>
tSweepRow cloneRow(std::string name, u32 allocations, tCodes codes) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), fillSource<tDescription>,
      [](tState& s) { return cloneSource<tDescription>(s); },
      [](tState& s, const tRun& run) {
        if (const tDescription* clone = cloneMade<tDescription>(s)) {
          expectMadeFromSource(s, *clone, run);
        }
      });
}

template <class tDescription>
i32 readSourceInto(tWhole<tDescription>& s, tDescription& target) {
  tByteStreamReader reader(s.sourceStream.data(), static_cast<u32>(s.sourceStream.size()));
  target.readExternal(reader, s.status);
  return s.status;
}

// readExternal into a new description; the code is the reader's status. After a failure the
// description records `codeOfDescription`: -50352 for a generic description, 0 for a
// conflicting-attributes one, which reports in the reader's status only.
template <class tDescription>
tSweepRow readExternalRow(std::string name, u32 allocations, tCodes codes, i32 codeOfDescription) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), fillSource<tDescription>,
      [](tState& s) { return readSourceInto(s, s.target); },
      [codeOfDescription](tState& s, const tRun& run) {
        if (run.reached) {
          EXPECT_EQ(codeOf(s.target), codeOfDescription);
        } else {
          expectLikeSource(s, s.target);
        }
        expectSound(s.target);
      });
}

// The byte writer that cannot grow reports kStatusNoStorage and keeps what it wrote before.
template <class tDescription>
tSweepRow writeExternalRow(std::string name, u32 allocations, tCodes codes) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), fillSource<tDescription>,
      [](tState& s) {
        s.source.writeExternal(s.writer, s.status);
        return s.status;
      },
      [](tState& s, const tRun& run) {
        const tBytes written = bytesOf(s.writer);
        if (run.reached) {
          ASSERT_LE(written.size(), s.sourceStream.size());
          EXPECT_TRUE(std::equal(written.begin(), written.end(), s.sourceStream.begin()));
        } else {
          EXPECT_EQ(written, s.sourceStream);
        }
      });
}

// readObject either hands out the object or, failing, nothing: the reader destroys what it
// made. The code is the reader's status, or that of the description handed out, which may
// itself report the storage it lacked.
template <class tDescription>
tSweepRow readObjectRow(std::string name, u32 allocations, tCodes codes) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes),
      [](tState& s) {
        fillSource(s);
        writeSourceAsInput(s);
      },
      [](tState& s) { return readObjectFromInput<tDescription>(s); },
      [](tState& s, const tRun& run) {
        if (const tDescription* read = readMade<tDescription>(s)) {
          expectMadeFromSource(s, *read, run);
        }
      });
}

// ---- Descriptions whose record holds an error ----

// A source made invalid by a value that got no storage: -50352 for a generic description, the
// allocator's code for a conflicting-attributes one whose value object could not be made.
template <class tDescription>
void fillInvalidSource(tWhole<tDescription>& s) {
  fill(s.source);
  const tWideString lost = wide(u"lost on its way");
  qelTestFailAllocation(1, false);
  if constexpr (std::is_same<tDescription, tConflicting>::value) {
    s.source.set(11, u32{5});
  } else {
    s.source.set(usage(30), lost);
  }
  qelTestStopFailingAllocations();
  EXPECT_FALSE(s.source.isValid());
  s.sourceStream = streamBytesOf(s.source);
}

// The record travels with the description: the result holds the source's code whatever fails.
// The place the record names is the one thing a lack of storage may cost, and nothing reports
// that. The code is the reader's status (0 for a copy).
template <class tDescription>
tSweepRow invalidSourceRow(std::string name, u32 allocations, tCodes codes,
                           std::function<i32(tWhole<tDescription>&)> operation,
                           std::function<const tDescription&(tWhole<tDescription>&)> result) {
  typedef tWhole<tDescription> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), fillInvalidSource<tDescription>,
      std::move(operation), [result](tState& s, const tRun& run) {
        const tDescription& r = result(s);
        if (!run.reached) {
          EXPECT_EQ(streamBytesOf(r.getStatus()), streamBytesOf(s.source.getStatus()));
        }
        if (run.code >= 0) {
          EXPECT_EQ(codeOf(r), codeOf(s.source));
        }
        expectSound(r);
      });
}

// The device-GUID description allocates only when the broker makes one; then the clone is null
// with the allocator's code.
tSweepRow deviceGuidCloneRow(u32 allocations, tCodes codes) {
  typedef tWhole<tDeviceGuid> tState;
  return sweepRow<tState>(
      "device GUID clone", allocations, std::move(codes), fillSource<tDeviceGuid>,
      [](tState& s) { return cloneSource<tDeviceGuid>(s); },
      [](tState& s, const tRun& run) {
        if (!run.reached) {
          ASSERT_NE(cloneMade<tDeviceGuid>(s), nullptr);
          expectLikeSource(s, *cloneMade<tDeviceGuid>(s));
        }
      });
}

// ---- Variant values ----

template <class T>
struct tVariants : tMadeObjects {
  tVariantAttributeData<T> source;
  tVariantAttributeData<T> target;
  T value = T();
  std::optional<T> got;  // what getValue handed out
};

template <class T>
void fillVariant(tVariants<T>& s, T value) {
  s.value = value;
  s.source.initialize(value);
}

// A value made while a failure was reached lacks its string's storage; one made without is
// equal to the source.
template <class T>
void expectVariant(const tVariantAttributeData<T>& result, const tVariants<T>& s, bool reached) {
  EXPECT_EQ(result.getDataType(), tVariantAttributeData<T>::kDataType);
  EXPECT_EQ(result.storageFailed(), reached);
  if (!reached) {
    EXPECT_TRUE(result == s.source);
  }
}

template <class T>
tSweepRow variantCloneRow(std::string name, u32 allocations, tCodes codes, T value) {
  typedef tVariants<T> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes), [value](tState& s) { fillVariant(s, value); },
      [](tState& s) { return cloneSource<tVariantAttributeData<T>>(s); },
      [](tState& s, const tRun& run) {
        if (const auto* clone = cloneMade<tVariantAttributeData<T>>(s)) {
          expectVariant(*clone, s, run.reached);
        }
      });
}

// A variant read from a stream reports a string it could not store as -50352, so readObject
// fails with it and destroys the object.
template <class T>
tSweepRow variantReadObjectRow(std::string name, u32 allocations, tCodes codes, T value) {
  typedef tVariants<T> tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes),
      [value](tState& s) {
        fillVariant(s, value);
        writeSourceAsInput(s);
      },
      [](tState& s) { return readObjectFromInput<tVariantAttributeData<T>>(s); },
      [](tState& s, const tRun& run) {
        if (const auto* read = readMade<tVariantAttributeData<T>>(s)) {
          expectVariant(*read, s, run.reached);
        }
      });
}

typedef tVariants<tWideString> tText;

tSweepRow variantInitializeRow(u32 allocations, tCodes codes) {
  return sweepRow<tText>(
      "variant<wide string> initialize", allocations, std::move(codes),
      [](tText& s) { s.value = wide(u"variant text"); },
      [](tText& s) {
        s.target.initialize(s.value);
        return 0;
      },
      [](tText& s, const tRun& run) {
        s.source.initialize(s.value);
        expectVariant(s.target, s, run.reached);
      });
}

tSweepRow variantAssignmentRow(u32 allocations, tCodes codes) {
  return sweepRow<tText>(
      "variant<wide string> assignment", allocations, std::move(codes),
      [](tText& s) { fillVariant(s, wide(u"variant text")); },
      [](tText& s) {
        s.target = s.source;
        return 0;
      },
      [](tText& s, const tRun& run) { expectVariant(s.target, s, run.reached); });
}

// The wide-string value hands out a copy, which without storage comes out empty and flagged.
tSweepRow variantGetValueRow(u32 allocations, tCodes codes) {
  return sweepRow<tText>(
      "variant<wide string> getValue", allocations, std::move(codes),
      [](tText& s) { fillVariant(s, wide(u"variant text")); },
      [](tText& s) {
        s.got.emplace(s.source.getValue());
        return 0;
      },
      [](tText& s, const tRun& run) {
        EXPECT_EQ(s.got->failed(), run.reached);
        EXPECT_EQ(plain(*s.got), run.reached ? u"" : u"variant text");
      });
}

// ---- Conflicting attributes: set ----

struct tConflictingSet {
  tConflicting target;
  std::vector<tEntry> before;  // the entries held before the set
};

// set on a new description (`onto` leaves it empty) or on one that holds entries (`onto` is
// fill); the code is the description's. The entries held before stay as they were; the new one
// is there whole after a set without failure, and after one with it is missing, or there without
// its value or with its string empty.
template <class T>
tSweepRow conflictingSetRow(std::string name, u32 allocations, tCodes codes, T value,
                            void (*onto)(tConflicting&)) {
  typedef tConflictingSet tState;
  return sweepRow<tState>(
      std::move(name), allocations, std::move(codes),
      [onto](tState& s) {
        onto(s.target);
        s.before = entriesOf(s.target);
      },
      [value](tState& s) {
        s.target.set(21, value);
        return codeOf(s.target);
      },
      [value](tState& s, const tRun& run) {
        const std::vector<tEntry> entries = entriesOf(s.target);
        ASSERT_GE(entries.size(), s.before.size());
        EXPECT_EQ(std::vector<tEntry>(entries.begin(), entries.begin() + s.before.size()),
                  s.before);
        tConflicting expected;
        expected.set(21, value);
        const tEntry added = entriesOf(expected).front();
        if (!run.reached) {
          EXPECT_EQ(entries.size(), s.before.size() + 1);
          EXPECT_EQ(entries.back(), added);
        } else if (entries.size() > s.before.size()) {
          // The entry came without its value object, or with a string that got no storage.
          EXPECT_EQ(entries.size(), s.before.size() + 1);
          const tEntry absent{21, "absent", ""};
          const tEntry shortened{21, added.className, added.value.substr(0, 2)};
          EXPECT_TRUE(entries.back() == absent || entries.back() == shortened)
              << ::testing::PrintToString(entries.back());
        }
        expectSound(s.target);
      });
}

void nothing(tConflicting&) {}

// ---- Module load and unload ----

struct tModule {
  u32 classesAtStart = 0;
  std::vector<std::string> namesAtStart;
  i32 countAfterLoad = 0;
  std::vector<std::string> namesAfterLoad;
  u32 traceCallsOfLoad = 0;
  u32 classesAfterUnload = 0;

  // The module was loaded when the process started; the sweep's setup unloads it, and it is
  // loaded again afterwards, so that the other rows find the classes registered.
  ~tModule() { ssMain(0); }
};

std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  for (u32 i = 0; const char* name = kaploTestRegisteredClassName(i); ++i) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// Phase 0's allocations: room for one termination entry per step (the count, each class of the
// list, each kept default object), then the copy of each class's name and each kept object.
constexpr u32 kKeptObjects = 5;
constexpr u32 kModuleSteps = 1 + nVELDRA100::tComponentClasses::kCount + kKeptObjects;
constexpr u32 kModuleAllocations =
    kModuleSteps + nVELDRA100::tComponentClasses::kCount + kKeptObjects;

// The code is phase 0's result. Phase 0 first makes room for every termination entry it may
// need: without it no step runs, it says so on the trace stream and fails with the allocator's
// code. With the room, every step runs and a class whose name or kept object got no storage is
// still registered under its own name. Phase 1 afterwards leaves the registry as it was.
tSweepRow moduleRow(u32 allocations, tCodes codes) {
  return sweepRow<tModule>(
      "module load and unload (ssMain 0, then 1)", allocations, std::move(codes),
      [](tModule& s) {
        s.namesAtStart = registeredNames();
        ssMain(1);
        s.classesAtStart = kaploTestRegisteredClassCount();
        ASSERT_EQ(getModuleLifecycleState().initialisationCount, 0);
      },
      [](tModule& s) {
        halvekTestCaptureTrace(true);
        const i32 result = ssMain(0);
        s.traceCallsOfLoad = halvekTestCallCount();
        halvekTestCaptureTrace(false);
        s.countAfterLoad = getModuleLifecycleState().initialisationCount;
        s.namesAfterLoad = registeredNames();
        // A load that built nothing leaves nothing to unload: phase 1 would only count down.
        if (s.countAfterLoad == 1) ssMain(1);
        s.classesAfterUnload = kaploTestRegisteredClassCount();
        return result;
      },
      [](tModule& s, const tRun& run) {
        if (run.code == 0) {
          EXPECT_EQ(s.countAfterLoad, 1);
          EXPECT_EQ(s.namesAfterLoad, s.namesAtStart) << "a class lost its name";
          EXPECT_EQ(s.traceCallsOfLoad, 0u);
        } else {
          EXPECT_EQ(s.countAfterLoad, 0);
          EXPECT_EQ(s.namesAfterLoad.size(), s.classesAtStart);
          EXPECT_EQ(s.traceCallsOfLoad, 4u) << "one traced line";
        }
        EXPECT_EQ(s.classesAfterUnload, s.classesAtStart);
        EXPECT_EQ(qelTestLiveAllocations(), run.liveAfterSetup);
      });
}

// ---- Device lookup ----

struct tDevices {
  iDevice* wanted = nullptr;
  iDevice* found = nullptr;
  tSSGUID readBack = {{0, 0, 0, 0}};
  nHALVEK100::tStatus2 status;

  ~tDevices() { qelTestResetDevices(); }
};

tSSGUID ssGuidOf(const tGUID& guid) {
  return {{guid.value[0], guid.value[1], guid.value[2], guid.value[3]}};
}

// A device of another kind holding the GUID, one of the kind "user" holding another GUID, then
// the wanted "daq" device and a later one holding the same GUID, which a lookup that could not
// examine the wanted device must not find in its place.
void addDevices(tDevices& s) {
  qelTestResetDevices();
  qelTestSetDeviceGuid(qelTestAddDevice(0x41424344), kGuidSelectorDevice, ssGuidOf(kGuidA));
  qelTestSetDeviceGuid(qelTestAddDevice(kDeviceKindUser), kGuidSelectorDevice, ssGuidOf(kGuidB));
  s.wanted = qelTestAddDevice(kDeviceKindDaq);
  qelTestSetDeviceGuid(s.wanted, kGuidSelectorDevice, ssGuidOf(kGuidA));
  qelTestSetDeviceGuid(qelTestAddDevice(kDeviceKindUser), kGuidSelectorDevice, ssGuidOf(kGuidA));
}

// The same devices, looked up by a caller whose record holds a warning.
void addDevicesWarned(tDevices& s) {
  addDevices(s);
  s.status.setCode(6, "caller", "oom_sweep_test", 1);
}

// The code is the lookup's status. The tree's device list and the lookup's copy of it are the
// first two allocations: without either the lookup examines nothing and reports the shortage.
// Every later allocation is made while a device is examined: a device's attribute record, and
// with a warning held the copy of the caller's record each device reports into, which keeps its
// code without storage. A record that cannot be had is the platform's out-of-memory, which the
// lookup reports with no device, since the device it could not read may be the holder; else the
// wanted device is found.
void expectLookup(const tDevices& s, const tRun& run) {
  if (run.code < 0) {
    EXPECT_EQ(s.found, nullptr);
  } else {
    EXPECT_EQ(s.found, s.wanted);
  }
}

tSweepRow lookupRow(std::string name, u32 allocations, tCodes codes, void (*devices)(tDevices&),
                    void (*lookup)(tDevices&)) {
  return sweepRow<tDevices>(
      std::move(name), allocations, std::move(codes), devices,
      [lookup](tDevices& s) {
        lookup(s);
        return s.status.getCode();
      },
      expectLookup);
}

void lookUpBySSGuid(tDevices& s) {
  getQelDeviceFromGuid(ssGuidOf(kGuidA), kGuidSelectorDevice, s.found, s.status);
}
void lookUpByGuid(tDevices& s) {
  getQelDeviceFromGuid(kGuidA, kGuidSelectorDevice, s.found, s.status);
}

tSweepRow getGuidRow(u32 allocations, tCodes codes) {
  return sweepRow<tDevices>(
      "getGuidFromQelDevice", allocations, std::move(codes), addDevices,
      [](tDevices& s) {
        getGuidFromQelDevice(s.wanted, kGuidSelectorDevice, s.readBack, s.status);
        return s.status.getCode();
      },
      [](tDevices& s, const tRun& run) {
        EXPECT_EQ(s.readBack, run.reached ? tSSGUID({{0, 0, 0, 0}}) : ssGuidOf(kGuidA));
      });
}

tSweepRow setGuidRow(u32 allocations, tCodes codes) {
  return sweepRow<tDevices>(
      "setGuidForDevice", allocations, std::move(codes), addDevices,
      [](tDevices& s) {
        setGuidForDevice(s.wanted, kGuidSelectorUser, kGuidB, 0x1234, s.status);
        return s.status.getCode();
      },
      [](tDevices&, const tRun& run) {
        if (run.reached) {
          EXPECT_EQ(qelTestAttributeWriteCount(), 0u);
        } else {
          ASSERT_EQ(qelTestAttributeWriteCount(), 1u);
          EXPECT_EQ(qelTestAttributeWrite(0).record.header, 0x1234u);
        }
      });
}

// ---- convertToWideString ----

struct tConversion {
  nHALVEK100::tStatus2 status;
  std::optional<tWideString> result;
};

// The code is the status the conversion reports into. The one allocation is the wide string
// returned, into which the text is widened: its failure leaves the result empty with its flag
// set, and the conversion's own check reports it. (The record's naming of the step takes
// storage of its own, but only on that failure path.)
template <class T>
tSweepRow conversionRow(std::string name, u32 allocations, tCodes codes, T value,
                        const std::u16string& text) {
  return sweepRow<tConversion>(
      std::move(name), allocations, std::move(codes), [](tConversion&) {},
      [value](tConversion& s) {
        s.result.emplace(convertToWideString(value, s.status));
        return s.status.getCode();
      },
      [text](tConversion& s, const tRun& run) {
        if (!run.reached) {
          EXPECT_EQ(plain(*s.result), text);
          EXPECT_FALSE(s.result->failed());
          return;
        }
        EXPECT_TRUE(s.result->empty());
        EXPECT_TRUE(s.result->failed());
        // The record names the step that saw the failure; with every later allocation failing
        // there is no storage for the name.
        const auto* where = s.status.getImplementationObject();
        if (run.andEveryLater) {
          EXPECT_EQ(where, nullptr);
        } else {
          ASSERT_NE(where, nullptr);
          EXPECT_STREQ(where->component, "zudirod");
          EXPECT_STREQ(where->file, "stringUtilities");
        }
      });
}

struct tNarrowConversion {
  nHALVEK100::tStatus2 status;
  tNarrowString source = narrow("8-bit text");
  tWideString target;
};

tSweepRow narrowConversionRow(u32 allocations, tCodes codes) {
  return sweepRow<tNarrowConversion>(
      "convertNarrowToWideString", allocations, std::move(codes), [](tNarrowConversion&) {},
      [](tNarrowConversion& s) {
        convertNarrowToWideString(s.source, s.target, s.status);
        return s.status.getCode();
      },
      [](tNarrowConversion& s, const tRun& run) {
        EXPECT_EQ(plain(s.target), run.reached ? u"" : u"8-bit text");
        EXPECT_EQ(s.target.failed(), run.reached);
      });
}

// ---- The table ----

// Each row: its name, the allocations its operation makes and the codes it gives when one of
// them fails (by allocation where they differ), then what the row kind needs.
std::vector<tSweepRow> sweepTable() {
  const tWideString text = wide(u"variant text");
  // Most storage the component keeps reports -50352.
  const tCodes storage = gives(kStatusContainerFailure);
  // A variant value object first, which gives the allocator's code, then storage of the
  // component's own (the value's string, or the list that takes the value).
  const tCodes valueThenStorage = gives({{1, kQelStatusOutOfMemory}, {2, kStatusContainerFailure}});
  // The tree's device list and the lookup's copy of it, then the devices' records: a record
  // that cannot be had is reported, never passed over for the next device holding the GUID.
  const tCodes lookup = gives({{1, kStatusContainerFailure}, {3, kQelStatusOutOfMemory}});
  return {
      recordingRow<tGeneric>("generic set(usage)", 1, storage,
                             [](tGeneric& d, const tArguments&) { d.set(usage(12)); }),
      recordingRow<tGeneric>("generic set(usage, i32)", 2, storage,
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), -5); }),
      recordingRow<tGeneric>("generic set(usage, i32 vector)", 2, storage,
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.i32s); }),
      recordingRow<tGeneric>("generic set(usage, u32)", 2, storage,
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), u32{5}); }),
      recordingRow<tGeneric>("generic set(usage, u32 vector)", 2, storage,
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.u32s); }),
      recordingRow<tGeneric>("generic set(usage, u64)", 2, storage,
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), u64(1, 2)); }),
      recordingRow<tGeneric>("generic set(usage, u64 vector)", 2, storage,
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.u64s); }),
      recordingRow<tGeneric>("generic set(usage, GUID)", 2, storage,
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), kGuidA); }),
      recordingRow<tGeneric>("generic set(usage, GUID vector)", 2, storage,
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.guids); }),
      recordingRow<tGeneric>("generic set(usage, wide string)", 3, storage,
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.text); }),
      recordingRow<tGeneric>("generic set(usage, wide string vector)", 5, storage,
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.texts); }),
      recordingRow<tGeneric>(
          "generic set(usage, 8-bit string)", 4, storage,
          [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.narrowText); }),
      recordingRow<tGeneric>(
          "generic set(usage, 8-bit string vector)", 8, storage,
          [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.narrowTexts); }),
      recordingRow<tGeneric>(
          "generic setWithAttributeID(usage, i32)", 2, storage,
          [](tGeneric& d, const tArguments&) { d.setWithAttributeID(usage(12), 11); }),
      recordingRow<tGeneric>(
          "generic setWithAttributeID(usage, i32 vector)", 2, storage,
          [](tGeneric& d, const tArguments& a) { d.setWithAttributeID(usage(12), a.i32s); }),
      recordingRow<tGeneric>(
          "generic setWithEnumAttrValue(usage, ID, i32)", 2, storage,
          [](tGeneric& d, const tArguments&) { d.setWithEnumAttrValue(usage(12), 11, 3); }),
      recordingRow<tGeneric>(
          "generic setWithEnumAttrValue(usage, ID, i32 vector)", 2, storage,
          [](tGeneric& d, const tArguments& a) { d.setWithEnumAttrValue(usage(12), 11, a.i32s); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, i32)", 3, storage,
          [](tGeneric& d, const tArguments&) { d.setAttributeAndCorrespondingValue(5, 9); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, i32 vector)", 3, storage,
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.i32s); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, u32)", 3, storage,
          [](tGeneric& d, const tArguments&) { d.setAttributeAndCorrespondingValue(5, u32{9}); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, u32 vector)", 3, storage,
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.u32s); }),
      recordingRow<tGeneric>("generic setAttributeAndCorrespondingValue(ID, u64)", 3, storage,
                             [](tGeneric& d, const tArguments&) {
                               d.setAttributeAndCorrespondingValue(5, u64(9, 1));
                             }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, u64 vector)", 3, storage,
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.u64s); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, wide string)", 4, storage,
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.text); }),
      recordingRow<tGeneric>("generic setAttributeAndCorrespondingValue(ID, wide string vector)", 6,
                             storage,
                             [](tGeneric& d, const tArguments& a) {
                               d.setAttributeAndCorrespondingValue(5, a.texts);
                             }),
      copyRow<tGeneric>("generic copy", 9, storage),
      assignmentRow<tGeneric>("generic assignment", 9, storage),
      assignmentOverContentRow<tGeneric>("generic assignment over other content", 9, storage),
      cloneRow<tGeneric>("generic clone", 10,
                         gives({{1, kQelStatusOutOfMemory}, {2, kStatusContainerFailure}})),
      // A value whose storage fails is read and dropped with the rest of its vector, so the reader
      // stays in step: the read succeeds, and the description reports -50352.
      readExternalRow<tGeneric>("generic readExternal", 17, gives(0), kStatusContainerFailure),
      writeExternalRow<tGeneric>("generic writeExternal into the byte stream", 5,
                                 gives(nKAPLO100::kStatusNoStorage)),
      // The object first; then, as readExternal, the description handed out reports -50352.
      readObjectRow<tGeneric>("generic readObject", 18,
                              gives({{1, kQelStatusOutOfMemory}, {2, kStatusContainerFailure}})),
      invalidSourceRow<tGeneric>(
          "generic copy of an invalid description", 1, gives(0),
          [](tWhole<tGeneric>& s) {
            s.copy.emplace(s.source);
            return 0;
          },
          [](tWhole<tGeneric>& s) -> const tGeneric& { return *s.copy; }),
      invalidSourceRow<tGeneric>(
          "generic readExternal of an invalid description", 18, gives(0),
          [](tWhole<tGeneric>& s) { return readSourceInto(s, s.target); },
          [](tWhole<tGeneric>& s) -> const tGeneric& { return s.target; }),
      recordingRow<tWithF64>("f64 set(usage, f64)", 2, storage,
                             [](tWithF64& d, const tArguments&) { d.set(usage(12), 2.5); }),
      recordingRow<tWithF64>("f64 set(usage, f64 vector)", 2, storage,
                             [](tWithF64& d, const tArguments& a) { d.set(usage(12), a.f64s); }),
      recordingRow<tWithF64>(
          "f64 setAttributeAndCorrespondingValue(ID, f64)", 3, storage,
          [](tWithF64& d, const tArguments&) { d.setAttributeAndCorrespondingValue(5, 1.0); }),
      recordingRow<tWithF64>(
          "f64 setAttributeAndCorrespondingValue(ID, f64 vector)", 3, storage,
          [](tWithF64& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.f64s); }),
      copyRow<tWithF64>("f64 copy", 10, storage),
      assignmentRow<tWithF64>("f64 assignment", 10, storage),
      assignmentOverContentRow<tWithF64>("f64 assignment over other content", 10, storage),
      cloneRow<tWithF64>("f64 clone", 11,
                         gives({{1, kQelStatusOutOfMemory}, {2, kStatusContainerFailure}})),
      readExternalRow<tWithF64>("f64 readExternal", 19, gives(0), kStatusContainerFailure),
      writeExternalRow<tWithF64>("f64 writeExternal into the byte stream", 5,
                                 gives(nKAPLO100::kStatusNoStorage)),
      readObjectRow<tWithF64>("f64 readObject", 20,
                              gives({{1, kQelStatusOutOfMemory}, {2, kStatusContainerFailure}})),
      conflictingSetRow<i32>("conflicting set(ID, i32)", 2, valueThenStorage, -3, nothing),
      conflictingSetRow<u32>("conflicting set(ID, u32)", 2, valueThenStorage, 3, nothing),
      conflictingSetRow<u64>("conflicting set(ID, u64)", 2, valueThenStorage, u64(3, 4), nothing),
      conflictingSetRow<f64>("conflicting set(ID, f64)", 2, valueThenStorage, -0.5, nothing),
      conflictingSetRow<tWideString>("conflicting set(ID, wide string)", 3, valueThenStorage,
                                     wide(u"text of the set"), nothing),
      conflictingSetRow<i32>("conflicting set(ID, i32) onto held entries", 1,
                             gives(kQelStatusOutOfMemory), -3, fill),
      conflictingSetRow<u32>("conflicting set(ID, u32) onto held entries", 1,
                             gives(kQelStatusOutOfMemory), 3, fill),
      conflictingSetRow<u64>("conflicting set(ID, u64) onto held entries", 1,
                             gives(kQelStatusOutOfMemory), u64(3, 4), fill),
      conflictingSetRow<f64>("conflicting set(ID, f64) onto held entries", 1,
                             gives(kQelStatusOutOfMemory), -0.5, fill),
      conflictingSetRow<tWideString>("conflicting set(ID, wide string) onto held entries", 2,
                                     valueThenStorage, wide(u"text of the set"), fill),
      // The copy's list takes its room for every entry first (-50352), then each value's copy
      // (the allocator's code) and the string's storage (-50352) follow; after a value fails,
      // the later ones are copied as absent. A clone's own object comes before all of it.
      copyRow<tConflicting>("conflicting copy", 7,
                            gives({{1, kStatusContainerFailure},
                                   {2, kQelStatusOutOfMemory},
                                   {7, kStatusContainerFailure}})),
      cloneRow<tConflicting>("conflicting clone", 8,
                             gives({{1, kQelStatusOutOfMemory},
                                    {2, kStatusContainerFailure},
                                    {3, kQelStatusOutOfMemory},
                                    {8, kStatusContainerFailure}})),
      readExternalRow<tConflicting>("conflicting readExternal", 8,
                                    gives({{1, kQelStatusOutOfMemory},
                                           {2, kStatusContainerFailure},
                                           {3, kQelStatusOutOfMemory},
                                           {5, kStatusContainerFailure},
                                           {6, kQelStatusOutOfMemory},
                                           {8, kStatusContainerFailure}}),
                                    0),
      writeExternalRow<tConflicting>("conflicting writeExternal into the byte stream", 4,
                                     gives(nKAPLO100::kStatusNoStorage)),
      readObjectRow<tConflicting>("conflicting readObject", 9,
                                  gives({{1, kQelStatusOutOfMemory},
                                         {3, kStatusContainerFailure},
                                         {4, kQelStatusOutOfMemory},
                                         {6, kStatusContainerFailure},
                                         {7, kQelStatusOutOfMemory},
                                         {9, kStatusContainerFailure}})),
      invalidSourceRow<tConflicting>(
          "conflicting readExternal of an invalid description", 9,
          gives({{1, kQelStatusOutOfMemory},
                 {2, kStatusContainerFailure},
                 {3, kQelStatusOutOfMemory},
                 {5, kStatusContainerFailure},
                 {6, kQelStatusOutOfMemory},
                 {8, kStatusContainerFailure},
                 {9, 0}}),
          [](tWhole<tConflicting>& s) { return readSourceInto(s, s.target); },
          [](tWhole<tConflicting>& s) -> const tConflicting& { return s.target; }),
      deviceGuidCloneRow(1, gives(kQelStatusOutOfMemory)),
      writeExternalRow<tDeviceGuid>("device GUID writeExternal into the byte stream", 1,
                                    gives(nKAPLO100::kStatusNoStorage)),
      readObjectRow<tDeviceGuid>("device GUID readObject", 1, gives(kQelStatusOutOfMemory)),
      variantCloneRow<i32>("variant<i32> clone", 1, gives(kQelStatusOutOfMemory), -5),
      variantCloneRow<u32>("variant<u32> clone", 1, gives(kQelStatusOutOfMemory), 5),
      variantCloneRow<u64>("variant<u64> clone", 1, gives(kQelStatusOutOfMemory), u64(1, 2)),
      variantCloneRow<f64>("variant<f64> clone", 1, gives(kQelStatusOutOfMemory), 2.5),
      variantCloneRow<tWideString>("variant<wide string> clone", 2,
                                   gives({{1, kQelStatusOutOfMemory}, {2, 0}}), text),
      variantReadObjectRow<i32>("variant<i32> readObject", 1, gives(kQelStatusOutOfMemory), -5),
      variantReadObjectRow<u32>("variant<u32> readObject", 1, gives(kQelStatusOutOfMemory), 5),
      variantReadObjectRow<u64>("variant<u64> readObject", 1, gives(kQelStatusOutOfMemory),
                                u64(1, 2)),
      variantReadObjectRow<f64>("variant<f64> readObject", 1, gives(kQelStatusOutOfMemory), 2.5),
      variantReadObjectRow<tWideString>("variant<wide string> readObject", 2, valueThenStorage,
                                        text),
      variantInitializeRow(1, gives(0)),
      variantAssignmentRow(1, gives(0)),
      variantGetValueRow(1, gives(0)),
      moduleRow(kModuleAllocations, gives({{1, kQelStatusOutOfMemory}, {kModuleSteps + 1, 0}})),
      lookupRow("getQelDeviceFromGuid (tSSGUID)", 4, lookup, addDevices, lookUpBySSGuid),
      lookupRow("getQelDeviceFromGuid (tGUID)", 4, lookup, addDevices, lookUpByGuid),
      lookupRow("getQelDeviceFromGuid with a warning held", 7,
                gives({{1, kStatusContainerFailure},
                       {3, 6},
                       {5, kQelStatusOutOfMemory},
                       {6, 6},
                       {7, kQelStatusOutOfMemory}})
                    .withEveryLater({{1, kStatusContainerFailure}, {3, kQelStatusOutOfMemory}})
                    .whenComplete(6),
                addDevicesWarned, lookUpByGuid),
      getGuidRow(1, gives(kQelStatusOutOfMemory)),
      setGuidRow(1, gives(kQelStatusOutOfMemory)),
      conversionRow<i32>("convertToWideString(i32)", 1, storage, -2147483647, u"-2147483647"),
      conversionRow<u32>("convertToWideString(u32)", 1, storage, 0xFFFFFFFF, u"4294967295"),
      conversionRow<u64>("convertToWideString(u64)", 1, storage, u64(0xFFFFFFFF, 0xFFFFFFFF),
                         u"18446744073709551615"),
      conversionRow<f64>("convertToWideString(f64)", 1, storage, 1.5, u"1.5000000000000000e+00"),
      narrowConversionRow(1, storage),
  };
}

INSTANTIATE_TEST_SUITE_P(AllocatingOperations, OomSweep, ::testing::ValuesIn(sweepTable()),
                         testNameOf);

}  // namespace
