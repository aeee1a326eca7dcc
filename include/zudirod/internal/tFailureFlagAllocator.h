// The allocator of every container of the component. It never throws: a request that gets no
// storage returns null and sets the caller's one-byte failure flag, which the container keeps
// and the descriptions turn into a status. Storage comes from the platform layer with
// allocation flags 0 and no status; a container that holds none gives nothing back, so that
// empty containers cost no call at all.
#ifndef ZUDIROD_TFAILUREFLAGALLOCATOR_H_
#define ZUDIROD_TFAILUREFLAGALLOCATOR_H_

#include <cstdint>

#include "qel/memory.h"

namespace nVELDRA100 {

template <class T>
struct tFailureFlagAllocator {
  // Storage for `count` elements. Zero elements yield null and leave the flag alone; a size in
  // bytes beyond 32 bits, or a platform refusal, yields null and sets the flag.
  static T* allocate(std::uint64_t count, u8& failureFlag) {
    if (count == 0) return nullptr;
    const std::uint64_t bytes = count * sizeof(T);
    if (count > UINT32_MAX / sizeof(T) || bytes > UINT32_MAX) {
      failureFlag = 1;
      return nullptr;
    }
    void* storage = _memNewUsingCRT(static_cast<u32>(bytes), 0, nullptr);
    if (storage == nullptr) failureFlag = 1;
    return static_cast<T*>(storage);
  }

  static void deallocate(T* storage) {
    if (storage != nullptr) _memDelete(storage);
  }
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TFAILUREFLAGALLOCATOR_H_
