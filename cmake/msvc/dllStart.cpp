// A DLL's entry, the part of a C run-time's DLL start-up the tree needs. At process attach it
// runs the DLL's C++ initializers (the functions the compiler lists between the markers .CRT$XCA
// and .CRT$XCZ), then DllMain; at process detach DllMain, then the destructors the initializers
// registered with atexit, the last registered first. The registrations are the DLL's own: the C
// run-time's atexit would run them at the process's exit, after the DLL is gone.
// (No header: msvcrt's <stdlib.h> declares its own atexit, which this one replaces.)
typedef void(__cdecl* tInitializer)();

namespace {

// A DLL of the tree registers a destructor for each of its few statics that has one.
constexpr unsigned long kProcessDetach = 0;
constexpr unsigned long kProcessAttach = 1;

constexpr unsigned kMaxExitFunctions = 64;
tInitializer gExitFunctions[kMaxExitFunctions];
unsigned gExitFunctionCount = 0;

void runExitFunctions() {
  while (gExitFunctionCount > 0) gExitFunctions[--gExitFunctionCount]();
}

}  // namespace

extern "C" {

// msvcrt.dll's: calls every non-null function of [first, last).
void __cdecl _initterm(tInitializer* first, tInitializer* last);

int __stdcall DllMain(void* module, unsigned long reason, void* reserved);

#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) tInitializer __xc_a = nullptr;
__declspec(allocate(".CRT$XCZ")) tInitializer __xc_z = nullptr;

int __cdecl atexit(tInitializer function) {
  if (gExitFunctionCount == kMaxExitFunctions) return -1;
  gExitFunctions[gExitFunctionCount++] = function;
  return 0;
}

int __stdcall _DllMainCRTStartup(void* module, unsigned long reason, void* reserved) {
  if (reason == kProcessAttach) _initterm(&__xc_a, &__xc_z);
  const int result = DllMain(module, reason, reserved);
  if (reason == kProcessDetach) runExitFunctions();
  return result;
}

}  // extern "C"
