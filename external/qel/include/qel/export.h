// Symbol visibility of the platform layer QELP: exported from its shared library or DLL,
// imported by everything that links against it.
#ifndef QEL_EXPORT_H_
#define QEL_EXPORT_H_

#if defined(_WIN32)
#if defined(QELP_BUILDING)
#define QEL_EXPORT __declspec(dllexport)
#else
#define QEL_EXPORT __declspec(dllimport)
#endif
#else
#define QEL_EXPORT __attribute__((visibility("default")))
#endif

#endif  // QEL_EXPORT_H_
