// Out-of-memory sweep over every public operation that allocates. Each operation runs again and
// again: with its 1st allocation failing, then its 2nd, and so on, until a run completes without
// reaching the failure; each allocation fails once alone and once together with every later
// one. Every run must end with sound objects, the outcome the operation promises when storage
// runs out, and every allocation given back.
//
// One table drives the sweep (sweepTable, at the end). A row names the operation and gives, for a
// state of its own: a setup, run with every allocation succeeding; the operation, run with the
// failure armed; and a check of the outcome, told whether the failure was reached. Adding an
// operation is adding a row. Each row prints how many allocations it swept and how many
// failures it injected.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "_utilities.h"
#include "descriptionFixtures.h"
#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "kaplo/guid.h"
#include "kaplo/status_codes.h"
#include "kaplo/testing.h"
#include "objectCast.h"
#include "qel/guid.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "qel/testing_devices.h"
#include "qelDevGuidUtils.h"
#include "ssMain.h"
#include "statusCodes.h"
#include "streamBytes.h"
#include "stringUtilities.h"
#include "tConflictingAttributesStatusDescription.h"
#include "tDeviceGUIDStatusDescription.h"
#include "tGenericStatusDescription.h"
#include "tGenericStatusDescriptionWithF64.h"
#include "tVariantAttributeData.h"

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

// What a run of one row hands to its check.
struct tRun {
  bool reached;        // the armed failure was injected
  i32 liveAfterSetup;  // live allocations when the operation started
  u32 nth;             // the allocation of the operation that was made to fail
};

struct tSweepRow {
  std::string name;
  // Runs the row once with the nth allocation of its operation failing (and every later one
  // with andEveryLater); returns whether that failure was reached.
  std::function<bool(u32 nth, bool andEveryLater)> run;
};

template <class tState>
tSweepRow row(std::string name, std::function<void(tState&)> setup,
              std::function<void(tState&)> operation,
              std::function<void(tState&, const tRun&)> check) {
  return {name, [=](u32 nth, bool andEveryLater) {
            const i32 liveAtStart = qelTestLiveAllocations();
            tRun run{false, 0, nth};
            {
              tState state;
              setup(state);
              run.liveAfterSetup = qelTestLiveAllocations();
              qelTestFailAllocation(nth, andEveryLater);
              operation(state);
              run.reached = qelTestInjectedFailureReached();
              qelTestStopFailingAllocations();
              check(state, run);
            }
            EXPECT_EQ(qelTestLiveAllocations(), liveAtStart) << "allocations left behind";
            return run.reached;
          }};
}

// More allocations than any one operation makes: a sweep that gets here never ends.
constexpr u32 kMostAllocations = 10000;

void PrintTo(const tSweepRow& sweep, std::ostream* out) { *out << sweep.name; }

class OomSweep : public ::testing::TestWithParam<tSweepRow> {};

TEST_P(OomSweep, EveryAllocationFailsInTurn) {
  const tSweepRow& sweep = GetParam();
  u32 allocations = 0;
  u32 injected = 0;
  for (u32 nth = 1; nth <= kMostAllocations && !HasFailure(); ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    bool reachedAlone;
    {
      SCOPED_TRACE("failing alone");
      reachedAlone = sweep.run(nth, false);
    }
    bool reachedWithLater;
    {
      SCOPED_TRACE("failing with every later one");
      reachedWithLater = sweep.run(nth, true);
    }
    EXPECT_EQ(reachedAlone, reachedWithLater);
    injected += (reachedAlone ? 1 : 0) + (reachedWithLater ? 1 : 0);
    if (!reachedAlone) break;
    allocations = nth;
  }
  EXPECT_LT(allocations, kMostAllocations);
  EXPECT_GT(allocations, 0u) << "the operation allocates nothing: the row sweeps nothing";
  std::printf("[ swept    ] %-58s %4u allocations %5u injected failures\n", sweep.name.c_str(),
              allocations, injected);
  RecordProperty("allocations", static_cast<int>(allocations));
  RecordProperty("injectedFailures", static_cast<int>(injected));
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

bool isOneOf(i32 code, std::initializer_list<i32> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Codes the byte reader gives when it meets a value other than the one asked for, which is
// what a reader that stopped early meets next.
bool isStreamCode(i32 code) {
  return isOneOf(code, {nKAPLO100::kStatusStreamTruncated, nKAPLO100::kStatusStreamWrongTag,
                        nKAPLO100::kStatusStreamBadLength, nKAPLO100::kStatusObjectNotClosed});
}

// ---- What each description class promises ----

// A generic description that ran out of storage is invalid with -50352.
void expectStorageFailure(const tGeneric& d) {
  EXPECT_EQ(d.getStatus().getCode(), kStatusContainerFailure);
}

// A conflicting-attributes description records -50352 for its list or a value's string, and
// the broker's code for a value object it could not make.
void expectStorageFailure(const tConflicting& d) {
  EXPECT_TRUE(isOneOf(d.getStatus().getCode(), {kStatusContainerFailure, kQelStatusOutOfMemory}))
      << d.getStatus().getCode();
}

// The device-GUID description needs no storage of its own: only the broker's making of one can
// fail, and then there is no description.
void expectStorageFailure(const tDeviceGuid&) {
  ADD_FAILURE() << "a device-GUID description came out of a failed allocation";
}

void fill(tGeneric& d) { fillRich(d); }
void fill(tWithF64& d) { fillRich(d); }
void fill(tDeviceGuid& d) { d.setGUID(kGuidB); }
void fill(tConflicting& d) {
  d.set(7, i32{-1});
  d.set(7, u32{2});
  d.set(8, u64(3, 4));
  d.set(9, 2.5);
  d.set(10, wide(u"w\u00e9rt"));
}

void expectSameContent(const tGeneric& d, const tGeneric& expected) {
  EXPECT_EQ(contentsOf(d), contentsOf(expected));
}
void expectSameContent(const tWithF64& d, const tWithF64& expected) {
  EXPECT_EQ(f64sOf(d), f64sOf(expected));
  EXPECT_EQ(contentsOf(d), contentsOf(expected));
}

// ---- Recording forms ----

// The arguments of the recording forms, built before the operation runs.
struct tArguments {
  tI32Vector i32s = vectorOf<i32>({1, -2, 3});
  tU32Vector u32s = vectorOf<u32>({4, 5});
  tU64Vector u64s = vectorOf({u64(6, 7), u64(8, 9)});
  tGUIDVector guids = vectorOf({kGuidA, kGuidB});
  tWideString text = wide(u"a\tb\nc");
  tWideStringVector texts = wideVector({u"x\ty", u"", u"z"});
  tNarrowString narrowText = narrow("narrow\ttext");
  tNarrowStringVector narrowTexts = narrowVector({"p", "q\nr"});
  tF64Vector f64s = vectorOf<f64>({1.5, -0.0});
};

template <class tDescription>
struct tRecording {
  tArguments arguments;
  tDescription target;
};

template <class tDescription>
using tRecord = std::function<void(tDescription&, const tArguments&)>;

// A recording form on a new description. Without a failure the description holds what the same
// call records when storage never runs out; with one it is invalid with -50352.
template <class tDescription>
tSweepRow recordingRow(std::string name, tRecord<tDescription> record) {
  typedef tRecording<tDescription> tState;
  return row<tState>(
      name, [](tState&) {}, [record](tState& s) { record(s.target, s.arguments); },
      [record](tState& s, const tRun& run) {
        if (run.reached) {
          expectStorageFailure(s.target);
        } else {
          tDescription expected;
          record(expected, s.arguments);
          EXPECT_TRUE(s.target.isValid());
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
void cloneSource(tState& s) {
  s.clone = s.source.clone(s.status);
}

template <class tState>
void writeSourceAsInput(tState& s) {
  s.input = objectBytesOf(s.source);
}

void readObjectFromInput(tMadeObjects& s) {
  tByteStreamReader reader(s.input.data(), static_cast<u32>(s.input.size()));
  s.read = reader.readObject(s.status);
}

// The clone the operation made, as tClassType; null when the broker could make no object,
// which only the armed failure may cause, and then with the allocator's code.
template <class tClassType>
tClassType* madeClone(const tMadeObjects& s, const tRun& run) {
  if (s.clone == nullptr) {
    EXPECT_TRUE(run.reached);
    EXPECT_EQ(s.status, kQelStatusOutOfMemory);
    return nullptr;
  }
  EXPECT_EQ(s.status, 0);
  tClassType* clone = nVELDRA100::objectCast<tClassType>(&s.clone->___ORBGetTObject());
  EXPECT_NE(clone, nullptr) << "the clone is of another class";
  return clone;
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

// A description made from the source reports the failure when the operation met it, and is
// like the source when not; either way it is left sound.
template <class tDescription>
void expectMadeFromSource(const tWhole<tDescription>& s, const tDescription& result,
                          const tRun& run) {
  if (run.reached) {
    expectStorageFailure(result);
  } else {
    expectLikeSource(s, result);
  }
  expectSound(result);
}

template <class tDescription>
tSweepRow copyRow(std::string name) {
  typedef tWhole<tDescription> tState;
  return row<tState>(
      name, fillSource<tDescription>, [](tState& s) { s.copy.emplace(s.source); },
      [](tState& s, const tRun& run) {
        expectMadeFromSource(s, *s.copy, run);
        EXPECT_EQ(streamBytesOf(s.source), s.sourceStream);
      });
}

template <class tDescription>
tSweepRow assignmentRow(std::string name) {
  typedef tWhole<tDescription> tState;
  return row<tState>(
      name, fillSource<tDescription>, [](tState& s) { s.target = s.source; },
      [](tState& s, const tRun& run) { expectMadeFromSource(s, s.target, run); });
}

// A clone that got no object from the broker is null with the allocator's code; one that got
// its object but not all the storage for the copy is the new description reporting it.
template <class tDescription>
tSweepRow cloneRow(std::string name) {
  typedef tWhole<tDescription> tState;
  return row<tState>(name, fillSource<tDescription>, cloneSource<tState>,
                     [](tState& s, const tRun& run) {
                       tDescription* clone = madeClone<tDescription>(s, run);
                       if (clone == nullptr) return;
                       expectMadeFromSource(s, *clone, run);
                     });
}

template <class tDescription>
void readSourceInto(tWhole<tDescription>& s, tDescription& target) {
  tByteStreamReader reader(s.sourceStream.data(), static_cast<u32>(s.sourceStream.size()));
  target.readExternal(reader, s.status);
}

// A generic description that cannot store what it reads is invalid with -50352; the reader's
// status can meet the value the description did not read.
void expectReadFailure(const tGeneric& target, i32 status) {
  expectStorageFailure(target);
  EXPECT_TRUE(status == 0 || isStreamCode(status)) << status;
}

// A conflicting-attributes description reports in the reader's status: -50352 for its list,
// the broker's code for a value object it could not make or read.
void expectReadFailure(const tConflicting&, i32 status) {
  EXPECT_TRUE(status == kStatusContainerFailure || status == kQelStatusOutOfMemory ||
              isStreamCode(status))
      << status;
}

template <class tDescription>
tSweepRow readExternalRow(std::string name) {
  typedef tWhole<tDescription> tState;
  return row<tState>(
      name, fillSource<tDescription>, [](tState& s) { readSourceInto(s, s.target); },
      [](tState& s, const tRun& run) {
        if (run.reached) {
          expectReadFailure(s.target, s.status);
        } else {
          EXPECT_EQ(s.status, 0);
          expectLikeSource(s, s.target);
        }
        expectSound(s.target);
      });
}

// The byte writer that cannot grow reports kStatusNoStorage and keeps what it wrote before.
template <class tDescription>
tSweepRow writeExternalRow(std::string name) {
  typedef tWhole<tDescription> tState;
  return row<tState>(
      name, fillSource<tDescription>, [](tState& s) { s.source.writeExternal(s.writer, s.status); },
      [](tState& s, const tRun& run) {
        const tBytes written = bytesOf(s.writer);
        if (run.reached) {
          EXPECT_EQ(s.status, nKAPLO100::kStatusNoStorage);
          ASSERT_LE(written.size(), s.sourceStream.size());
          EXPECT_TRUE(std::equal(written.begin(), written.end(), s.sourceStream.begin()));
        } else {
          EXPECT_EQ(s.status, 0);
          EXPECT_EQ(written, s.sourceStream);
        }
      });
}

// readObject either hands out the object or, failing, nothing: the reader destroys what it
// made. The object a description hands out may itself report the storage it lacked.
template <class tDescription>
tSweepRow readObjectRow(std::string name) {
  typedef tWhole<tDescription> tState;
  return row<tState>(
      name,
      [](tState& s) {
        fillSource(s);
        writeSourceAsInput(s);
      },
      readObjectFromInput,
      [](tState& s, const tRun& run) {
        if (s.read == nullptr) {
          EXPECT_TRUE(run.reached);
          EXPECT_LT(s.status, 0);
          return;
        }
        EXPECT_EQ(s.status, 0);
        tDescription* read = nVELDRA100::objectCast<tDescription>(s.read);
        ASSERT_NE(read, nullptr);
        expectMadeFromSource(s, *read, run);
      });
}

// ---- Descriptions whose record holds an error ----

// A source made invalid by a value that got no storage: -50352 for a generic description, the
// allocator's code for a conflicting-attributes one whose value object could not be made.
template <class tDescription>
void fillInvalidSource(tWhole<tDescription>& s) {
  fill(s.source);
  const tWideString lost = wide(u"lost");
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

// The record travels with the description; the place it names is the one thing a lack of
// storage may cost, and nothing reports that. A read that stops early meets the broker's code.
template <class tDescription>
tSweepRow invalidSourceRow(std::string name, std::function<void(tWhole<tDescription>&)> operation,
                           std::function<const tDescription&(tWhole<tDescription>&)> result) {
  typedef tWhole<tDescription> tState;
  return row<tState>(
      name, fillInvalidSource<tDescription>, operation, [result](tState& s, const tRun& run) {
        const tDescription& r = result(s);
        if (!run.reached) {
          EXPECT_EQ(s.status, 0);
          EXPECT_EQ(streamBytesOf(r.getStatus()), streamBytesOf(s.source.getStatus()));
        } else if (s.status < 0) {
          EXPECT_TRUE(s.status == kStatusContainerFailure || s.status == kQelStatusOutOfMemory ||
                      isStreamCode(s.status))
              << s.status;
        }
        if (s.status >= 0) {
          EXPECT_EQ(r.getStatus().getCode(), s.source.getStatus().getCode());
        }
        expectSound(r);
      });
}

// The device-GUID description allocates only when the broker makes one; then the clone or the
// read is null with the allocator's code.
tSweepRow deviceGuidCloneRow() {
  typedef tWhole<tDeviceGuid> tState;
  return row<tState>("device GUID clone", fillSource<tDeviceGuid>, cloneSource<tState>,
                     [](tState& s, const tRun& run) {
                       if (run.reached) {
                         EXPECT_EQ(s.clone, nullptr);
                         EXPECT_EQ(s.status, kQelStatusOutOfMemory);
                       } else {
                         ASSERT_NE(s.clone, nullptr);
                         expectLikeSource(
                             s, *nVELDRA100::objectCast<tDeviceGuid>(&s.clone->___ORBGetTObject()));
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
bool storageFailed(const tVariantAttributeData<T>& value) {
  return value.storageFailed();
}

template <class T>
void fillVariant(tVariants<T>& s, T value) {
  s.value = value;
  s.source.initialize(value);
}

// A variant value does not report a string that got no storage: the value comes out short and
// says so through storageFailed. Numbers need no storage of their own.
template <class T>
void expectVariant(const tVariantAttributeData<T>& result, const tVariants<T>& s, bool reached) {
  EXPECT_EQ(result.getDataType(), tVariantAttributeData<T>::kDataType);
  if (reached && result.storageFailed()) return;
  EXPECT_FALSE(result.storageFailed());
  EXPECT_TRUE(result == s.source);
}

template <class T>
tSweepRow variantCloneRow(std::string name, T value) {
  typedef tVariants<T> tState;
  return row<tState>(
      name, [value](tState& s) { fillVariant(s, value); }, cloneSource<tState>,
      [](tState& s, const tRun& run) {
        auto* clone = madeClone<tVariantAttributeData<T>>(s, run);
        if (clone == nullptr) return;
        expectVariant(*clone, s, run.reached);
      });
}

// A variant read from a stream reports a string it could not store as -50352, so readObject
// fails with it and destroys the object.
template <class T>
tSweepRow variantReadObjectRow(std::string name, T value) {
  typedef tVariants<T> tState;
  return row<tState>(
      name,
      [value](tState& s) {
        fillVariant(s, value);
        writeSourceAsInput(s);
      },
      readObjectFromInput,
      [](tState& s, const tRun& run) {
        if (s.read == nullptr) {
          EXPECT_TRUE(run.reached);
          EXPECT_TRUE(isOneOf(s.status, {kQelStatusOutOfMemory, kStatusContainerFailure}))
              << s.status;
          return;
        }
        EXPECT_EQ(s.status, 0);
        auto* read = nVELDRA100::objectCast<tVariantAttributeData<T>>(s.read);
        ASSERT_NE(read, nullptr);
        expectVariant(*read, s, run.reached);
      });
}

tSweepRow variantInitializeRow() {
  typedef tVariants<tWideString> tText;
  return row<tText>(
      "variant<wide string> initialize", [](tText& s) { s.value = wide(u"variant text"); },
      [](tText& s) { s.target.initialize(s.value); },
      [](tText& s, const tRun& run) {
        s.source.initialize(s.value);
        expectVariant(s.target, s, run.reached);
      });
}

tSweepRow variantAssignmentRow() {
  typedef tVariants<tWideString> tText;
  return row<tText>(
      "variant<wide string> assignment", [](tText& s) { fillVariant(s, wide(u"variant text")); },
      [](tText& s) { s.target = s.source; },
      [](tText& s, const tRun& run) { expectVariant(s.target, s, run.reached); });
}

// The wide-string value hands out a copy, which without storage comes out empty and flagged.
tSweepRow variantGetValueRow() {
  typedef tVariants<tWideString> tText;
  return row<tText>(
      "variant<wide string> getValue", [](tText& s) { fillVariant(s, wide(u"variant text")); },
      [](tText& s) { s.got.emplace(s.source.getValue()); },
      [](tText& s, const tRun& run) {
        if (run.reached) {
          EXPECT_TRUE(s.got->failed());
          EXPECT_TRUE(s.got->empty());
        } else {
          EXPECT_FALSE(s.got->failed());
          EXPECT_EQ(plain(*s.got), u"variant text");
        }
      });
}

// ---- Conflicting attributes: set ----

template <class T>
tSweepRow conflictingSetRow(std::string name, T value) {
  typedef tRecording<tConflicting> tState;
  return row<tState>(
      name, [](tState&) {}, [value](tState& s) { s.target.set(7, value); },
      [value](tState& s, const tRun& run) {
        const tAttributeDataVector& entries = s.target.getAttributeData();
        if (run.reached) {
          expectStorageFailure(s.target);
        } else {
          EXPECT_TRUE(s.target.isValid());
          ASSERT_EQ(entries.size(), 1u);
          EXPECT_EQ(entries[0].first, 7);
          tVariantAttributeData<T> expected;
          expected.initialize(value);
          auto* held = nVELDRA100::objectCast<tVariantAttributeData<T>>(entries[0].second);
          ASSERT_NE(held, nullptr);
          EXPECT_TRUE(*held == expected);
        }
        expectSound(s.target);
      });
}

// ---- Module load and unload ----

struct tModule {
  u32 classesAtStart = 0;
  std::vector<std::string> namesAtStart;
  i32 countAfterLoad = 0;
  std::vector<std::string> namesAfterLoad;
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

tSweepRow moduleRow() {
  return row<tModule>(
      "module load and unload (ssMain 0, then 1)",
      [](tModule& s) {
        s.namesAtStart = registeredNames();
        ssMain(1);
        s.classesAtStart = kaploTestRegisteredClassCount();
        ASSERT_EQ(getModuleLifecycleState().initialisationCount, 0);
      },
      [](tModule& s) {
        ssMain(0);
        s.countAfterLoad = getModuleLifecycleState().initialisationCount;
        s.namesAfterLoad = registeredNames();
        // A load that built nothing leaves nothing to unload: phase 1 would only count down.
        if (s.countAfterLoad == 1) ssMain(1);
        s.classesAfterUnload = kaploTestRegisteredClassCount();
      },
      [](tModule& s, const tRun& run) {
        if (!run.reached) {
          EXPECT_EQ(s.countAfterLoad, 1);
          EXPECT_EQ(s.namesAfterLoad, s.namesAtStart);
        } else if (s.countAfterLoad == 0) {
          // No room for the termination list: no step ran.
          EXPECT_EQ(s.namesAfterLoad.size(), s.classesAtStart);
        } else {
          // Every step ran; a name that got no storage registers its class under "".
          EXPECT_EQ(s.countAfterLoad, 1);
          EXPECT_EQ(s.namesAfterLoad.size(), s.namesAtStart.size());
        }
        EXPECT_EQ(s.classesAfterUnload, s.classesAtStart);
        EXPECT_EQ(qelTestLiveAllocations(), run.liveAfterSetup);
      });
}

// ---- Device lookup ----

struct tDevices {
  iDevice* wanted = nullptr;
  iDevice* fallback = nullptr;  // the next device holding the GUID
  iDevice* found = nullptr;
  tSSGUID readBack = {{0, 0, 0, 0}};
  nHALVEK100::tStatus2 status;

  ~tDevices() { qelTestResetDevices(); }
};

tSSGUID ssGuidOf(const tGUID& guid) {
  return {{guid.value[0], guid.value[1], guid.value[2], guid.value[3]}};
}

// A device of another kind holding the GUID, one of the kind "user" holding another GUID, then
// the wanted "daq" device and a fallback one holding the same GUID.
void addDevices(tDevices& s) {
  qelTestResetDevices();
  qelTestSetDeviceGuid(qelTestAddDevice(0x41424344), kGuidSelectorDevice, ssGuidOf(kGuidA));
  qelTestSetDeviceGuid(qelTestAddDevice(kDeviceKindUser), kGuidSelectorDevice, ssGuidOf(kGuidB));
  s.wanted = qelTestAddDevice(kDeviceKindDaq);
  qelTestSetDeviceGuid(s.wanted, kGuidSelectorDevice, ssGuidOf(kGuidA));
  s.fallback = qelTestAddDevice(kDeviceKindUser);
  qelTestSetDeviceGuid(s.fallback, kGuidSelectorDevice, ssGuidOf(kGuidA));
}

// The tree's device list and the lookup's copy of it are the first two allocations: without
// either the lookup examines nothing and reports the shortage. Failures met while examining a
// device are dropped: a device whose attribute could not be read is skipped for the next one
// holding the GUID, and a lookup that skipped every holder reports the warning for a miss.
void expectLookup(const tDevices& s, const tRun& run) {
  if (!run.reached) {
    EXPECT_EQ(s.found, s.wanted);
    EXPECT_EQ(s.status.getCode(), 0);
  } else if (run.nth <= 2) {
    EXPECT_EQ(s.found, nullptr);
    EXPECT_EQ(s.status.getCode(), kStatusContainerFailure);
  } else if (s.found != nullptr) {
    EXPECT_TRUE(s.found == s.wanted || s.found == s.fallback);
    EXPECT_EQ(s.status.getCode(), 0);
  } else {
    EXPECT_EQ(s.status.getCode(), kStatusNoDeviceWithGuid);
  }
}

tSweepRow lookupRow(std::string name, std::function<void(tDevices&)> lookup) {
  return row<tDevices>(std::move(name), addDevices, std::move(lookup), expectLookup);
}

tSweepRow getGuidRow() {
  return row<tDevices>(
      "getGuidFromQelDevice", addDevices,
      [](tDevices& s) {
        getGuidFromQelDevice(s.wanted, kGuidSelectorDevice, s.readBack, s.status);
      },
      [](tDevices& s, const tRun& run) {
        if (run.reached) {
          EXPECT_EQ(s.status.getCode(), kQelStatusOutOfMemory);
          EXPECT_EQ(s.readBack, tSSGUID({{0, 0, 0, 0}}));
        } else {
          EXPECT_EQ(s.status.getCode(), 0);
          EXPECT_EQ(s.readBack, ssGuidOf(kGuidA));
        }
      });
}

tSweepRow setGuidRow() {
  return row<tDevices>(
      "setGuidForDevice", addDevices,
      [](tDevices& s) { setGuidForDevice(s.wanted, kGuidSelectorUser, kGuidB, 0x1234, s.status); },
      [](tDevices& s, const tRun& run) {
        if (run.reached) {
          EXPECT_EQ(s.status.getCode(), kQelStatusOutOfMemory);
          EXPECT_EQ(qelTestAttributeWriteCount(), 0u);
        } else {
          EXPECT_EQ(s.status.getCode(), 0);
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

// Without storage the conversion reports -50352 and returns as much of the text as it stored.
template <class T>
tSweepRow conversionRow(std::string name, T value, const std::u16string& text) {
  return row<tConversion>(
      name, [](tConversion&) {},
      [value](tConversion& s) { s.result.emplace(convertToWideString(value, s.status)); },
      [text](tConversion& s, const tRun& run) {
        const std::u16string result = plain(*s.result);
        if (run.reached) {
          EXPECT_EQ(s.status.getCode(), kStatusContainerFailure);
          EXPECT_EQ(text.compare(0, result.size(), result), 0) << "not a prefix";
          EXPECT_LT(result.size(), text.size());
        } else {
          EXPECT_EQ(s.status.getCode(), 0);
          EXPECT_EQ(result, text);
        }
      });
}

struct tNarrowConversion {
  nHALVEK100::tStatus2 status;
  tNarrowString source = narrow("8-bit text");
  tWideString target;
};

tSweepRow narrowConversionRow() {
  return row<tNarrowConversion>(
      "convertNarrowToWideString", [](tNarrowConversion&) {},
      [](tNarrowConversion& s) { convertNarrowToWideString(s.source, s.target, s.status); },
      [](tNarrowConversion& s, const tRun& run) {
        if (run.reached) {
          EXPECT_EQ(s.status.getCode(), kStatusContainerFailure);
          EXPECT_LT(s.target.size(), s.source.size());
        } else {
          EXPECT_EQ(s.status.getCode(), 0);
          EXPECT_EQ(plain(s.target), u"8-bit text");
        }
      });
}

// ---- The table ----

std::vector<tSweepRow> sweepTable() {
  const tWideString text = wide(u"variant text");
  return {
      recordingRow<tGeneric>("generic set(usage)",
                             [](tGeneric& d, const tArguments&) { d.set(usage(12)); }),
      recordingRow<tGeneric>("generic set(usage, i32)",
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), -5); }),
      recordingRow<tGeneric>("generic set(usage, i32 vector)",
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.i32s); }),
      recordingRow<tGeneric>("generic set(usage, u32)",
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), u32{5}); }),
      recordingRow<tGeneric>("generic set(usage, u32 vector)",
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.u32s); }),
      recordingRow<tGeneric>("generic set(usage, u64)",
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), u64(1, 2)); }),
      recordingRow<tGeneric>("generic set(usage, u64 vector)",
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.u64s); }),
      recordingRow<tGeneric>("generic set(usage, GUID)",
                             [](tGeneric& d, const tArguments&) { d.set(usage(12), kGuidA); }),
      recordingRow<tGeneric>("generic set(usage, GUID vector)",
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.guids); }),
      recordingRow<tGeneric>("generic set(usage, wide string)",
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.text); }),
      recordingRow<tGeneric>("generic set(usage, wide string vector)",
                             [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.texts); }),
      recordingRow<tGeneric>(
          "generic set(usage, 8-bit string)",
          [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.narrowText); }),
      recordingRow<tGeneric>(
          "generic set(usage, 8-bit string vector)",
          [](tGeneric& d, const tArguments& a) { d.set(usage(12), a.narrowTexts); }),
      recordingRow<tGeneric>(
          "generic setWithAttributeID(usage, i32)",
          [](tGeneric& d, const tArguments&) { d.setWithAttributeID(usage(12), 11); }),
      recordingRow<tGeneric>(
          "generic setWithAttributeID(usage, i32 vector)",
          [](tGeneric& d, const tArguments& a) { d.setWithAttributeID(usage(12), a.i32s); }),
      recordingRow<tGeneric>(
          "generic setWithEnumAttrValue(usage, ID, i32)",
          [](tGeneric& d, const tArguments&) { d.setWithEnumAttrValue(usage(12), 11, 3); }),
      recordingRow<tGeneric>(
          "generic setWithEnumAttrValue(usage, ID, i32 vector)",
          [](tGeneric& d, const tArguments& a) { d.setWithEnumAttrValue(usage(12), 11, a.i32s); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, i32)",
          [](tGeneric& d, const tArguments&) { d.setAttributeAndCorrespondingValue(5, 9); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, i32 vector)",
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.i32s); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, u32)",
          [](tGeneric& d, const tArguments&) { d.setAttributeAndCorrespondingValue(5, u32{9}); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, u32 vector)",
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.u32s); }),
      recordingRow<tGeneric>("generic setAttributeAndCorrespondingValue(ID, u64)",
                             [](tGeneric& d, const tArguments&) {
                               d.setAttributeAndCorrespondingValue(5, u64(9, 1));
                             }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, u64 vector)",
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.u64s); }),
      recordingRow<tGeneric>(
          "generic setAttributeAndCorrespondingValue(ID, wide string)",
          [](tGeneric& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.text); }),
      recordingRow<tGeneric>("generic setAttributeAndCorrespondingValue(ID, wide string vector)",
                             [](tGeneric& d, const tArguments& a) {
                               d.setAttributeAndCorrespondingValue(5, a.texts);
                             }),
      copyRow<tGeneric>("generic copy"),
      assignmentRow<tGeneric>("generic assignment"),
      cloneRow<tGeneric>("generic clone"),
      readExternalRow<tGeneric>("generic readExternal"),
      writeExternalRow<tGeneric>("generic writeExternal into the byte stream"),
      readObjectRow<tGeneric>("generic readObject"),
      invalidSourceRow<tGeneric>(
          "generic copy of an invalid description",
          [](tWhole<tGeneric>& s) { s.copy.emplace(s.source); },
          [](tWhole<tGeneric>& s) -> const tGeneric& { return *s.copy; }),
      invalidSourceRow<tGeneric>(
          "generic readExternal of an invalid description",
          [](tWhole<tGeneric>& s) { readSourceInto(s, s.target); },
          [](tWhole<tGeneric>& s) -> const tGeneric& { return s.target; }),
      recordingRow<tWithF64>("f64 set(usage, f64)",
                             [](tWithF64& d, const tArguments&) { d.set(usage(12), 2.5); }),
      recordingRow<tWithF64>("f64 set(usage, f64 vector)",
                             [](tWithF64& d, const tArguments& a) { d.set(usage(12), a.f64s); }),
      recordingRow<tWithF64>(
          "f64 setAttributeAndCorrespondingValue(ID, f64)",
          [](tWithF64& d, const tArguments&) { d.setAttributeAndCorrespondingValue(5, 1.0); }),
      recordingRow<tWithF64>(
          "f64 setAttributeAndCorrespondingValue(ID, f64 vector)",
          [](tWithF64& d, const tArguments& a) { d.setAttributeAndCorrespondingValue(5, a.f64s); }),
      copyRow<tWithF64>("f64 copy"),
      assignmentRow<tWithF64>("f64 assignment"),
      cloneRow<tWithF64>("f64 clone"),
      readExternalRow<tWithF64>("f64 readExternal"),
      writeExternalRow<tWithF64>("f64 writeExternal into the byte stream"),
      readObjectRow<tWithF64>("f64 readObject"),
      conflictingSetRow<i32>("conflicting set(ID, i32)", -3),
      conflictingSetRow<u32>("conflicting set(ID, u32)", 3),
      conflictingSetRow<u64>("conflicting set(ID, u64)", u64(3, 4)),
      conflictingSetRow<f64>("conflicting set(ID, f64)", -0.5),
      conflictingSetRow<tWideString>("conflicting set(ID, wide string)", wide(u"text")),
      copyRow<tConflicting>("conflicting copy"),
      cloneRow<tConflicting>("conflicting clone"),
      readExternalRow<tConflicting>("conflicting readExternal"),
      writeExternalRow<tConflicting>("conflicting writeExternal into the byte stream"),
      readObjectRow<tConflicting>("conflicting readObject"),
      invalidSourceRow<tConflicting>(
          "conflicting readExternal of an invalid description",
          [](tWhole<tConflicting>& s) { readSourceInto(s, s.target); },
          [](tWhole<tConflicting>& s) -> const tConflicting& { return s.target; }),
      deviceGuidCloneRow(),
      writeExternalRow<tDeviceGuid>("device GUID writeExternal into the byte stream"),
      readObjectRow<tDeviceGuid>("device GUID readObject"),
      variantCloneRow<i32>("variant<i32> clone", -5),
      variantCloneRow<u32>("variant<u32> clone", 5),
      variantCloneRow<u64>("variant<u64> clone", u64(1, 2)),
      variantCloneRow<f64>("variant<f64> clone", 2.5),
      variantCloneRow<tWideString>("variant<wide string> clone", text),
      variantReadObjectRow<i32>("variant<i32> readObject", -5),
      variantReadObjectRow<u32>("variant<u32> readObject", 5),
      variantReadObjectRow<u64>("variant<u64> readObject", u64(1, 2)),
      variantReadObjectRow<f64>("variant<f64> readObject", 2.5),
      variantReadObjectRow<tWideString>("variant<wide string> readObject", text),
      variantInitializeRow(),
      variantAssignmentRow(),
      variantGetValueRow(),
      moduleRow(),
      lookupRow("getQelDeviceFromGuid (tSSGUID)",
                [](tDevices& s) {
                  getQelDeviceFromGuid(ssGuidOf(kGuidA), kGuidSelectorDevice, s.found, s.status);
                }),
      lookupRow("getQelDeviceFromGuid (tGUID)",
                [](tDevices& s) {
                  getQelDeviceFromGuid(kGuidA, kGuidSelectorDevice, s.found, s.status);
                }),
      getGuidRow(),
      setGuidRow(),
      conversionRow<i32>("convertToWideString(i32)", -5, u"-5"),
      conversionRow<u32>("convertToWideString(u32)", 0xFFFFFFFF, u"4294967295"),
      conversionRow<u64>("convertToWideString(u64)", u64(0xFFFFFFFF, 0xFFFFFFFF),
                         u"18446744073709551615"),
      conversionRow<f64>("convertToWideString(f64)", 1.5, u"1.5000000000000000e+00"),
      narrowConversionRow(),
  };
}

INSTANTIATE_TEST_SUITE_P(AllocatingOperations, OomSweep, ::testing::ValuesIn(sweepTable()),
                         testNameOf);

}  // namespace
