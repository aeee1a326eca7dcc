// A DLL's entry, the part of a C run-time's DLL start-up the tree needs: it runs the DLL's C++
// initializers (the functions the compiler lists between the markers .CRT$XCA and .CRT$XCZ) at
// process attach, before the DLL's DllMain, which sees every reason the loader calls with.
// Nothing of the tree registers a destructor with atexit inside a DLL.
#include <windows.h>

typedef void(__cdecl* tInitializer)();

extern "C" {

// msvcrt.dll's: calls every non-null function of [first, last).
void __cdecl _initterm(tInitializer* first, tInitializer* last);

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) tInitializer __xc_a = nullptr;
__declspec(allocate(".CRT$XCZ")) tInitializer __xc_z = nullptr;

BOOL WINAPI _DllMainCRTStartup(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) _initterm(&__xc_a, &__xc_z);
  return DllMain(module, reason, reserved);
}

}  // extern "C"
