// The component loaded and unloaded by the system's own loader: dlopen and dlclose on host,
// LoadLibrary and FreeLibrary on win32. This program is not linked against the component, so
// each load maps it afresh and each unload takes it away.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/testing_trace.h"
#include "kaplo/class.h"
#include "kaplo/status_codes.h"
#include "kaplo/testing.h"
#include "qel/testing.h"
#include "qel/testing_lifecycle.h"
#include "tests/support/componentClasses.h"
#include "tests/support/tracedChecks.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using zudirodTest::kModuleClassCount;

#if defined(_WIN32)
typedef HMODULE tModule;
tModule loadModule() { return LoadLibraryW(L"zudirod.dll"); }
bool unloadModule(tModule module) { return FreeLibrary(module) != 0; }
bool isMapped() { return GetModuleHandleW(L"zudirod.dll") != nullptr; }
void* findSymbol(tModule module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}
#else
typedef void* tModule;
tModule loadModule() { return dlopen(ZUDIROD_MODULE_PATH, RTLD_NOW | RTLD_LOCAL); }
bool unloadModule(tModule module) { return dlclose(module) == 0; }
bool isMapped() { return dlopen(ZUDIROD_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD) != nullptr; }
void* findSymbol(tModule module, const char* name) { return dlsym(module, name); }
#endif

std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  for (u32 i = 0; kaploTestRegisteredClassName(i) != nullptr; ++i) {
    names.push_back(kaploTestRegisteredClassName(i));
  }
  return names;
}

// How many classes were registered at each event log call.
std::vector<u32> gRegisteredAtLog;
void recordRegistered(i32) { gRegisteredAtLog.push_back(kaploTestRegisteredClassCount()); }

class ModuleLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(isMapped());
    namesBefore_ = registeredNames();
    liveBefore_ = qelTestLiveAllocations();
    qelTestResetEventLog();
    gRegisteredAtLog.clear();
    qelTestWatchEventLog(&recordRegistered);
  }
  void TearDown() override {
    qelTestWatchEventLog(nullptr);
    qelTestRestoreVersion();
    halvekTestCaptureTrace(false);
    EXPECT_FALSE(isMapped());
    EXPECT_EQ(registeredNames(), namesBefore_) << "a class stayed registered";
    EXPECT_EQ(qelTestLiveAllocations(), liveBefore_) << "the module left allocations behind";
  }

  std::vector<std::string> namesBefore_;
  i32 liveBefore_ = 0;
};

std::vector<i32> loggedPhases() {
  std::vector<i32> phases;
  for (u32 i = 0; i < qelTestEventLogCallCount(); ++i)
    phases.push_back(qelTestEventLogCall(i).phase);
  return phases;
}

// Each load starts from zero state, so loading twice in turn behaves the same both times.
TEST_F(ModuleLoadTest, LoadRegistersAndUnloadWithdrawsEverything) {
  const u32 before = static_cast<u32>(namesBefore_.size());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "load " << round + 1);
    qelTestResetEventLog();
    gRegisteredAtLog.clear();

    tModule module = loadModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(loggedPhases(), (std::vector<i32>{0, 2}));
    std::vector<std::string> loaded = registeredNames();
    ASSERT_EQ(loaded.size(), before + kModuleClassCount);
    EXPECT_EQ(loaded.front(), "nVELDRA100::tVariantAttributeData<_STL::wstring>");
    EXPECT_EQ(loaded.back(), "nVELDRA100::iVariantData");

    void* dispatcher = findSymbol(module, "ssMain");
    ASSERT_NE(dispatcher, nullptr);
    for (u32 i = 0; i < 2; ++i) {
      const tQelTestEventLogCall call = qelTestEventLogCall(i);
      EXPECT_STREQ(call.moduleFileName, "zudirod.dll");
      EXPECT_STREQ(call.entryName, "ssMain");
      EXPECT_EQ(reinterpret_cast<void*>(call.entryFunction), dispatcher);
    }

    ASSERT_TRUE(unloadModule(module));
    // On host a library with STB_GNU_UNIQUE symbols cannot be unloaded (see -fno-gnu-unique).
    ASSERT_FALSE(isMapped()) << "the loader kept the module mapped";
    EXPECT_EQ(loggedPhases(), (std::vector<i32>{0, 2, 3, 1}));
    // Phase 0 registers after its log; phase 1 withdraws before its log.
    EXPECT_EQ(gRegisteredAtLog, (std::vector<u32>{before, before + kModuleClassCount,
                                                  before + kModuleClassCount, before}));
    EXPECT_EQ(registeredNames(), namesBefore_);
    EXPECT_EQ(qelTestLiveAllocations(), liveBefore_);
  }
}

typedef bool (*tModuleEntry)(void*, u32, void*);
constexpr u32 kReasonProcessDetach = 0;
constexpr u32 kReasonProcessAttach = 1;

// The detach zudirodModule.h offers a program, and then the loader's own at unload: only the
// first tears down. An attach between a program's detach and the unload registers again.
TEST_F(ModuleLoadTest, LoaderDetachAfterTheProgramsOwnUndoesNothingTwice) {
  const u32 before = static_cast<u32>(namesBefore_.size());
  for (bool attachAgain : {false, true}) {
    SCOPED_TRACE(attachAgain ? "attach between" : "detach only");
    qelTestResetEventLog();
    tModule module = loadModule();
    ASSERT_NE(module, nullptr);
    auto entry = reinterpret_cast<tModuleEntry>(findSymbol(module, "zudirodModuleEntry"));
    ASSERT_NE(entry, nullptr);

    EXPECT_TRUE(entry(nullptr, kReasonProcessDetach, nullptr));
    EXPECT_EQ(registeredNames(), namesBefore_);
    EXPECT_TRUE(entry(nullptr, kReasonProcessDetach, nullptr));
    EXPECT_EQ(loggedPhases(), (std::vector<i32>{0, 2, 3, 1}));
    std::vector<i32> phases = {0, 2, 3, 1};
    if (attachAgain) {
      EXPECT_TRUE(entry(nullptr, kReasonProcessAttach, nullptr));
      EXPECT_EQ(registeredNames().size(), before + kModuleClassCount);
      i32 status = 0;
      nKAPLO100::tClass::forName("nVELDRA100::tGenericStatusDescription", status);
      EXPECT_EQ(status, 0) << "the attach after two detaches registered nothing";
      phases.insert(phases.end(), {0, 2, 3, 1});
    }
    ASSERT_TRUE(unloadModule(module));
    EXPECT_EQ(loggedPhases(), phases);
    EXPECT_EQ(registeredNames(), namesBefore_);
    EXPECT_EQ(qelTestLiveAllocations(), liveBefore_);
  }
}

TEST_F(ModuleLoadTest, MisfittingDependencyIsTracedAndTheLoadGoesOn) {
  qelTestSetVersion(tSSVersion(0x01C0C000), tSSVersion(0x01B2C000));  // wholly newer than wanted
  halvekTestCaptureTrace(true);
  tModule module = loadModule();
  ASSERT_NE(module, nullptr);
  const std::vector<zudirodTest::tTracedCheck> checks = zudirodTest::tracedChecks();
  EXPECT_EQ(registeredNames().size(), namesBefore_.size() + kModuleClassCount);
  EXPECT_EQ(loggedPhases(), (std::vector<i32>{0, 2}));
  ASSERT_TRUE(unloadModule(module));

  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].checkText, "CHECK(qelStatusIsNonfatal(versionCheckStatus))");
  EXPECT_EQ(checks[0].traceText,
            "version check against dependency 'QEL' failed with status = -50253. This component "
            "desires the range 1.6.2b7 - 1.11.1f0 however the installed QEL supports the range "
            "1.11.2f0 - 1.12.0f0");
}

// A load whose first allocation, the room for the undo entries, fails registers nothing and
// says so on the trace stream. LoadLibrary then fails; dlopen cannot be failed by a library, so
// on host the module stays mapped, serving nothing, and its classes are unknown to the broker.
TEST_F(ModuleLoadTest, LoadWithoutRoomForItsUndoRegistersNothingAndSaysSo) {
  halvekTestCaptureTrace(true);
  qelTestFailAllocation(1, false);
  tModule module = loadModule();
  EXPECT_TRUE(qelTestInjectedFailureReached());
  qelTestStopFailingAllocations();
  EXPECT_EQ(registeredNames(), namesBefore_);
  bool traced = false;
  for (u32 i = 0; i < halvekTestCallCount(); ++i) {
    const tHalvekTestCall call = halvekTestCall(i);
    traced |= call.kind == kHalvekTestPutPrefix && std::string(call.component) == "zudirod" &&
              std::string(call.file) == "ssMain";
  }
  EXPECT_TRUE(traced) << "the failed load left no trace line of the component";
#if defined(_WIN32)
  EXPECT_EQ(module, nullptr) << "LoadLibrary succeeded for a module that registered nothing";
#else
  ASSERT_NE(module, nullptr);
  i32 status = 0;
  nKAPLO100::tClass::forName("nVELDRA100::tGenericStatusDescription", status);
  EXPECT_EQ(status, nKAPLO100::kStatusUnknownClass);
  ASSERT_TRUE(unloadModule(module));
#endif
}

}  // namespace
