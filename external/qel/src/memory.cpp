#include "qel/memory.h"

#include <cstddef>
#include <cstdint>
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
  std::uint64_t liveBytes;
  std::uint64_t peakBytes;  // the most liveBytes reached since the last reset
  std::uint64_t bytesAtReset;
};

// Every allocation carries its size in a header in front of the storage it hands out, so that
// a release can count its bytes. The header is as long as the largest alignment malloc gives,
// so the storage keeps malloc's alignment.
constexpr std::size_t kHeaderSize = 16;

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
  const std::size_t total = kHeaderSize + size;  // wraps only where size_t has 32 bits
  void* block = shouldFail() || total < size ? nullptr : std::malloc(total);
  if (block == nullptr) {
    if (status != nullptr && *status >= 0) *status = kQelStatusOutOfMemory;
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  ++gState.live;
  gState.liveBytes += size;
  if (gState.liveBytes > gState.peakBytes) gState.peakBytes = gState.liveBytes;
  return static_cast<unsigned char*>(block) + kHeaderSize;
}

void _memDelete(void* storage) {
  if (storage == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(storage) - kHeaderSize;
  u32 size;
  std::memcpy(&size, block, sizeof size);
  --gState.live;
  gState.liveBytes -= size;
  std::free(block);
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

void qelTestResetPeak() {
  gState.bytesAtReset = gState.liveBytes;
  gState.peakBytes = gState.liveBytes;
}

u32 qelTestPeakBytes() {
  const std::uint64_t peak = gState.peakBytes - gState.bytesAtReset;
  return peak > UINT32_MAX ? UINT32_MAX : static_cast<u32>(peak);
}

void qelTestStopFailingAllocations() {
  gState.failAt = 0;
  gState.failLater = false;
}
