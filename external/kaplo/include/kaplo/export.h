// Symbol visibility of the object broker kaplop: exported from its shared library or DLL,
// imported by everything that links against it.
#ifndef KAPLO_EXPORT_H_
#define KAPLO_EXPORT_H_

#if defined(_WIN32)
#if defined(KAPLOP_BUILDING)
#define KAPLO_EXPORT __declspec(dllexport)
#else
#define KAPLO_EXPORT __declspec(dllimport)
#endif
#else
#define KAPLO_EXPORT __attribute__((visibility("default")))
#endif

#endif  // KAPLO_EXPORT_H_
