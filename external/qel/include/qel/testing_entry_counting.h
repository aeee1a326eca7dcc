// Test control shared by the outside libraries: how each one counts, per thread, the calls made
// into it and the atomic read-modify-write operations it performs. Not part of any library's
// interface: a build without ZUDIROD_TEST_CONTROL counts nothing, and the guards below are empty
// there. Each library has its own counts (tEntryCounting<tLibraryTag> with a tag of its own)
// and states them in its testing_counts.h.
//
// A call counts when it enters the library from outside: a library calling its own entry points
// while it serves a call adds nothing, while a call that comes back in from what it calls out to
// (a factory, a destroy callback, an object's own operations, another library) counts, since
// that caller is outside it. Counting is off until a test turns it on; while off, a guard costs
// one relaxed load. The counts belong to the calling thread, so threads never share a counter.
#ifndef QEL_TESTING_ENTRY_COUNTING_H_
#define QEL_TESTING_ENTRY_COUNTING_H_

#include "qel/types.h"

#if defined(ZUDIROD_TEST_CONTROL)
#include <atomic>
#endif

// What one library counted on the calling thread since the thread's first call.
struct tTestEntryCounts {
  u32 calls;    // calls into the library from outside it
  u32 atomics;  // atomic read-modify-write operations (a lock taken or given back is one each)
};

namespace nQelTesting {

#if defined(ZUDIROD_TEST_CONTROL)

template <class tLibraryTag>
class tEntryCounting {
 public:
  static void setCounting(bool on) { counting_.store(on, std::memory_order_relaxed); }
  static bool counting() { return on(); }
  static tTestEntryCounts counts() { return thread_.counts; }

  // Counts one operation that reads, changes and writes an atomic, `count` times.
  static void countAtomics(u32 count) {
    if (on()) thread_.counts.atomics += count;
  }

  // Placed first in every entry point: counts the call unless the thread is inside the library.
  class tEntry {
   public:
    tEntry() : counted_(on()) {
      if (counted_ && thread_.depth++ == 0) ++thread_.counts.calls;
    }
    ~tEntry() {
      if (counted_) --thread_.depth;
    }
    tEntry(const tEntry&) = delete;
    tEntry& operator=(const tEntry&) = delete;

   private:
    bool counted_;
  };

  // Held around a call out of the library: calls back into it meanwhile come from outside.
  class tCallOut {
   public:
    tCallOut() : active_(on()) {
      if (!active_) return;
      depth_ = thread_.depth;
      thread_.depth = 0;
    }
    ~tCallOut() {
      if (active_) thread_.depth = depth_;
    }
    tCallOut(const tCallOut&) = delete;
    tCallOut& operator=(const tCallOut&) = delete;

   private:
    bool active_;
    u32 depth_ = 0;
  };

 private:
  struct tThread {
    u32 depth;
    tTestEntryCounts counts;
  };

  static bool on() { return counting_.load(std::memory_order_relaxed); }

  static inline std::atomic<bool> counting_{false};
  static inline thread_local tThread thread_{};
};

#else  // !ZUDIROD_TEST_CONTROL

// Nothing is counted: the guards are empty, with constructors of their own so that an unused
// guard draws no warning.
template <class tLibraryTag>
class tEntryCounting {
 public:
  static constexpr bool counting() { return false; }
  static void countAtomics(u32) {}
  struct tEntry {
    tEntry() {}  // NOLINT(modernize-use-equals-default)
  };
  struct tCallOut {
    tCallOut() {}  // NOLINT(modernize-use-equals-default)
  };
};

#endif  // ZUDIROD_TEST_CONTROL

}  // namespace nQelTesting

#endif  // QEL_TESTING_ENTRY_COUNTING_H_
