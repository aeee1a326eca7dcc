// Symbol visibility of the component zudirod: exported from its shared library or DLL,
// imported by everything that links against it.
#ifndef ZUDIROD_EXPORT_H_
#define ZUDIROD_EXPORT_H_

#if defined(_WIN32)
#if defined(ZUDIROD_BUILDING)
#define ZUDIROD_EXPORT __declspec(dllexport)
#else
#define ZUDIROD_EXPORT __declspec(dllimport)
#endif
#else
#define ZUDIROD_EXPORT __attribute__((visibility("default")))
#endif

#endif  // ZUDIROD_EXPORT_H_
