// Module lifecycle: the initialiser table and termination list on a lifecycle of the test's own,
// the entry routine's order of phases and event log calls with a recording dispatcher, and the
// module itself, which its loader has already attached once when the tests start.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/testing_trace.h"
#include "kaplo/class.h"
#include "kaplo/object.h"
#include "kaplo/testing.h"
#include "objects/codegen/veldra/moduleEntry.h"
#include "objects/codegen/veldra/ssMain.h"
#include "qel/memory.h"
#include "qel/testing.h"
#include "qel/testing_lifecycle.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/componentClasses.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/zudirodVersion.h"

namespace {

using nVELDRA100::addTerminationEntry;
using nVELDRA100::getModuleLifecycleState;
using nVELDRA100::runInitialisers;
using nVELDRA100::runModuleEntry;
using nVELDRA100::runTerminationList;
using nVELDRA100::tLifecycleAction;
using nVELDRA100::tLifecycleState;
using nVELDRA100::tModuleEntryFlags;
using Journal = std::vector<std::string>;

// What the test's own initialisers and undo actions did, in order.
Journal gJournal;
// The actions in the table are plain functions without parameters, so they can reach the lifecycle
// under test only through a global. SetUp replaces it with an empty one before each test.
tLifecycleState gState;

// Added by the first step of the table and therefore run last: the list is worked newest first, so
// the count drops only after the other undo actions have run.
void countDown() {
  gJournal.push_back("count down");
  --gState.initialisationCount;
}
// Sets the count to 1 rather than raising it, because it runs only when the table does; a second
// runInitialisers raises the count without coming here. It writes nothing to the journal, which is
// why the expected journals begin with "do A".
void startCount() {
  gState.initialisationCount = 1;
  addTerminationEntry(gState, &countDown);
}
// The letter is a template argument because an action takes no parameters: each letter gives a
// separate function whose address fits the table and the termination list.
template <char kName>
void undoStep() {
  gJournal.push_back(std::string("undo ") + kName);
}
// Journals itself, then adds the undo of the same letter, so the list grows in the order the steps
// ran.
template <char kName>
void doStep() {
  gJournal.push_back(std::string("do ") + kName);
  addTerminationEntry(gState, &undoStep<kName>);
}

// The null in the middle checks that an empty slot is passed over without ending the run: B and C
// must still follow. The four real actions add one termination entry each, which is where the 4 in
// the list lengths and in the allocation sweep comes from.
const tLifecycleAction kTable[] = {&startCount, &doStep<'A'>, nullptr, &doStep<'B'>, &doStep<'C'>};
// Counts slots, not actions: 5 here, the null included.
constexpr u32 kTableSize = sizeof kTable / sizeof kTable[0];

u32 listLength(const tLifecycleState& state) {
  u32 length = 0;
  for (auto* entry = state.terminationList; entry != nullptr; entry = entry->next) ++length;
  return length;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gJournal.clear();
    // Comes before the allocation count is taken, so that the baseline belongs to a lifecycle
    // holding no entries.
    gState = tLifecycleState{};
    liveAtStart_ = qelTestLiveAllocations();
  }
  void TearDown() override {
    // Disarms a failure that a test armed but did not use up, so that it cannot strike in the next
    // test.
    qelTestStopFailingAllocations();
    // A test that adds entries must also run the termination list until they are gone; otherwise
    // this and the allocation check below fail.
    EXPECT_EQ(listLength(gState), 0u);
    EXPECT_EQ(qelTestLiveAllocations(), liveAtStart_) << "entries leaked";
  }

  i32 liveAtStart_ = 0;
};

TEST_F(LifecycleTest, BuildsInTableOrderAndTearsDownNewestFirst) {
  runInitialisers(gState, kTable, kTableSize);
  EXPECT_EQ(gJournal, (Journal{"do A", "do B", "do C"}));
  EXPECT_EQ(gState.initialisationCount, 1);
  EXPECT_EQ(gState.tableRun, 1);
  // One entry each for the count and for A, B and C; the null slot adds none.
  EXPECT_EQ(listLength(gState), 4u);
  EXPECT_EQ(gState.reservedEntries, nullptr) << "unused room is given back";

  gJournal.clear();
  runTerminationList(gState);
  EXPECT_EQ(gJournal, (Journal{"undo C", "undo B", "undo A", "count down"}));
  EXPECT_EQ(gState.initialisationCount, 0);
  EXPECT_EQ(gState.tableRun, 1) << "the table-run flag is never cleared";
}

TEST_F(LifecycleTest, BuildsOnceAndTearsDownAtTheMatchingTermination) {
  runInitialisers(gState, kTable, kTableSize);
  // The table is not run a second time: the journal stays as it was and only the count goes from 1
  // to 2. Two terminations are then needed, and the first merely takes the count back to 1.
  runInitialisers(gState, kTable, kTableSize);
  EXPECT_EQ(gJournal, (Journal{"do A", "do B", "do C"}));
  EXPECT_EQ(gState.initialisationCount, 2);

  runTerminationList(gState);
  EXPECT_EQ(gState.initialisationCount, 1);
  EXPECT_EQ(listLength(gState), 4u) << "nothing torn down yet";

  runTerminationList(gState);
  EXPECT_EQ(gJournal,
            (Journal{"do A", "do B", "do C", "undo C", "undo B", "undo A", "count down"}));
  EXPECT_EQ(gState.initialisationCount, 0);
}

// A termination with nothing built undoes nothing and leaves the count at 0, however often it
// comes, so that the next initialisation builds.
TEST_F(LifecycleTest, TerminationBeforeInitialisationLeavesTheNextOneWhole) {
  for (int termination = 0; termination < 2; ++termination) {
    runTerminationList(gState);
    EXPECT_EQ(gState.initialisationCount, 0);
    EXPECT_EQ(gState.tableRun, 0);
    EXPECT_TRUE(gJournal.empty());
  }
  runInitialisers(gState, kTable, kTableSize);
  EXPECT_EQ(gState.initialisationCount, 1);
  EXPECT_EQ(gJournal, (Journal{"do A", "do B", "do C"}));
  runTerminationList(gState);
  EXPECT_EQ(gState.initialisationCount, 0);
}

// Room for all four entries is made before the first step: whichever of its four allocations
// fails (one per entry), no step runs, nothing is held and the run fails with the allocator's
// code.
TEST_F(LifecycleTest, NoStepRunsWithoutRoomForEveryUndo) {
  // Empty, because the sweep wants an object to hand to its callbacks while the state under test
  // lives in the globals.
  struct tTable {};
  zudirodTest::sweep(zudirodTest::sweepRow<tTable>(
      "runInitialisers", 4, zudirodTest::gives(kQelStatusOutOfMemory),
      [](tTable&) {
        // Each run of the sweep starts from an empty journal and lifecycle, since SetUp runs only
        // once for the whole sweep.
        gJournal.clear();
        gState = tLifecycleState{};
      },
      [](tTable&) { return runInitialisers(gState, kTable, kTableSize); },
      [](tTable&, const zudirodTest::tRun& run) {
        // The run in which the injected failure was not reached had all its storage and so built
        // everything. Its entries must be given back here, or the next reset of gState would lose
        // them.
        if (!run.reached) {
          EXPECT_EQ(gJournal, (Journal{"do A", "do B", "do C"}));
          runTerminationList(gState);
          return;
        }
        EXPECT_TRUE(gJournal.empty());
        EXPECT_EQ(gState.initialisationCount, 0);
        EXPECT_EQ(gState.terminationList, nullptr);
        EXPECT_EQ(gState.reservedEntries, nullptr);
      }));
}

TEST_F(LifecycleTest, EntryThatCannotBeHadIsReportedAndNotAdded) {
  // Fails only the next allocation: the entry for X is refused, while the one for Y right after it
  // succeeds.
  qelTestFailAllocation(1, false);
  EXPECT_EQ(addTerminationEntry(gState, &undoStep<'X'>), 1);
  EXPECT_EQ(gState.terminationList, nullptr);
  EXPECT_EQ(addTerminationEntry(gState, &undoStep<'Y'>), 0);
  EXPECT_EQ(listLength(gState), 1u);
  // The entry was added without runInitialisers, so the state is marked as built by hand. With a
  // count of 0 the termination would undo nothing and Y's entry would stay on the list.
  gState.initialisationCount = 1;
  gState.tableRun = 1;
  runTerminationList(gState);
  EXPECT_EQ(gJournal, (Journal{"undo Y"}));
}

// The entry routine over a dispatcher that writes into the same timeline as the event log.
Journal gTimeline;
// The dispatcher's answer for each phase, 0 to 5, indexed by the phase number. A negative value
// makes that phase fail.
i32 gResults[6];

// Records the call before answering, so a failing phase shows in the timeline too. The range check
// keeps a phase outside 0 to 5 from indexing past gResults; it is answered with 0.
i32 recordingDispatcher(i32 phase) {
  gTimeline.push_back("phase " + std::to_string(phase));
  return phase >= 0 && phase < 6 ? gResults[phase] : 0;
}
// Hooked in as the event log's watcher, it puts log calls between the phase entries, which makes
// their relative order testable.
void recordLog(i32 phase) { gTimeline.push_back("log " + std::to_string(phase)); }

// Runs the entry routine on flags and a dispatcher of its own, so the module's real lifecycle is
// left alone.
class ModuleEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTimeline.clear();
    // All zero means that every phase succeeds until a test says otherwise.
    std::memset(gResults, 0, sizeof gResults);
    qelTestResetEventLog();
    qelTestWatchEventLog(&recordLog);
  }
  // The watcher is global to the process; left in place, it would go on recording the log calls of
  // later tests.
  void TearDown() override { qelTestWatchEventLog(nullptr); }

  // Carried from one runModuleEntry call to the next within a test: this is how a detach knows
  // which phases the attach got through. It starts zeroed, as if nothing had been attached.
  tModuleEntryFlags flags_{};
};

// Checks one recorded event log call. Of the build string only the start, the end and the "/i386/"
// somewhere in it are fixed; the rest may vary. The assertion that is fatal here leaves this
// helper only, not the test calling it.
void expectLoggedCall(u32 index, i32 phase, tPackageEntryFunction dispatcher) {
  SCOPED_TRACE(testing::Message() << "event log call " << index);
  const tQelTestEventLogCall call = qelTestEventLogCall(index);
  EXPECT_EQ(call.phase, phase);
  EXPECT_STREQ(call.moduleFileName, "zudirod.dll");
  EXPECT_STREQ(call.entryName, "ssMain");
  EXPECT_EQ(call.entryFunction, dispatcher);
  const std::string build = call.buildString;
  const std::string kStart = ZUDIROD_VERSION_TEXT " 2006/07/13 09:10:38 zudirod/";
  const std::string kEnd = "/release";
  EXPECT_EQ(build.compare(0, kStart.size(), kStart), 0) << build;
  EXPECT_NE(build.find("/i386/"), std::string::npos) << build;
  // Must hold before the subtraction below: with a build string shorter than "/release" the
  // unsigned difference would wrap round and compare would throw.
  ASSERT_GE(build.size(), kEnd.size());
  EXPECT_EQ(build.compare(build.size() - kEnd.size(), kEnd.size(), kEnd), 0) << build;
}

TEST_F(ModuleEntryTest, AttachLogsBeforeEachPhaseAndDetachAfter) {
  // Attach runs phase 0 and then 2; detach mirrors it with 3 and then 1. The log call comes before
  // the phase on the way up and after it on the way down.
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessAttach, &recordingDispatcher));
  EXPECT_EQ(gTimeline, (Journal{"log 0", "phase 0", "log 2", "phase 2"}));
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  EXPECT_EQ(gTimeline, (Journal{"log 0", "phase 0", "log 2", "phase 2", "phase 3", "log 3",
                                "phase 1", "log 1"}));
  ASSERT_EQ(qelTestEventLogCallCount(), 4u);
  const i32 phases[] = {0, 2, 3, 1};
  for (u32 i = 0; i < 4; ++i) expectLoggedCall(i, phases[i], &recordingDispatcher);
}

// A program's own detach followed by the loader's at exit: the second finds nothing to undo, and
// an attach after it runs every phase again.
TEST_F(ModuleEntryTest, SecondDetachDoesNothingAndAttachAfterItRunsAgain) {
  ASSERT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessAttach, &recordingDispatcher));
  ASSERT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  gTimeline.clear();
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  EXPECT_TRUE(gTimeline.empty());
  // Only the timeline was cleared above, not the event log: the 4 are two calls from the attach
  // and two from the first detach, and the second detach added none.
  EXPECT_EQ(qelTestEventLogCallCount(), 4u);
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessAttach, &recordingDispatcher));
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  EXPECT_EQ(gTimeline, (Journal{"log 0", "phase 0", "log 2", "phase 2", "phase 3", "log 3",
                                "phase 1", "log 1"}));
}

TEST_F(ModuleEntryTest, DetachWithoutAttachDoesNothing) {
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  EXPECT_TRUE(gTimeline.empty());
  EXPECT_EQ(qelTestEventLogCallCount(), 0u);
}

TEST_F(ModuleEntryTest, FailedPhase0FailsTheAttachAndLeavesNothingToDetach) {
  ASSERT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessAttach, &recordingDispatcher));
  gTimeline.clear();
  gResults[0] = -1;  // a new attach clears what the first one set
  EXPECT_FALSE(runModuleEntry(flags_, nVELDRA100::kReasonProcessAttach, &recordingDispatcher));
  EXPECT_EQ(gTimeline, (Journal{"log 0", "phase 0"}));
  // The first attach went through both phases, yet nothing is undone here: the failed attach has
  // replaced its flags, so neither phase 3 nor phase 1 is dispatched.
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  EXPECT_EQ(gTimeline, (Journal{"log 0", "phase 0"}));
}

TEST_F(ModuleEntryTest, FailedPhase2FailsTheAttachAndDetachUndoesPhase0Only) {
  // Phase 0 has succeeded by the time phase 2 fails, so the detach skips phase 3, the counterpart
  // of phase 2, and still runs phase 1.
  gResults[2] = -1;
  EXPECT_FALSE(runModuleEntry(flags_, nVELDRA100::kReasonProcessAttach, &recordingDispatcher));
  EXPECT_TRUE(runModuleEntry(flags_, nVELDRA100::kReasonProcessDetach, &recordingDispatcher));
  EXPECT_EQ(gTimeline, (Journal{"log 0", "phase 0", "log 2", "phase 2", "phase 1", "log 1"}));
}

TEST_F(ModuleEntryTest, ThreadReasonsDispatchWithoutLogging) {
  struct tCase {
    u32 reason;
    i32 result;
    bool answer;
    const char* dispatched;
  };
  // A failing phase 4 makes the thread attach answer false, whereas the result of phase 5 is
  // ignored and a thread detach answers true either way.
  const tCase cases[] = {
      {nVELDRA100::kReasonThreadAttach, 0, true, "phase 4"},
      {nVELDRA100::kReasonThreadAttach, -1, false, "phase 4"},
      {nVELDRA100::kReasonThreadDetach, 0, true, "phase 5"},
      {nVELDRA100::kReasonThreadDetach, -1, true, "phase 5"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "reason " << c.reason << " result " << c.result);
    gTimeline.clear();
    // Both thread phases get the result, so a case need not say which of them its reason leads to.
    gResults[4] = gResults[5] = c.result;
    EXPECT_EQ(runModuleEntry(flags_, c.reason, &recordingDispatcher), c.answer);
    EXPECT_EQ(gTimeline, (Journal{c.dispatched}));
  }
  gTimeline.clear();
  EXPECT_TRUE(runModuleEntry(flags_, 4, &recordingDispatcher));
  EXPECT_TRUE(gTimeline.empty()) << "an unknown reason dispatches nothing";
  EXPECT_EQ(qelTestEventLogCallCount(), 0u);
}

// The module as its loader left it: attached once, its classes registered. Every test gives it
// back in that state. The registry lists the module's classes newest first.
using zudirodTest::kModuleClassCount;
using zudirodTest::kModuleClassNames;

// Reads the module's real count on each call, so it can be used in the middle of a phase, as the
// log watcher does.
i32 moduleCount() { return getModuleLifecycleState().initialisationCount; }

// Names of the registry, newest first.
std::vector<std::string> registeredNames() {
  // Holds copies of the names, so that a list taken before a teardown can still be compared after
  // the classes have left the registry.
  std::vector<std::string> names;
  for (u32 i = 0; kaploTestRegisteredClassName(i) != nullptr; ++i) {
    names.push_back(kaploTestRegisteredClassName(i));
  }
  return names;
}

// Works on the process's one real module, so a test that tears it down must build it again before
// it ends. Expected counts start from the 1 that the load left.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running on a module that an earlier test left
    // in another state.
    ASSERT_EQ(moduleCount(), 1);
    registeredAtStart_ = registeredNames();
  }
  void TearDown() override {
    qelTestStopFailingAllocations();
    EXPECT_EQ(moduleCount(), 1);
    EXPECT_EQ(registeredNames(), registeredAtStart_);
  }

  // Tears down what the load built; the module's classes leave the registry.
  void tearDownLoad() {
    // Takes the count from 1 to 0, which is what makes phase 1 undo the build. The names and live
    // allocations noted afterwards are the baseline for expectUnloaded. The registry may hold
    // classes besides the module's, so it is expected to shrink by kModuleClassCount, not to
    // become empty.
    ASSERT_EQ(ssMain(1), 0);
    ASSERT_EQ(moduleCount(), 0);
    unloadedNames_ = registeredNames();
    unloadedLive_ = qelTestLiveAllocations();
    ASSERT_EQ(unloadedNames_.size() + kModuleClassCount, registeredAtStart_.size());
  }
  // Meaningful only after tearDownLoad, which takes the two figures compared here.
  void expectUnloaded() {
    EXPECT_EQ(registeredNames(), unloadedNames_);
    EXPECT_EQ(qelTestLiveAllocations(), unloadedLive_);
  }
  // Builds again what tearDownLoad took down.
  void rebuild() {
    // With a count above 0, phase 0 would only count up and build nothing, so the module must be
    // down at this point.
    EXPECT_EQ(moduleCount(), 0);
    EXPECT_EQ(ssMain(0), 0);
  }

  std::vector<std::string> registeredAtStart_;
  std::vector<std::string> unloadedNames_;
  i32 unloadedLive_ = 0;
};

TEST_F(ModuleTest, LoadRegisteredTheClassesInOrder) {
  const tLifecycleState& state = getModuleLifecycleState();
  EXPECT_EQ(state.tableRun, 1);
  ASSERT_GE(registeredAtStart_.size(), kModuleClassCount);
  for (u32 i = 0; i < kModuleClassCount; ++i) {
    // The registry is newest first and the table of names in registration order, so one is read
    // backwards: entry 0 must be the last name of the table. Classes registered before the
    // module's may follow them.
    EXPECT_EQ(registeredAtStart_[i], kModuleClassNames[kModuleClassCount - 1 - i]);
  }

  using nVELDRA100::tGenericStatusDescription;
  using nVELDRA100::tGenericStatusDescriptionWithF64;
  // A class's identity is derived from the address of its own ___classID, so it can be computed
  // again here and compared.
  EXPECT_EQ(tGenericStatusDescription::___classID,
            nKAPLO100::classIdentityValue(&tGenericStatusDescription::___classID));
  EXPECT_EQ(tGenericStatusDescriptionWithF64::___classID,
            nKAPLO100::classIdentityValue(&tGenericStatusDescriptionWithF64::___classID));
  EXPECT_EQ(nKAPLO100::tClassImplementation::find("nVELDRA100::tGenericStatusDescription"),
            tGenericStatusDescription::___myClassImplementation);
  EXPECT_EQ(nKAPLO100::tClassImplementation::find("nVELDRA100::tGenericStatusDescriptionWithF64"),
            tGenericStatusDescriptionWithF64::___myClassImplementation);
}

// The module's count as it stood at each log call, in call order.
i32 gCountAtLog[8];
u32 gLogs;
// Ignores the phase and samples the count at the moment of the log call. Calls beyond the eighth
// are still counted in gLogs but not stored, so the array is not overrun.
void recordCount(i32) {
  if (gLogs < 8) gCountAtLog[gLogs] = moduleCount();
  ++gLogs;
}

TEST_F(ModuleTest, EntryRoutineDrivesSsMain) {
  qelTestResetEventLog();
  gLogs = 0;
  qelTestWatchEventLog(&recordCount);
  // Comes on top of the load's own attach: the count goes from 1 to 2 and nothing is built. The
  // detach below takes it back to 1 and tears nothing down.
  EXPECT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessAttach, nullptr));
  EXPECT_EQ(moduleCount(), 2);
  EXPECT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonThreadAttach, nullptr));
  EXPECT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonThreadDetach, nullptr));
  EXPECT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessDetach, nullptr));
  // Unhooked before the first fatal assertion, which could otherwise leave the test with the
  // watcher still set.
  qelTestWatchEventLog(nullptr);

  ASSERT_EQ(qelTestEventLogCallCount(), 4u);
  const i32 phases[] = {0, 2, 3, 1};
  for (u32 i = 0; i < 4; ++i) expectLoggedCall(i, phases[i], &ssMain);
  // Phase 0 counts up after its log, phase 1 counts down before its log.
  EXPECT_EQ(gCountAtLog[0], 1);
  // The log before phase 2 already sees phase 0's increment; the log after phase 3 still sees 2,
  // because only phase 1 counts down.
  EXPECT_EQ(gCountAtLog[1], 2);
  EXPECT_EQ(gCountAtLog[2], 2);
  EXPECT_EQ(gCountAtLog[3], 1);
}

// The detach the module's header offers a program, then the loader's own: the state is torn down
// once, the count stays at 0, and the attach after them builds it again.
TEST_F(ModuleTest, SecondDetachLeavesTheCountAndAttachRegistersAgain) {
  // Calls ssMain directly, so the count is 0 when the entry routine attaches; that attach really
  // builds, and the detach after it really tears down.
  tearDownLoad();
  ASSERT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessAttach, nullptr));
  ASSERT_EQ(registeredNames(), registeredAtStart_);
  // Reset after the attach, so the 2 calls expected in both rounds are those of the first detach,
  // phases 3 and 1. The second detach must add none.
  qelTestResetEventLog();
  for (int detach = 0; detach < 2; ++detach) {
    SCOPED_TRACE(testing::Message() << "detach " << detach + 1);
    EXPECT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessDetach, nullptr));
    EXPECT_EQ(moduleCount(), 0);
    EXPECT_EQ(qelTestEventLogCallCount(), 2u);
    expectUnloaded();
  }
  EXPECT_TRUE(zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessAttach, nullptr));
  EXPECT_EQ(moduleCount(), 1);
  EXPECT_EQ(registeredNames(), registeredAtStart_);
}

TEST_F(ModuleTest, TwoBuildsTwoTeardownsTearDownOnceAtTheSecond) {
  tearDownLoad();
  EXPECT_EQ(ssMain(0), 0);
  EXPECT_EQ(registeredNames(), registeredAtStart_);
  // Taken between the two builds, so that any storage used by the second one would show as a
  // difference.
  const i32 liveBuilt = qelTestLiveAllocations();
  EXPECT_EQ(ssMain(0), 0);
  EXPECT_EQ(moduleCount(), 2);
  EXPECT_EQ(qelTestLiveAllocations(), liveBuilt) << "a second phase 0 builds nothing";

  EXPECT_EQ(ssMain(1), 0);
  EXPECT_EQ(moduleCount(), 1);
  EXPECT_EQ(registeredNames(), registeredAtStart_);
  EXPECT_EQ(ssMain(1), 0);
  EXPECT_EQ(moduleCount(), 0);
  expectUnloaded();
  rebuild();
}

// However many teardowns find nothing built, the next phase 0 builds the module.
TEST_F(ModuleTest, TeardownsWithNothingBuiltLeaveTheNextBuildWhole) {
  tearDownLoad();
  for (i32 teardown = 0; teardown < 2; ++teardown) {
    EXPECT_EQ(ssMain(1), 0);
    EXPECT_EQ(moduleCount(), 0);
    expectUnloaded();
  }
  EXPECT_EQ(ssMain(0), 0);
  EXPECT_EQ(moduleCount(), 1);
  EXPECT_EQ(registeredNames(), registeredAtStart_);
}

TEST_F(ModuleTest, OtherPhasesDoNothing) {
  const i32 live = qelTestLiveAllocations();
  // Phases 2 to 5 are ones the entry routine dispatches; 6, -1 and 1000 are not. ssMain answers 0
  // to them all and leaves count and storage alone.
  for (i32 phase : {2, 3, 4, 5, 6, -1, 1000}) {
    EXPECT_EQ(ssMain(phase), 0);
    EXPECT_EQ(moduleCount(), 1);
  }
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

// The one trace line of a phase 0 that registered nothing.
void expectUnbuiltModuleTraced() {
  // One trace line takes four calls: getting the stream, the prefix, one call not examined here,
  // and the end of line, whose record carries the text of the line.
  ASSERT_EQ(halvekTestCallCount(), 4u);
  EXPECT_EQ(halvekTestCall(0).kind, kHalvekTestGetInstance);
  const tHalvekTestCall prefix = halvekTestCall(1);
  EXPECT_EQ(prefix.kind, kHalvekTestPutPrefix);
  EXPECT_STREQ(prefix.component, "zudirod");
  EXPECT_STREQ(prefix.file, "ssMain");
  EXPECT_EQ(halvekTestCall(3).kind, kHalvekTestEndl);
  EXPECT_STREQ(halvekTestCall(3).text,
               "no storage for the module's termination list: no class is registered");
}

// A phase 0 without room for its termination list builds nothing, fails and says so on the
// trace stream; the phase 1 after it leaves nothing behind. (The sweep of every allocation of
// phase 0 and 1 is a row of oom_sweep_test.)
TEST_F(ModuleTest, Phase0WithoutRoomForItsTerminationListBuildsNothing) {
  tearDownLoad();
  halvekTestCaptureTrace(true);
  // Strikes the first allocation of phase 0, which is for the termination list, before a single
  // class is registered.
  qelTestFailAllocation(1, false);
  EXPECT_EQ(ssMain(0), kQelStatusOutOfMemory);
  // Shows that the status above came from the injected failure and not from some other cause.
  EXPECT_TRUE(qelTestInjectedFailureReached());
  qelTestStopFailingAllocations();
  EXPECT_EQ(moduleCount(), 0);
  expectUnbuiltModuleTraced();
  halvekTestCaptureTrace(false);
  expectUnloaded();
  EXPECT_EQ(ssMain(1), 0);
  expectUnloaded();
  EXPECT_EQ(moduleCount(), 0) << "the unbuilt module has nothing to count down";
  // The failed phase 0 must not have marked the table as run, or this one would register nothing.
  // It also gives the module back to the fixture as the load left it.
  EXPECT_EQ(ssMain(0), 0);
  EXPECT_EQ(registeredNames(), registeredAtStart_);
}

}  // namespace
