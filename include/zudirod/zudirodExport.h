// Symbol visibility of the component zudirod: exported from its shared library or DLL,
// imported by everything that links against it. The library exports the symbols of its reviewed
// interface list and nothing else: on win32 the DLL's module-definition file is made from the
// list, so the DLL itself marks nothing for export; on host its version script narrows the
// default visibility given here to the listed symbols.
#ifndef ZUDIROD_EXPORT_H_
#define ZUDIROD_EXPORT_H_

#if defined(_WIN32)
#if defined(ZUDIROD_BUILDING)
#define ZUDIROD_EXPORT
#else
#define ZUDIROD_EXPORT __declspec(dllimport)
#endif
#else
#define ZUDIROD_EXPORT __attribute__((visibility("default")))
#endif

#endif  // ZUDIROD_EXPORT_H_
