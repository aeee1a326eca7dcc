// _GUID, the operating system's GUID structure. On Win32 it is the system's own, from
// <guiddef.h>; elsewhere a structure of the same layout stands in for it. Either way it holds
// the same 16 bytes, in the same order, as tSSGUID and the broker's tGUID.
#ifndef ZUDIROD_GUIDTYPES_H_
#define ZUDIROD_GUIDTYPES_H_

#include "qel/types.h"

#if defined(_WIN32)
#include <guiddef.h>
#else
struct _GUID {
  u32 Data1;
  u16 Data2;
  u16 Data3;
  u8 Data4[8];
};
#endif

static_assert(sizeof(_GUID) == 16, "a GUID is 16 bytes");

#endif  // ZUDIROD_GUIDTYPES_H_
