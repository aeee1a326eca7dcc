// Baselines behind the same kind of call as the component's own functions: exported from a
// shared library of the benchmark program and called through the dynamic linker, as a client
// calls the component. Beside the inlined baselines they tell the cost of the call from the
// cost of the work.
#ifndef ZUDIROD_BENCH_CALL_BOUNDARY_H_
#define ZUDIROD_BENCH_CALL_BOUNDARY_H_

#include <cstdint>
#include <vector>

#if defined(_WIN32) && defined(ZUDIROD_BENCH_BOUNDARY_BUILDING)
#define ZUDIROD_BENCH_BOUNDARY_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define ZUDIROD_BENCH_BOUNDARY_EXPORT __declspec(dllimport)
#else
#define ZUDIROD_BENCH_BOUNDARY_EXPORT __attribute__((visibility("default")))
#endif

namespace zudirodBench {

// std::to_chars in base 10, 16 or any other, behind a call; the text ends with a zero byte and
// the end pointer is returned. The prefixed forms write xitoa's prefix first.
ZUDIROD_BENCH_BOUNDARY_EXPORT char* toCharsBehindCall(char* out, std::uint32_t value,
                                                      std::uint32_t base);
ZUDIROD_BENCH_BOUNDARY_EXPORT char* toCharsBehindCall(char* out, std::uint64_t value,
                                                      std::uint32_t base);
ZUDIROD_BENCH_BOUNDARY_EXPORT char* prefixedToCharsBehindCall(char* out, std::uint32_t value,
                                                              std::uint32_t base);
ZUDIROD_BENCH_BOUNDARY_EXPORT char* prefixedToCharsBehindCall(char* out, std::uint64_t value,
                                                              std::uint32_t base);

// A generic description's recording built from standard vectors: a control element and a value
// per call, nothing once the status is negative.
struct tStdRecording {
  struct tControl {
    std::int32_t usage;
    std::int32_t dataType;
    std::uint32_t count;
  };
  std::int32_t status = 0;
  std::vector<tControl> control;
  std::vector<std::int32_t> values;
};

ZUDIROD_BENCH_BOUNDARY_EXPORT void recordBehindCall(tStdRecording& recording, std::int32_t usage,
                                                    std::int32_t value);

}  // namespace zudirodBench

#endif  // ZUDIROD_BENCH_CALL_BOUNDARY_H_
