#include "qel/memory.h"

#include <cstdlib>
#include <cstring>

#include "qel/testing.h"

namespace {

struct tAllocationState {
  i32 live;
  u32 requests;
  u32 failAt;  // request number that fails; 0 when nothing is armed
  bool failLater;
  bool reached;
};

tAllocationState gState;

bool shouldFail() {
  ++gState.requests;
  if (gState.failAt == 0) return false;
  if (gState.requests == gState.failAt || (gState.failLater && gState.requests > gState.failAt)) {
    gState.reached = true;
    return true;
  }
  return false;
}

}  // namespace

void* _memNewUsingCRT(u32 size, tMemAllocationFlags /*flags*/, i32* status) {
  void* storage = shouldFail() ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (storage == nullptr) {
    if (status != nullptr && *status >= 0) *status = kQelStatusOutOfMemory;
    return nullptr;
  }
  ++gState.live;
  return storage;
}

void _memDelete(void* storage) {
  if (storage == nullptr) return;
  --gState.live;
  std::free(storage);
}

void pimmCopyMemory(const void* source, void* destination, u32 size, u32, u32) {
  std::memmove(destination, source, size);
}

i32 qelTestLiveAllocations() { return gState.live; }

u32 qelTestAllocationRequests() { return gState.requests; }

void qelTestFailAllocation(u32 nth, bool andEveryLater) {
  gState.failAt = nth == 0 ? 0 : gState.requests + nth;
  gState.failLater = andEveryLater;
  gState.reached = false;
}

bool qelTestInjectedFailureReached() { return gState.reached; }

void qelTestStopFailingAllocations() {
  gState.failAt = 0;
  gState.failLater = false;
}
