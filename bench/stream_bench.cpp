// Streams: a generic description holding N i32 values, and one holding N wide strings, written
// with writeExternal into the broker's byte stream and read back with readExternal into a new
// description. Beside it: (a) memcpy of the payload bytes into a new buffer and out into
// another, the physical limit, and (b) protobuf serialising a message with the same fields
// into a new string and parsing it into a new message. Throughput is payload bytes per second:
// 4 per i32 value, 2 per string unit.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(ZUDIROD_BENCH_PROTOBUF)
#include <google/protobuf/util/message_differencer.h>
#endif

#include "bench/bench_support.h"
#include "bench/entry_counts.h"
#include "kaplo/byte_stream.h"
#if defined(ZUDIROD_BENCH_PROTOBUF)
#include "payload.pb.h"
#endif
#include "zudirod/tGenericStatusDescription.h"

namespace zudirodBench {
namespace {

using nVELDRA100::tGenericStatusDescription;
using nVELDRA100::tWideString;

constexpr auto kUsage = static_cast<nVELDRA100::tUsageType>(23);
constexpr u32 kLongestString = 31;

enum class tContent { kI32, kWideStrings };

// One recording call with all the values, so the control vector holds one element.
void fill(tGenericStatusDescription& description, tContent content, std::size_t count) {
  std::mt19937 random(29);
  if (content == tContent::kI32) {
    nVELDRA100::tI32Vector values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<i32>(random()));
    description.set(kUsage, values);
    return;
  }
  // 1 to 31 units each, none of them a tab or line feed (which set would replace).
  std::uniform_int_distribution<u32> length(1, kLongestString);
  std::uniform_int_distribution<u32> unit(0x20, 0xD7FF);
  nVELDRA100::tWideStringVector texts;
  for (std::size_t i = 0; i < count; ++i) {
    char16_t units[kLongestString];
    const u32 size = length(random);
    for (u32 k = 0; k < size; ++k) units[k] = static_cast<char16_t>(unit(random));
    texts.push_back(tWideString(units, size));
  }
  description.set(kUsage, texts);
}

// The values of a description as they travel: i32 values, then string units, low byte first.
std::vector<std::uint8_t> payloadOf(const tGenericStatusDescription& description) {
  std::vector<std::uint8_t> bytes;
  for (i32 value : description.getI32Vector()) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  for (const tWideString& text : description.getWideStringVector()) {
    for (char16_t unit : text) {
      bytes.push_back(static_cast<std::uint8_t>(unit));
      bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
  }
  return bytes;
}

#if defined(ZUDIROD_BENCH_PROTOBUF)
std::vector<std::uint8_t> payloadOf(const zudirod_bench::Payload& message) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t value : message.i32s()) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  for (const std::string& text : message.wide_strings())
    bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The message protobuf carries for `description`: the same fields, filled from it.
zudirod_bench::Payload messageOf(const tGenericStatusDescription& description) {
  zudirod_bench::Payload message;
  for (i32 value : description.getI32Vector()) message.add_i32s(value);
  for (const tWideString& text : description.getWideStringVector()) {
    std::string& bytes = *message.add_wide_strings();
    for (char16_t unit : text) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
  }
  for (const auto& element : description.getUsageAndDataTypeVector()) {
    zudirod_bench::Control& control = *message.add_control();
    control.set_usage(element.usage);
    control.set_data_type(element.dataType);
    control.set_count(element.count);
  }
  message.set_status(description.getStatus().getCode());
  return message;
}
#endif  // ZUDIROD_BENCH_PROTOBUF

// The source of every iteration, made once per content and size.
struct tSource {
  tSource(tContent content, std::size_t count) {
    fill(description, content, count);
#if defined(ZUDIROD_BENCH_PROTOBUF)
    message = messageOf(description);
#endif
    payload = payloadOf(description);
  }

  tGenericStatusDescription description;
#if defined(ZUDIROD_BENCH_PROTOBUF)
  zudirod_bench::Payload message;
#endif
  std::vector<std::uint8_t> payload;
};

const tSource& sourceOf(tContent content, long count) {
  static std::map<std::pair<tContent, long>, std::unique_ptr<tSource>> made;
  std::unique_ptr<tSource>& source = made[{content, count}];
  if (source == nullptr)
    source = std::make_unique<tSource>(content, static_cast<std::size_t>(count));
  return *source;
}

// Our round trip into `copy`; the reader's status.
i32 roundTrip(const tGenericStatusDescription& source, tGenericStatusDescription& copy,
              u32& unread) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  source.writeExternal(writer, status);
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  copy.readExternal(reader, status);
  unread = reader.remaining();
  return status;
}

#if defined(ZUDIROD_BENCH_PROTOBUF)
void protobufRoundTrip(const zudirod_bench::Payload& source, zudirod_bench::Payload& parsed) {
  std::string wire;
  source.SerializeToString(&wire);
  parsed.ParseFromString(wire);
}
#endif

// The payload copied into a new buffer and out of it into another, which is returned.
std::unique_ptr<std::uint8_t[]> memcpyRoundTrip(const std::vector<std::uint8_t>& payload) {
  const std::size_t size = payload.size();
  std::unique_ptr<std::uint8_t[]> wire(new std::uint8_t[size]);
  std::memcpy(wire.get(), payload.data(), size);
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
  std::memcpy(out.get(), wire.get(), size);
  return out;
}

std::string compareRoundTrips(tContent content, long count) {
  const tSource& source = sourceOf(content, count);
  if (!source.description.isValid()) return "source description invalid";
  tGenericStatusDescription copy;
  u32 unread = 0;
  const i32 status = roundTrip(source.description, copy, unread);
  if (status != 0 || unread != 0) return "our round trip failed, status " + std::to_string(status);
  if (!(copy == source.description)) return "description read back differs from the one written";
  const std::vector<std::uint8_t> payload = payloadOf(copy);
#if defined(ZUDIROD_BENCH_PROTOBUF)
  zudirod_bench::Payload parsed;
  protobufRoundTrip(source.message, parsed);
  if (!google::protobuf::util::MessageDifferencer::Equals(parsed, source.message)) {
    return "protobuf message parsed differs from the one serialised";
  }
  if (!google::protobuf::util::MessageDifferencer::Equals(parsed, messageOf(copy))) {
    return "protobuf's fields differ from the description read back";
  }
  if (payloadOf(parsed) != payload) return "protobuf's payload bytes differ";
#endif
  const std::unique_ptr<std::uint8_t[]> copied = memcpyRoundTrip(source.payload);
  if (payload != source.payload || std::memcmp(copied.get(), payload.data(), payload.size()) != 0) {
    return "payload bytes differ";
  }
  return std::string();
}

void finish(benchmark::State& state, const tSource& source) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.payload.size()));
}

void timeOurs(benchmark::State& state, tContent content) {
  const tSource& source = sourceOf(content, state.range(0));
  auto once = [&source] {
    tGenericStatusDescription copy;
    u32 unread = 0;
    i32 status = roundTrip(source.description, copy, unread);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(copy.getI32Vector().begin());
  };
  reportEntryCounts(state, static_cast<double>(state.range(0)), once);
  for (auto _ : state) once();
  finish(state, source);
}

#if defined(ZUDIROD_BENCH_PROTOBUF)
void timeProtobuf(benchmark::State& state, tContent content) {
  const tSource& source = sourceOf(content, state.range(0));
  for (auto _ : state) {
    zudirod_bench::Payload parsed;
    protobufRoundTrip(source.message, parsed);
    benchmark::DoNotOptimize(parsed.i32s().data());
  }
  finish(state, source);
}
#endif

void timeMemcpy(benchmark::State& state, tContent content) {
  const tSource& source = sourceOf(content, state.range(0));
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> out = memcpyRoundTrip(source.payload);
    benchmark::DoNotOptimize(out.get());
  }
  finish(state, source);
}

void registerContent(const std::string& caseName, tContent content) {
  for (long count : {1000L, 10000L, 100000L}) {
    registerCheck(caseName + "/" + std::to_string(count),
                  [content, count] { return compareRoundTrips(content, count); });
  }
  atSizes(registerCase(caseName, "ours",
                       [content](benchmark::State& state) { timeOurs(state, content); }),
          1000, 10000, 100000);
  atSizes(registerCase(caseName, "memcpy",
                       [content](benchmark::State& state) { timeMemcpy(state, content); }),
          1000, 10000, 100000);
#if defined(ZUDIROD_BENCH_PROTOBUF)
  atSizes(registerCase(caseName, "protobuf",
                       [content](benchmark::State& state) { timeProtobuf(state, content); }),
          1000, 10000, 100000);
#endif
}

void registerStreams() {
  registerContent("stream_i32", tContent::kI32);
  registerContent("stream_wstr", tContent::kWideStrings);
}

const tRegistration kRegistration(registerStreams);

}  // namespace
}  // namespace zudirodBench
