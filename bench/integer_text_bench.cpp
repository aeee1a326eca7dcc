// Integer text: itoa and xitoa of u32 and u64 in bases 10, 16 and 7, over full-range and small
// values, beside std::to_chars and fmt::format_int (base 10), and beside a plain
// divide-and-reverse loop for the general base.
//
// Every implementation writes the same zero-terminated text into the caller's buffer, except
// that std::to_chars writes lower-case letters in base 16: it is timed as it is, and checked
// with its letters taken as upper case. fmt::format_int formats into its own buffer; its text
// is copied into the caller's. xitoa's baselines write the same prefix ("0x", "7#") in front.
//
// The baselines are inlined into the timing loop, as a user's call of std::to_chars is; the
// component is called across its shared library. The loop takes its base from a value the
// compiler cannot see: the component and the general-base loop ("divide_reverse") work with it
// as a general-base function must, while to_chars, fmt and "divide_reverse_const" are written
// for their one base. The "behind_call" baseline is std::to_chars behind a shared library's
// call like the component's, which tells the call's share of the time.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(ZUDIROD_BENCH_FMT)
#include <fmt/format.h>
#endif

#include "bench/bench_support.h"
#include "bench/call_boundary.h"
#include "zudirod/_utilities.h"

namespace zudirodBench {
namespace {

constexpr std::size_t kValuesPerIteration = 1024;
constexpr std::size_t kBufferSize = 80;

template <class Unsigned>
std::vector<Unsigned> makeValues(bool small, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<Unsigned> values(kValuesPerIteration);
  for (Unsigned& value : values) {
    value = small ? static_cast<Unsigned>(random() % 1000) : static_cast<Unsigned>(random());
  }
  // The extremes of the range, in place of the first values.
  if (!small) {
    values[0] = 0;
    values[1] = std::numeric_limits<Unsigned>::max();
  }
  return values;
}

template <class Unsigned>
const std::vector<Unsigned>& valuesOf(bool small) {
  static const std::vector<Unsigned> full = makeValues<Unsigned>(false, 7);
  static const std::vector<Unsigned> few = makeValues<Unsigned>(true, 11);
  return small ? few : full;
}

// The component's value types: u32 as it is, the platform's u64 class for 64 bits.
inline u32 platformValue(std::uint32_t value) { return value; }
inline u64 platformValue(std::uint64_t value) { return u64(value); }

// Writes the prefix that xitoa puts before the digits of `base`.
char* writePrefix(char* out, int base) {
  if (base == 16) {
    std::memcpy(out, "0x", 2);
    return out + 2;
  }
  if (base == 10) return out;
  const auto result = std::to_chars(out, out + 4, base);
  *result.ptr = '#';
  return result.ptr + 1;
}

template <class Unsigned>
using tFormatter = char* (*)(char*, Unsigned, u32 base);

template <int kBase, bool kPrefixed, class Unsigned>
char* viaToChars(char* out, Unsigned value, u32) {
  if (kPrefixed) out = writePrefix(out, kBase);
  char* end = std::to_chars(out, out + 64, value, kBase).ptr;
  *end = 0;
  return end;
}

#if defined(ZUDIROD_BENCH_FMT)
template <class Unsigned>
char* viaFormatInt(char* out, Unsigned value, u32) {
  const fmt::format_int text(value);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
  return out + text.size();
}
#endif

// The textbook loop: digits from the least significant up, then reversed in place.
template <bool kPrefixed, class Unsigned>
char* divideAndReverse(char* out, Unsigned value, u32 base) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (kPrefixed) out = writePrefix(out, static_cast<int>(base));
  char* end = out;
  do {
    *end++ = kDigits[value % base];
    value /= base;
  } while (value != 0);
  *end = 0;
  std::reverse(out, end);
  return end;
}

template <bool kPrefixed, class Unsigned>
char* viaDivideAndReverse(char* out, Unsigned value, u32 base) {
  return divideAndReverse<kPrefixed>(out, value, base);
}

// The same loop with its base fixed when compiled, so that its divisions become
// multiplications.
template <int kBase, bool kPrefixed, class Unsigned>
char* viaDivideAndReverseConst(char* out, Unsigned value, u32) {
  return divideAndReverse<kPrefixed>(out, value, kBase);
}

template <bool kPrefixed, class Unsigned>
char* viaToCharsBehindCall(char* out, Unsigned value, u32 base) {
  return kPrefixed ? prefixedToCharsBehindCall(out, value, base)
                   : toCharsBehindCall(out, value, base);
}

template <bool kPrefixed, class Unsigned>
char* viaComponent(char* out, Unsigned value, u32 base) {
  return kPrefixed ? nVELDRA100::xitoa(out, platformValue(value), base)
                   : nVELDRA100::itoa(out, platformValue(value), base);
}

// The text with its digit letters in upper case; the 'x' of a "0x" prefix stays.
std::string upperCaseDigits(std::string text) {
  const std::size_t digits = text.compare(0, 2, "0x") == 0 ? 2 : 0;
  for (std::size_t i = digits; i < text.size(); ++i) {
    text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  return text;
}

// Ours against one baseline, value by value: the same text (a baseline's lower-case digit
// letters taken as upper case) and the end pointer on the terminator.
template <class Unsigned>
std::string compareTexts(tFormatter<Unsigned> ours, tFormatter<Unsigned> baseline, u32 base,
                         const std::vector<Unsigned>& values) {
  for (Unsigned value : values) {
    char oursText[kBufferSize];
    char baselineText[kBufferSize];
    const char* oursEnd = ours(oursText, value, base);
    const char* baselineEnd = baseline(baselineText, value, base);
    if (oursEnd != oursText + std::strlen(oursText) ||
        baselineEnd != baselineText + std::strlen(baselineText)) {
      return "end pointer not on the terminator for " + std::to_string(value);
    }
    if (std::string(oursText) != upperCaseDigits(baselineText)) {
      return "value " + std::to_string(value) + ": ours \"" + oursText + "\", baseline \"" +
             baselineText + "\"";
    }
  }
  return std::string();
}

template <class Unsigned, tFormatter<Unsigned> kFormat>
void timeFormatter(benchmark::State& state, const std::vector<Unsigned>& values, u32 base) {
  // Read back from a volatile, so that the compiler cannot know the base.
  volatile u32 runtimeBase = base;
  base = runtimeBase;
  char buffer[kBufferSize];
  for (auto _ : state) {
    for (Unsigned value : values) {
      char* end = kFormat(buffer, value, base);
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

// One case: the component's formatter in one base over one set of values, timed and compared
// with each baseline of the case.
template <class Unsigned, tFormatter<Unsigned> kOurs>
struct tCase {
  std::string name;
  u32 base;
  const std::vector<Unsigned>& values;

  template <tFormatter<Unsigned> kFormat>
  void time(const std::string& implementation) const {
    registerCase(name, implementation, [base = base, &values = values](benchmark::State& state) {
      timeFormatter<Unsigned, kFormat>(state, values, base);
    });
  }

  template <tFormatter<Unsigned> kBaseline>
  void addBaseline(const std::string& implementation) const {
    registerCheck(name + ":" + implementation, [base = base, &values = values] {
      return compareTexts<Unsigned>(kOurs, kBaseline, base, values);
    });
    time<kBaseline>(implementation);
  }
};

// A case's name, such as "itoa_u32_b10_full".
std::string caseName(const std::string& function, const std::string& width, u32 base, bool small) {
  std::string name = function;
  name.append("_").append(width).append("_b").append(std::to_string(base));
  return name.append(small ? "_small" : "_full");
}

template <class Unsigned, bool kPrefixed>
void registerWidth(const std::string& function, const std::string& width) {
  constexpr tFormatter<Unsigned> kOurs = viaComponent<kPrefixed, Unsigned>;
  constexpr tFormatter<Unsigned> kBehindCall = viaToCharsBehindCall<kPrefixed, Unsigned>;
  for (bool small : {false, true}) {
    const std::vector<Unsigned>& values = valuesOf<Unsigned>(small);

    const tCase<Unsigned, kOurs> base10{caseName(function, width, 10, small), 10, values};
    base10.template time<kOurs>("ours");
    base10.template addBaseline<viaToChars<10, kPrefixed, Unsigned>>("to_chars");
#if defined(ZUDIROD_BENCH_FMT)
    base10.template addBaseline<viaFormatInt<Unsigned>>("fmt_format_int");
#endif
    base10.template addBaseline<kBehindCall>("to_chars_behind_call");

    const tCase<Unsigned, kOurs> base16{caseName(function, width, 16, small), 16, values};
    base16.template time<kOurs>("ours");
    base16.template addBaseline<viaToChars<16, kPrefixed, Unsigned>>("to_chars");
    base16.template addBaseline<kBehindCall>("to_chars_behind_call");

    const tCase<Unsigned, kOurs> base7{caseName(function, width, 7, small), 7, values};
    base7.template time<kOurs>("ours");
    base7.template addBaseline<viaDivideAndReverse<kPrefixed, Unsigned>>("divide_reverse");
    base7.template addBaseline<viaDivideAndReverseConst<7, kPrefixed, Unsigned>>(
        "divide_reverse_const");
  }
}

void registerIntegerText() {
  registerWidth<std::uint32_t, false>("itoa", "u32");
  registerWidth<std::uint64_t, false>("itoa", "u64");
  registerWidth<std::uint32_t, true>("xitoa", "u32");
  registerWidth<std::uint64_t, true>("xitoa", "u64");
}

const tRegistration kRegistration(registerIntegerText);

}  // namespace
}  // namespace zudirodBench
