// A console program's entry, the part of a C run-time's start-up the tree needs: it runs the
// program's C++ initializers (between the markers .CRT$XCA and .CRT$XCZ), calls main with the
// command line msvcrt.dll parsed, and ends through exit, which runs what atexit registered.
// atexit is msvcrt.dll's own, reached through its import pointer: mingw-w64's import library
// holds no call stub for it (its C run-time defines atexit itself).
#include <stdlib.h>

typedef void(__cdecl* tInitializer)();

int main(int argc, char** argv);

extern "C" {

// msvcrt.dll's.
void __cdecl _initterm(tInitializer* first, tInitializer* last);
struct tStartupInfo {
  int newMode;
};
int __cdecl __getmainargs(int* argc, char*** argv, char*** environment, int expandWildcards,
                          tStartupInfo* startup);

#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) tInitializer __xc_a = nullptr;
__declspec(allocate(".CRT$XCZ")) tInitializer __xc_z = nullptr;

// The import pointer __imp__atexit (i386 C names take a leading underscore).
extern int(__cdecl* _imp__atexit)(tInitializer function);
int __cdecl atexit(tInitializer function) { return _imp__atexit(function); }

int mainCRTStartup() {
  int argc = 0;
  char** argv = nullptr;
  char** environment = nullptr;
  tStartupInfo startup = {0};
  if (__getmainargs(&argc, &argv, &environment, 0, &startup) != 0) exit(255);
  _initterm(&__xc_a, &__xc_z);
  exit(main(argc, argv));
}

}  // extern "C"
