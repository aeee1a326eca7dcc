#include "objects/codegen/veldra/moduleEntry.h"

#include "objects/codegen/veldra/ssMain.h"
#include "zudirod/zudirodVersion.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace nVELDRA100 {

namespace {

#if defined(_WIN32)
#define ZUDIROD_BUILD_PATH "zudirod/win32/i386/mingw32/release"
#elif defined(__clang__)
#define ZUDIROD_BUILD_PATH "zudirod/linux/i386/clang/release"
#else
#define ZUDIROD_BUILD_PATH "zudirod/linux/i386/gcc/release"
#endif

constexpr const char* kModuleFileName = "zudirod.dll";
constexpr const char* kBuildString =
    ZUDIROD_VERSION_TEXT " 2006/07/13 09:10:38 " ZUDIROD_BUILD_PATH;
constexpr const char* kDispatcherName = "ssMain";

// Zero until the loader's first process attach.
tModuleEntryFlags gFlags;

void logPhase(i32 phase, tPackageEntryFunction dispatcher) {
  pkgModulePackageEventLog(phase, kModuleFileName, kBuildString, kDispatcherName, dispatcher);
}

bool attachProcess(tModuleEntryFlags& flags, tPackageEntryFunction dispatcher) {
  flags.phase0Done = 0;
  flags.phase2Done = 0;
  logPhase(0, dispatcher);
  if (dispatcher(0) < 0) return false;
  flags.phase0Done = 1;
  logPhase(2, dispatcher);
  if (dispatcher(2) < 0) return false;
  flags.phase2Done = 1;
  return true;
}

// Each flag is cleared as its phase is undone, so that a second detach (a program's own, then
// the loader's at exit) finds nothing left to undo and leaves the count where the first left it.
void detachProcess(tModuleEntryFlags& flags, tPackageEntryFunction dispatcher) {
  if (flags.phase2Done != 0) {
    flags.phase2Done = 0;
    dispatcher(3);
    logPhase(3, dispatcher);
  }
  if (flags.phase0Done != 0) {
    flags.phase0Done = 0;
    dispatcher(1);
    logPhase(1, dispatcher);
  }
}

}  // namespace

bool runModuleEntry(tModuleEntryFlags& flags, u32 reason, tPackageEntryFunction dispatcher) {
  switch (reason) {
    case kReasonProcessAttach:
      return attachProcess(flags, dispatcher);
    case kReasonProcessDetach:
      detachProcess(flags, dispatcher);
      return true;
    case kReasonThreadAttach:
      return dispatcher(4) >= 0;
    case kReasonThreadDetach:
      dispatcher(5);
      return true;
    default:
      return true;
  }
}

}  // namespace nVELDRA100

bool zudirodModuleEntry(void*, u32 reason, void*) {
  return nVELDRA100::runModuleEntry(nVELDRA100::gFlags, reason, &ssMain);
}

#if defined(_WIN32)

// The DLL's entry, called by the C run-time's DLL start-up once it has set itself up.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  return zudirodModuleEntry(module, reason, reserved) ? TRUE : FALSE;
}

#else

// The ELF loader runs these when it maps the library into the process and before it unmaps it.
__attribute__((constructor)) static void attachAtLoad() {
  zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessAttach, nullptr);
}

__attribute__((destructor)) static void detachAtUnload() {
  zudirodModuleEntry(nullptr, nVELDRA100::kReasonProcessDetach, nullptr);
}

#endif
