// Memory of the platform layer. Every allocation of the component and of the outside libraries
// goes through _memNewUsingCRT and comes back through _memDelete, so that the live-allocation
// count and fault injection (qel/testing.h) see all of them.
#ifndef QEL_MEMORY_H_
#define QEL_MEMORY_H_

#include "qel/export.h"
#include "qel/types.h"

typedef u32 tMemAllocationFlags;

// The code an allocation that gets no storage stores into its status.
constexpr i32 kQelStatusOutOfMemory = -52001;

// Returns `size` bytes of storage aligned for any scalar type, or null when none is left. On
// failure a non-null `status` that holds no error receives kQelStatusOutOfMemory. The flags are
// accepted and not interpreted. A size of 0 yields a valid, unique allocation.
QEL_EXPORT void* _memNewUsingCRT(u32 size, tMemAllocationFlags flags, i32* status);

// Releases storage from _memNewUsingCRT; null is ignored.
QEL_EXPORT void _memDelete(void* storage);

// Copies `size` bytes from `source` to `destination`; the regions may overlap. The last two
// arguments are accepted and not interpreted.
QEL_EXPORT void pimmCopyMemory(const void* source, void* destination, u32 size, u32 reserved1,
                               u32 reserved2);

#endif  // QEL_MEMORY_H_
