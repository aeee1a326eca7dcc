// The smallest DLL the toolchain makes that prints a number: what any DLL built with the
// component's compiler and flags imports for the C runtime's start-up and its formatted printing.
// dll_footprint_test.py measures zudirod.dll's system imports against this one's.
#include <cstdio>

extern "C" __declspec(dllexport) int zudirodFloorPrint(char* text, unsigned size, double value) {
  return std::snprintf(text, size, "%.16le", value);
}
