// The DLL in the Microsoft C++ ABI loaded and unloaded by the system's own loader (LoadLibrary,
// FreeLibrary): this program is not linked against it. The load runs phases 0 and 2 and
// registers the ten classes with the broker in their order, the unload runs phases 3 and 1 and
// withdraws every one, leaving no allocation behind; twice in turn, alike.
#include <windows.h>

#include <cstring>

#include "kaplo/testing.h"
#include "qel/testing.h"
#include "qel/testing_lifecycle.h"
#include "tests/msvc/harness/check.h"
#include "tests/support/componentClasses.h"

namespace {

using zudirodTest::kModuleClassCount;
using zudirodTest::kModuleClassNames;

bool isMapped() { return GetModuleHandleW(L"zudirod.dll") != nullptr; }

// The phases logged so far, one digit each ("02" after a load).
void loggedPhases(char* phases, u32 size) {
  u32 count = qelTestEventLogCallCount();
  if (count >= size) count = size - 1;
  for (u32 i = 0; i < count; ++i) phases[i] = static_cast<char>('0' + qelTestEventLogCall(i).phase);
  phases[count] = '\0';
}

ZCASE(LoadRegistersTheTenClassesInOrderAndUnloadWithdrawsThem) {
  ZCHECK(!isMapped());
  const u32 before = kaploTestRegisteredClassCount();
  const i32 liveBefore = qelTestLiveAllocations();
  for (int round = 0; round < 2; ++round) {
    qelTestResetEventLog();
    HMODULE module = LoadLibraryW(L"zudirod.dll");
    if (!ZCHECK(module != nullptr)) return;
    char phases[8];
    loggedPhases(phases, sizeof phases);
    ZCHECK_TEXT(phases, "02");
    ZCHECK_EQ(kaploTestRegisteredClassCount(), before + kModuleClassCount);
    // The registry lists the newest first: the module's last registration comes first.
    for (u32 i = 0; i < kModuleClassCount; ++i) {
      ZCHECK_TEXT(kaploTestRegisteredClassName(kModuleClassCount - 1 - i), kModuleClassNames[i]);
    }
    void* dispatcher = reinterpret_cast<void*>(GetProcAddress(module, "ssMain"));
    ZCHECK(dispatcher != nullptr);
    for (u32 i = 0; i < 2; ++i) {
      const tQelTestEventLogCall call = qelTestEventLogCall(i);
      ZCHECK_TEXT(call.moduleFileName, "zudirod.dll");
      ZCHECK_TEXT(call.entryName, "ssMain");
      ZCHECK(reinterpret_cast<void*>(call.entryFunction) == dispatcher);
    }
    ZCHECK(FreeLibrary(module) != 0);
    ZCHECK(!isMapped());
    loggedPhases(phases, sizeof phases);
    ZCHECK_TEXT(phases, "0231");
    ZCHECK_EQ(kaploTestRegisteredClassCount(), before);
    ZCHECK_EQ(qelTestLiveAllocations(), liveBefore);
  }
}

}  // namespace

int main(int argc, char** argv) { return zudirodCheck::runCases(argc, argv); }
