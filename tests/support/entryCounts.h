// What work asked of the outside libraries on the calling thread: the calls into each library
// from outside it, the atomic operations the three performed, the allocation requests and the
// releases of null storage, as the libraries' test control counts them
// (qel/testing_entry_counting.h says what counts). A count is the same on every machine, so
// tests state counts exactly; the benchmark reports them beside its times.
#ifndef ZUDIROD_TESTS_ENTRY_COUNTS_H_
#define ZUDIROD_TESTS_ENTRY_COUNTS_H_

#include <cstdint>
#include <ostream>

#include "halvek/testing_counts.h"
#include "kaplo/testing_counts.h"
#include "qel/testing.h"
#include "qel/testing_counts.h"

namespace zudirodTest {

struct tEntryCounts {
  std::int64_t kaplo = 0;         // calls into the broker
  std::int64_t qel = 0;           // calls into the platform layer
  std::int64_t halvek = 0;        // calls into the status library
  std::int64_t atomics = 0;       // atomic read-modify-write operations of all three
  std::int64_t allocations = 0;   // allocation requests of the platform layer
  std::int64_t nullReleases = 0;  // _memDelete handed null

  friend tEntryCounts operator-(const tEntryCounts& a, const tEntryCounts& b) {
    return {a.kaplo - b.kaplo,
            a.qel - b.qel,
            a.halvek - b.halvek,
            a.atomics - b.atomics,
            a.allocations - b.allocations,
            a.nullReleases - b.nullReleases};
  }
  friend bool operator==(const tEntryCounts& a, const tEntryCounts& b) {
    return a.kaplo == b.kaplo && a.qel == b.qel && a.halvek == b.halvek && a.atomics == b.atomics &&
           a.allocations == b.allocations && a.nullReleases == b.nullReleases;
  }
  friend std::ostream& operator<<(std::ostream& out, const tEntryCounts& c) {
    return out << "{kaplo " << c.kaplo << ", qel " << c.qel << ", halvek " << c.halvek
               << ", atomics " << c.atomics << ", allocations " << c.allocations
               << ", null releases " << c.nullReleases << "}";
  }
};

// The calling thread's counts so far.
inline tEntryCounts currentEntryCounts() {
  const tTestEntryCounts kaplo = kaploTestEntryCounts();
  const tTestEntryCounts qel = qelTestEntryCounts();
  const tTestEntryCounts halvek = halvekTestEntryCounts();
  return {kaplo.calls,
          qel.calls,
          halvek.calls,
          std::int64_t{kaplo.atomics} + qel.atomics + halvek.atomics,
          qelTestAllocationRequests(),
          qelTestNullReleases()};
}

// Counting in all three libraries for as long as it lives.
class tCountingEntries {
 public:
  tCountingEntries() { count(true); }
  ~tCountingEntries() { count(false); }
  tCountingEntries(const tCountingEntries&) = delete;
  tCountingEntries& operator=(const tCountingEntries&) = delete;

 private:
  static void count(bool on) {
    kaploTestCountEntries(on);
    qelTestCountEntries(on);
    halvekTestCountEntries(on);
  }
};

// What `work` asked of the libraries.
template <class tWork>
tEntryCounts entryCountsOf(tWork&& work) {
  const tCountingEntries counting;
  const tEntryCounts before = currentEntryCounts();
  work();
  return currentEntryCounts() - before;
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_ENTRY_COUNTS_H_
