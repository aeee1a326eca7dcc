// Symbol visibility of the status library halvekp: exported from its shared library or DLL,
// imported by everything that links against it.
#ifndef HALVEK_EXPORT_H_
#define HALVEK_EXPORT_H_

#if defined(_WIN32)
#if defined(HALVEKP_BUILDING)
#define HALVEK_EXPORT __declspec(dllexport)
#else
#define HALVEK_EXPORT __declspec(dllimport)
#endif
#else
#define HALVEK_EXPORT __attribute__((visibility("default")))
#endif

#endif  // HALVEK_EXPORT_H_
