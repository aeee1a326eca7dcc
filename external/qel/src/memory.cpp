#include "qel/memory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "external/qel/src/entry_counts.h"
#include "qel/testing.h"
#include "qel/testing_counts.h"

// A build without test control hands out the C runtime's storage as it is: no header, no
// counter, nothing shared between threads but the C runtime's own heap. With test control every
// allocation also updates the live count, carries its size for the peak measurement and may
// meet an injected failure (qel/testing.h).
#if defined(ZUDIROD_TEST_CONTROL)

namespace {

// The counters every thread updates. Relaxed order is enough: each counter is read on its own,
// and none orders any other memory. Bytes are counted only once a test has started measuring
// the peak, so that an allocation otherwise costs one atomic update.
struct tAllocationCounters {
  std::atomic<i32> live{0};
  std::atomic<bool> measuring{false};
  std::atomic<std::int64_t> bytesSinceReset{0};  // may go below 0: older blocks released
  std::atomic<std::int64_t> peakSinceReset{0};   // the most bytesSinceReset reached
};

// Request counts and fault injection belong to each thread: only a thread's own requests count
// towards the failure it armed and meet it, so other threads' allocations neither shift the
// sweep of an operation nor fail in its place.
struct tThreadRequests {
  u32 requests;
  u32 failAt;  // the thread's request number that fails; 0 when nothing is armed
  bool failLater;
  bool reached;
};

// Every allocation carries its size in a header in front of the storage it hands out, so that
// a release can count its bytes. The header is as long as the largest alignment malloc gives,
// so the storage keeps malloc's alignment.
constexpr std::size_t kHeaderSize = 16;

constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

// Every program loads this library at start-up, so on ELF systems its per-thread state can sit
// in the initial thread-local block, reached without a call.
#if defined(__ELF__)
#define QEL_THREAD_STATE thread_local __attribute__((tls_model("initial-exec")))
#else
#define QEL_THREAD_STATE thread_local
#endif

// Constant-initialised, so that allocations made by other libraries' static constructors find
// them ready; the thread's injection state starts disarmed.
tAllocationCounters gCounters;
QEL_THREAD_STATE tThreadRequests gThreadRequests;

bool shouldFail() {
  tThreadRequests& thread = gThreadRequests;
  ++thread.requests;
  if (thread.failAt == 0) return false;
  if (thread.requests == thread.failAt || (thread.failLater && thread.requests > thread.failAt)) {
    thread.reached = true;
    return true;
  }
  return false;
}

void countBytes(std::int64_t change) {
  if (!gCounters.measuring.load(kRelaxed)) return;
  const std::int64_t bytes = gCounters.bytesSinceReset.fetch_add(change, kRelaxed) + change;
  nQelInternal::tCounting::countAtomics(1);
  std::int64_t peak = gCounters.peakSinceReset.load(kRelaxed);
  while (bytes > peak) {
    nQelInternal::tCounting::countAtomics(1);
    if (gCounters.peakSinceReset.compare_exchange_weak(peak, bytes, kRelaxed)) break;
  }
}

QEL_THREAD_STATE u32 gNullReleases;

void countNullRelease() {
  if (nQelInternal::tCounting::counting()) ++gNullReleases;
}

}  // namespace

void* _memNewUsingCRT(u32 size, tMemAllocationFlags /*flags*/, i32* status) {
  const nQelInternal::tEntry counted;
  const std::size_t total = kHeaderSize + size;  // wraps only where size_t has 32 bits
  void* block = shouldFail() || total < size ? nullptr : std::malloc(total);
  if (block == nullptr) {
    if (status != nullptr && *status >= 0) *status = kQelStatusOutOfMemory;
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  gCounters.live.fetch_add(1, kRelaxed);
  nQelInternal::tCounting::countAtomics(1);
  countBytes(size);
  return static_cast<unsigned char*>(block) + kHeaderSize;
}

void _memDelete(void* storage) {
  const nQelInternal::tEntry counted;
  if (storage == nullptr) {
    countNullRelease();
    return;
  }
  unsigned char* block = static_cast<unsigned char*>(storage) - kHeaderSize;
  u32 size;
  std::memcpy(&size, block, sizeof size);
  gCounters.live.fetch_sub(1, kRelaxed);
  nQelInternal::tCounting::countAtomics(1);
  countBytes(-static_cast<std::int64_t>(size));
  std::free(block);
}

#else  // !ZUDIROD_TEST_CONTROL

void* _memNewUsingCRT(u32 size, tMemAllocationFlags /*flags*/, i32* status) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr && status != nullptr && *status >= 0) *status = kQelStatusOutOfMemory;
  return block;
}

void _memDelete(void* storage) { std::free(storage); }

#endif  // ZUDIROD_TEST_CONTROL

void pimmCopyMemory(const void* source, void* destination, u32 size, u32, u32) {
  const nQelInternal::tEntry counted;
  std::memmove(destination, source, size);
}

#if defined(ZUDIROD_TEST_CONTROL)

i32 qelTestLiveAllocations() { return gCounters.live.load(kRelaxed); }

u32 qelTestAllocationRequests() { return gThreadRequests.requests; }

void qelTestFailAllocation(u32 nth, bool andEveryLater) {
  tThreadRequests& thread = gThreadRequests;
  thread.failAt = nth == 0 ? 0 : thread.requests + nth;
  thread.failLater = andEveryLater;
  thread.reached = false;
}

bool qelTestInjectedFailureReached() { return gThreadRequests.reached; }

void qelTestResetPeak() {
  gCounters.bytesSinceReset.store(0, kRelaxed);
  gCounters.peakSinceReset.store(0, kRelaxed);
  gCounters.measuring.store(true, kRelaxed);
}

u32 qelTestPeakBytes() {
  const std::int64_t peak = gCounters.peakSinceReset.load(kRelaxed);
  return peak > static_cast<std::int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<u32>(peak);
}

void qelTestCountEntries(bool on) { nQelInternal::tCounting::setCounting(on); }

tTestEntryCounts qelTestEntryCounts() { return nQelInternal::tCounting::counts(); }

u32 qelTestNullReleases() { return gNullReleases; }

void qelTestStopFailingAllocations() {
  tThreadRequests& thread = gThreadRequests;
  thread.failAt = 0;
  thread.failLater = false;
}

#endif  // ZUDIROD_TEST_CONTROL
