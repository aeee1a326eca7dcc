#include "tools/zudirod/inputBytes.h"

#include <algorithm>
#include <cstddef>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace zudirodTool {

namespace {

// Memory is reserved and committed in steps of this many bytes, a multiple of every page size.
constexpr std::uint64_t kStep = 1 << 20;
// No range is larger than the largest difference of two pointers: past it, pointer arithmetic
// in the range is undefined (a 32-bit process, which has 4 GiB of address space, holds at most 2).
constexpr std::uint64_t kMostSteps = PTRDIFF_MAX / kStep;

#if defined(_WIN32)
u8* reserveRange(std::size_t size) {
  return static_cast<u8*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
}
bool commitRange(u8* at, std::size_t size) {
  return VirtualAlloc(at, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}
void releaseRange(u8* at, std::size_t /*size*/) { VirtualFree(at, 0, MEM_RELEASE); }
#else
u8* reserveRange(std::size_t size) {
  void* range = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return range == MAP_FAILED ? nullptr : static_cast<u8*>(range);
}
bool commitRange(u8* at, std::size_t size) {
  return mprotect(at, size, PROT_READ | PROT_WRITE) == 0;
}
void releaseRange(u8* at, std::size_t size) { munmap(at, size); }
#endif

// Whether the platform grants a range of `steps` steps.
bool grants(std::uint64_t steps) {
  const auto size = static_cast<std::size_t>(steps * kStep);
  u8* range = reserveRange(size);
  if (range == nullptr) return false;
  releaseRange(range, size);
  return true;
}

}  // namespace

tInputBytes::~tInputBytes() {
  if (data_ != nullptr) releaseRange(data_, room_);
}

bool tInputBytes::reserve(std::uint64_t most, std::uint64_t least) {
  if (data_ != nullptr) return false;
  std::uint64_t high = std::min((most + kStep - 1) / kStep, kMostSteps);
  const std::uint64_t low = std::max<std::uint64_t>((least + kStep - 1) / kStep, 1);
  if (low > high) return false;
  // The largest number of steps from `low` to `high` that the platform grants, by halving the
  // span between a number granted and one refused.
  if (!grants(high)) {
    std::uint64_t granted = low - 1;
    while (high - granted > 1) {
      const std::uint64_t middle = granted + (high - granted) / 2;
      if (grants(middle)) {
        granted = middle;
      } else {
        high = middle;
      }
    }
    if (granted < low) return false;
    high = granted;
  }
  room_ = static_cast<std::size_t>(high * kStep);
  data_ = reserveRange(room_);
  if (data_ == nullptr) room_ = 0;
  return data_ != nullptr;
}

bool tInputBytes::resize(std::size_t size) {
  if (size > room_) return false;
  if (size > committed_) {
    const std::size_t end =
        std::min(room_, static_cast<std::size_t>((size + kStep - 1) / kStep * kStep));
    if (!commitRange(data_ + committed_, end - committed_)) return false;
    committed_ = end;
  }
  size_ = size;
  return true;
}

}  // namespace zudirodTool
