// Conflicting attributes: set N entries into a new description, copy-construct and clone a
// description of N entries, and write then read one through the broker's byte stream. The
// values cycle through the five types (i32, u32, u64, f64, a short wide string); each is a
// value object the description makes through the broker by class.
//
// Beside it, what a user would write with the standard library: a std::vector of (ID,
// std::variant) pairs, filled by push_back, copied, and copied onto the heap for a clone; and a
// protobuf message with one entry per attribute (a oneof of the five types), serialised into a
// new string and parsed into a new message. The peer that makes one object per value as the
// description does is the polymorphic container of polymorphic_entries.h; the bound of such a
// design, one allocation and one release per entry, is timed as `alloc_release_bound`. The
// floor of the component's own design, the outside calls it fixes and nothing else, is the
// program of floor_entries.h, timed as `floor`.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#if defined(ZUDIROD_BENCH_PROTOBUF)
#include <google/protobuf/util/message_differencer.h>
#endif

#include "bench/bench_support.h"
#include "bench/entry_counts.h"
#include "bench/floor_entries.h"
#include "kaplo/byte_stream.h"
#if defined(ZUDIROD_BENCH_PROTOBUF)
#include "payload.pb.h"
#endif
#include "bench/polymorphic_entries.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tVariantAttributeData.h"

namespace zudirodBench {
namespace {

using nVELDRA100::iVariantData;
using nVELDRA100::tConflictingAttributesStatusDescription;
using nVELDRA100::tVariantAttributeData;
using nVELDRA100::tWideString;

typedef tConflictingAttributesStatusDescription tDescription;
// The order of the alternatives is a contract: record, messageOf and peerValueOf switch on index()
// 0 to 4 and read with std::get of the same number, so a type added or moved here has to be
// changed there too.
typedef std::variant<std::int32_t, std::uint32_t, std::uint64_t, double, std::u16string> tValue;
// Equality of two such vectors covers count, order, IDs, the alternative held and its value, so an
// i32 5 and a u32 5 differ; the checks below rest on that.
typedef std::vector<std::pair<std::int32_t, tValue>> tStdEntries;

// The entries every case records: IDs from 1000 on, values of the five types in turn.
tStdEntries makeEntries(long count) {
  tStdEntries entries;
  for (long i = 0; i < count; ++i) {
    const std::int32_t id = static_cast<std::int32_t>(1000 + i);
    // Entry 6 has ID 1006 and remainder 1, hence the u32 0xF0000006. At 10000 entries the lowest
    // i32 is -7 * 9995 = -69965, well inside the range.
    switch (i % 5) {
      case 0:
        entries.emplace_back(id, static_cast<std::int32_t>(-7 * i));
        break;
      case 1:
        entries.emplace_back(id, static_cast<std::uint32_t>(0xF0000000u + i));
        break;
      case 2:
        // From entry 2 on these need more than 32 bits (2 * 0x123456789 = 0x2468ACF12), so a value
        // cut to 32 bits would fail the checks.
        entries.emplace_back(id, static_cast<std::uint64_t>(0x123456789ull * i));
        break;
      case 3:
        // Multiples of a quarter are exact in binary, which lets the checks compare doubles with
        // plain equality.
        entries.emplace_back(id, 0.25 * static_cast<double>(i));
        break;
      default:
        // Seven units long: entry 4 gives "range e", entry 29 gives "range d" because 29 % 26 is
        // 3.
        entries.emplace_back(id,
                             u"range " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
        break;
    }
  }
  return entries;
}

tWideString wideOf(const std::u16string& text) {
  return tWideString(text.data(), static_cast<u32>(text.size()));
}

// Replays the entries through the overload of set that fits each alternative. No outcome is read
// here; compareWith asks the description for isValid afterwards.
void record(tDescription& description, const tStdEntries& entries) {
  for (const auto& [id, value] : entries) {
    switch (value.index()) {
      case 0:
        description.set(id, std::get<0>(value));
        break;
      case 1:
        description.set(id, std::get<1>(value));
        break;
      case 2:
        // u64 is a class here, unlike the plain numbers of the other cases: it is built explicitly
        // and read back with value().
        description.set(id, u64(std::get<2>(value)));
        break;
      case 3:
        description.set(id, std::get<3>(value));
        break;
      default:
        description.set(id, wideOf(std::get<4>(value)));
        break;
    }
  }
}

// The description's entries in the standard form; false when a value is absent or of no known
// class.
bool entriesOf(const tDescription& description, tStdEntries& entries) {
  entries.clear();
  for (const nVELDRA100::tAttributeData& data : description.getAttributeData()) {
    // On false, `entries` holds just the values before the one that failed, so callers must not
    // compare it.
    if (data.second == nullptr) return false;
    const iVariantData* value = data.second;
    if (auto* v = nVELDRA100::objectCast<tVariantAttributeData<i32>>(value)) {
      entries.emplace_back(data.first, v->getValue());
    } else if (auto* v = nVELDRA100::objectCast<tVariantAttributeData<u32>>(value)) {
      entries.emplace_back(data.first, v->getValue());
    } else if (auto* v = nVELDRA100::objectCast<tVariantAttributeData<u64>>(value)) {
      entries.emplace_back(data.first, v->getValue().value());
    } else if (auto* v = nVELDRA100::objectCast<tVariantAttributeData<f64>>(value)) {
      entries.emplace_back(data.first, v->getValue());
    } else if (auto* v = nVELDRA100::objectCast<tVariantAttributeData<tWideString>>(value)) {
      // Kept in a local so that the string data() points into outlives the copy of its units.
      const tWideString text = v->getValue();
      entries.emplace_back(data.first, std::u16string(text.data(), text.size()));
    } else {
      return false;
    }
  }
  return true;
}

#if defined(ZUDIROD_BENCH_PROTOBUF)
// Each unit becomes two bytes, low byte first, whatever the machine's byte order: u'a' (0x0061)
// gives 0x61 then 0x00. unitsOf reverses it.
std::string bytesOf(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string unitsOf(const std::string& bytes) {
  std::u16string text;
  // Written as i + 1 < size() so that an empty string yields no step and an odd last byte is left
  // out, having no partner to form a unit with.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Through unsigned char first, since a byte of 0x80 or more may be negative as a char and its
    // sign bits would spoil the other half of the unit.
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

zudirod_bench::ConflictingAttributes messageOf(const tStdEntries& entries, i32 status) {
  zudirod_bench::ConflictingAttributes message;
  for (const auto& [id, value] : entries) {
    zudirod_bench::AttributeEntry& entry = *message.add_entries();
    entry.set_attribute_id(id);
    switch (value.index()) {
      case 0:
        entry.set_i32(std::get<0>(value));
        break;
      case 1:
        entry.set_u32(std::get<1>(value));
        break;
      case 2:
        entry.set_u64(std::get<2>(value));
        break;
      case 3:
        entry.set_f64(std::get<3>(value));
        break;
      default:
        entry.set_wide_string(bytesOf(std::get<4>(value)));
        break;
    }
  }
  message.set_status(status);
  return message;
}

tStdEntries entriesOf(const zudirod_bench::ConflictingAttributes& message) {
  tStdEntries entries;
  for (const zudirod_bench::AttributeEntry& entry : message.entries()) {
    switch (entry.value_case()) {
      case zudirod_bench::AttributeEntry::kI32:
        entries.emplace_back(entry.attribute_id(), entry.i32());
        break;
      case zudirod_bench::AttributeEntry::kU32:
        entries.emplace_back(entry.attribute_id(), entry.u32());
        break;
      case zudirod_bench::AttributeEntry::kU64:
        entries.emplace_back(entry.attribute_id(), entry.u64());
        break;
      case zudirod_bench::AttributeEntry::kF64:
        entries.emplace_back(entry.attribute_id(), entry.f64());
        break;
      // An entry with no value set also lands here and reads as an empty text.
      default:
        entries.emplace_back(entry.attribute_id(), unitsOf(entry.wide_string()));
        break;
    }
  }
  return entries;
}

#endif  // ZUDIROD_BENCH_PROTOBUF

// Makes one heap object per call, owned by the returned pointer; the class follows the variant's
// index, so the dynamic_casts in entriesOf can recover the type.
std::unique_ptr<tPeerValue> peerValueOf(const tValue& value) {
  switch (value.index()) {
    case 0:
      return std::make_unique<tPeerI32>(std::get<0>(value));
    case 1:
      return std::make_unique<tPeerU32>(std::get<1>(value));
    case 2:
      return std::make_unique<tPeerU64>(std::get<2>(value));
    case 3:
      return std::make_unique<tPeerF64>(std::get<3>(value));
    default:
      return std::make_unique<tPeerText>(std::get<4>(value));
  }
}

// Appends without clearing, so a peer must be empty for its entries to match the ones given.
void record(tPeerEntries& peer, const tStdEntries& entries) {
  for (const auto& [id, value] : entries) peer.emplace_back(id, peerValueOf(value));
}

// The peer's entries in the standard form; false when a value is absent.
bool entriesOf(const tPeerEntries& peer, tStdEntries& entries) {
  entries.clear();
  for (const auto& [id, value] : peer) {
    if (value == nullptr) return false;
    if (auto* v = dynamic_cast<const tPeerI32*>(value.get())) {
      entries.emplace_back(id, v->value());
    } else if (auto* v = dynamic_cast<const tPeerU32*>(value.get())) {
      entries.emplace_back(id, v->value());
    } else if (auto* v = dynamic_cast<const tPeerU64*>(value.get())) {
      entries.emplace_back(id, v->value());
    } else if (auto* v = dynamic_cast<const tPeerF64*>(value.get())) {
      entries.emplace_back(id, v->value());
    } else {
      // What is left is taken for tPeerText without a check: a further peer class needs its own
      // dynamic_cast branch above.
      entries.emplace_back(id, static_cast<const tPeerText&>(*value).value());
    }
  }
  return true;
}

void record(tFloorEntries& floor, const tStdEntries& entries) {
  for (const auto& [id, value] : entries) {
    // std::visit hands set the alternative in its own type, so the types are matched at compile
    // time. id = id makes a named copy, as C++17 lambdas cannot capture a structured binding
    // directly.
    std::visit([&floor, id = id](const auto& v) { floor.set(id, v); }, value);
  }
}

// The floor's entries in the standard form; false when a value is absent.
bool entriesOf(const tFloorEntries& floor, tStdEntries& entries) {
  entries.clear();
  for (const auto& [id, value] : floor.entries) {
    if (value == nullptr) return false;
    byFloorType(value, [&entries, id = id](const auto* typed) {
      entries.emplace_back(id, typed->value());
    });
  }
  return true;
}

std::string compareFloor(const tFloorEntries& floor, const tStdEntries& baseline,
                         const char* what) {
  tStdEntries entries;
  if (!entriesOf(floor, entries)) return std::string(what) + ": a floor value is absent";
  if (entries != baseline) return std::string(what) + ": the floor's entries differ";
  return std::string();
}

i32 floorRoundTrip(const tFloorEntries& source, tFloorEntries& read) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  source.writeExternal(writer, status);
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  read.readExternal(reader, status);
  // A read that succeeds but leaves bytes behind counts as a failure: status 0 with 4 bytes
  // remaining gives -1, status 0 with none gives 0, and a negative status is returned as it is.
  return status >= 0 && reader.remaining() != 0 ? -1 : status;
}

// The source of the copy, clone and stream cases, made once per size.
struct tSource {
  // `entries` is made first and every other form is derived from it, so all the implementations
  // handle the same IDs and values.
  explicit tSource(long count) : entries(makeEntries(count)) {
    record(description, entries);
    record(peer, entries);
    record(floor, entries);
#if defined(ZUDIROD_BENCH_PROTOBUF)
    message = messageOf(entries, description.getStatus().getCode());
#endif
    for (const auto& entry : peer) sizes.push_back(sizeOfValue(*entry.second));
  }

  // The size of the value object alone, without storage a text may hold outside it. Types 0 and 1
  // both count as tPeerI32, 4 as tPeerText and the rest as tPeerU64.
  static std::size_t sizeOfValue(const tPeerValue& value) {
    switch (value.type()) {
      case 0:
      case 1:
        return sizeof(tPeerI32);
      case 4:
        return sizeof(tPeerText);
      default:
        return sizeof(tPeerU64);
    }
  }

  tStdEntries entries;
  tDescription description;
  tPeerEntries peer;
  tFloorEntries floor;
  std::vector<std::size_t> sizes;  // of the peer's value objects, entry by entry
#if defined(ZUDIROD_BENCH_PROTOBUF)
  zudirod_bench::ConflictingAttributes message;
#endif
};

// Built on the first request for a size and kept until the program ends, so references stay valid
// as further sizes are added. The timing functions call it before their loops, which keeps the
// building out of the times.
const tSource& sourceOf(long count) {
  static std::map<long, std::unique_ptr<tSource>> made;
  std::unique_ptr<tSource>& source = made[count];
  if (source == nullptr) source = std::make_unique<tSource>(count);
  return *source;
}

// The clone as a description, or null.
tDescription* cloneOf(const tDescription& source, i32& status) {
  // clone returns the interface; callers get the description itself, which they compare and must
  // delete.
  nKAPLO100::iCloneable* cloned = source.clone(status);
  if (cloned == nullptr) return nullptr;
  return nVELDRA100::objectCast<tDescription>(cloned);
}

// The writer is made anew on every call, so building up its buffer is part of what the stream case
// times. The result follows the rule of floorRoundTrip: leftover bytes turn success into -1.
i32 roundTrip(const tDescription& source, tDescription& copy) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  source.writeExternal(writer, status);
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  copy.readExternal(reader, status);
  return status >= 0 && reader.remaining() != 0 ? -1 : status;
}

#if defined(ZUDIROD_BENCH_PROTOBUF)
void protobufRoundTrip(const zudirod_bench::ConflictingAttributes& source,
                       zudirod_bench::ConflictingAttributes& parsed) {
  std::string wire;
  source.SerializeToString(&wire);
  parsed.ParseFromString(wire);
}
#endif

void peerRoundTrip(const tPeerEntries& source, tPeerEntries& read, bool& ok) {
  std::string wire;
  writePeerEntries(source, wire);
  ok = readPeerEntries(wire, read);
}

// The peer against the standard entries.
std::string comparePeer(const tPeerEntries& peer, const tStdEntries& baseline, const char* what) {
  tStdEntries entries;
  if (!entriesOf(peer, entries)) return std::string(what) + ": a peer value is absent";
  if (entries != baseline) return std::string(what) + ": the peer's entries differ";
  return std::string();
}

// Repeats the peer's set, copy and stream outside the timing and compares each with the standard
// entries; once a mismatch is recorded, the later comparisons are skipped.
std::string comparePeerAll(const tSource& source) {
  tPeerEntries recorded;
  record(recorded, source.entries);
  std::string mismatch = comparePeer(recorded, source.entries, "set");
  tPeerEntries copy;
  copyPeerEntries(source.peer, copy);
  if (mismatch.empty()) mismatch = comparePeer(copy, source.entries, "copy");
  // Equal values do not prove a deep copy, so the addresses are compared too. With no mismatch so
  // far, the copy has as many entries as the source, which keeps i in range for both.
  for (std::size_t i = 0; mismatch.empty() && i < copy.size(); ++i) {
    if (copy[i].second.get() == source.peer[i].second.get()) mismatch = "copy: a value shared";
  }
  tPeerEntries read;
  bool ok = false;
  peerRoundTrip(source.peer, read, ok);
  if (!ok) return "stream: the peer's round trip failed";
  if (mismatch.empty()) mismatch = comparePeer(read, source.entries, "stream");
  return mismatch;
}

std::string compareFloorAll(const tSource& source) {
  tFloorEntries recorded;
  record(recorded, source.entries);
  std::string mismatch = compareFloor(recorded, source.entries, "floor set");
  tFloorEntries copy;
  copy.copyFrom(source.floor);
  if (mismatch.empty()) mismatch = compareFloor(copy, source.entries, "floor copy");
  tFloorEntries read;
  if (floorRoundTrip(source.floor, read) != 0) return "floor stream: round trip failed";
  if (mismatch.empty()) mismatch = compareFloor(read, source.entries, "floor stream");
  return mismatch;
}

// Ours against the standard entries: the same IDs, types and values in the same order.
std::string compareWith(const tDescription& ours, const tStdEntries& baseline, const char* what) {
  tStdEntries entries;
  // Asked first, so an invalid description is reported as such and not as a difference in its
  // entries.
  if (!ours.isValid()) return std::string(what) + ": description invalid";
  if (!entriesOf(ours, entries)) return std::string(what) + ": a value is absent or unknown";
  if (entries != baseline) return std::string(what) + ": entries differ from the baseline's";
  return std::string();
}

// Puts set, copy, clone and stream through the same helpers that are timed, stopping at the first
// difference; the floor and then the peer follow once ours agrees.
std::string compareAll(long count) {
  const tSource& source = sourceOf(count);
  tDescription recorded;
  record(recorded, source.entries);
  std::string mismatch = compareWith(recorded, source.entries, "set");
  if (!mismatch.empty()) return mismatch;

  const tStdEntries stdCopy(source.entries);
  tDescription copy(source.description);
  mismatch = compareWith(copy, stdCopy, "copy");
  if (!mismatch.empty()) return mismatch;
  if (!(copy == source.description)) return "copy: unequal to its source";

  i32 status = 0;
  tDescription* clone = cloneOf(source.description, status);
  if (clone == nullptr || status != 0) return "clone: none made";
  mismatch = compareWith(*clone, *std::make_unique<tStdEntries>(source.entries), "clone");
  // Worked out before the delete, so that the returns below have nothing to release.
  const bool equal = *clone == source.description;
  delete clone;
  if (!mismatch.empty()) return mismatch;
  if (!equal) return "clone: unequal to its source";

  tDescription read;
  if (roundTrip(source.description, read) != 0) return "stream: round trip failed";
#if defined(ZUDIROD_BENCH_PROTOBUF)
  zudirod_bench::ConflictingAttributes parsed;
  protobufRoundTrip(source.message, parsed);
  if (!google::protobuf::util::MessageDifferencer::Equals(parsed, source.message)) {
    return "stream: protobuf message parsed differs from the one serialised";
  }
  // Both wire formats have to deliver the same entries: ours as read back is held against the ones
  // protobuf parsed.
  mismatch = compareWith(read, entriesOf(parsed), "stream");
#else
  mismatch = compareWith(read, source.entries, "stream");
#endif
  if (!mismatch.empty()) return mismatch;
  if (!(read == source.description)) return "stream: read back unequal to the one written";
  mismatch = compareFloorAll(source);
  return mismatch.empty() ? comparePeerAll(source) : mismatch;
}

// Called after the loop, when the iteration count is final: 50 iterations at 1000 entries report
// 50000 items, so the rates of all sizes are per entry and comparable.
void perEntry(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Times `once`, the work of one iteration, after reporting its counts per entry.
template <class tOnce>
void timeOurs(benchmark::State& state, tOnce&& once) {
  reportEntryCounts(state, static_cast<double>(state.range(0)), once);
  // `once` is called as an lvalue and not forwarded, since it runs again on each iteration.
  for (auto _ : state) once();
  perEntry(state);
}

// The description is made and destroyed inside the iteration, so releasing its values is timed
// along with setting them; the baselines do the same.
void timeSet(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  timeOurs(state, [&source] {
    tDescription description;
    record(description, source.entries);
    benchmark::DoNotOptimize(description.getAttributeData().begin());
  });
}

void timeStdSet(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tStdEntries entries;
    // Grows by push_back with no reserve, so the reallocations are part of the baseline's time.
    for (const auto& entry : source.entries) entries.push_back(entry);
    benchmark::DoNotOptimize(entries.data());
  }
  perEntry(state);
}

void timePeerSet(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tPeerEntries peer;
    record(peer, source.entries);
    benchmark::DoNotOptimize(peer.data());
  }
  perEntry(state);
}

// One allocation and one release per entry, of the peer's object sizes: what any design that
// makes an object per value pays at the least.
void timeAllocReleaseBound(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  // Sized outside the loop, so that it adds no allocation of its own to the ones being timed.
  std::vector<void*> made(source.sizes.size());
  for (auto _ : state) {
    // All blocks live at once before the first is released, as they do in a container of N
    // entries.
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = ::operator new(source.sizes[i]);
    benchmark::DoNotOptimize(made.data());
    for (void* block : made) ::operator delete(block);
  }
  perEntry(state);
}

void timeCopy(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  timeOurs(state, [&source] {
    tDescription copy(source.description);
    benchmark::DoNotOptimize(copy.getAttributeData().begin());
  });
}

void timeStdCopy(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tStdEntries copy(source.entries);
    benchmark::DoNotOptimize(copy.data());
  }
  perEntry(state);
}

void timePeerCopy(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tPeerEntries copy;
    copyPeerEntries(source.peer, copy);
    benchmark::DoNotOptimize(copy.data());
  }
  perEntry(state);
}

void timeClone(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  timeOurs(state, [&source] {
    i32 status = 0;
    tDescription* clone = cloneOf(source.description, status);
    benchmark::DoNotOptimize(clone);
    // Inside the timed work, matching timeStdClone, whose unique_ptr releases its copy at the end
    // of each iteration.
    delete clone;
  });
}

void timeStdClone(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    auto clone = std::make_unique<tStdEntries>(source.entries);
    benchmark::DoNotOptimize(clone.get());
  }
  perEntry(state);
}

void timePeerClone(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    auto clone = std::make_unique<tPeerEntries>();
    copyPeerEntries(source.peer, *clone);
    benchmark::DoNotOptimize(clone.get());
  }
  perEntry(state);
}

void timeStream(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  timeOurs(state, [&source] {
    tDescription read;
    // The status serves here to keep the work observable; that the round trip succeeds is for
    // compareAll to establish at the same sizes.
    i32 status = roundTrip(source.description, read);
    benchmark::DoNotOptimize(status);
  });
}

#if defined(ZUDIROD_BENCH_PROTOBUF)
void timeProtobuf(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    zudirod_bench::ConflictingAttributes parsed;
    protobufRoundTrip(source.message, parsed);
    benchmark::DoNotOptimize(parsed.entries().data());
  }
  perEntry(state);
}
#endif

void timePeerStream(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tPeerEntries read;
    bool ok = false;
    peerRoundTrip(source.peer, read, ok);
    benchmark::DoNotOptimize(ok);
  }
  perEntry(state);
}

// Goes through its own loop and not timeOurs, so a floor case reports items but no per-entry
// counts.
void timeFloorSet(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tFloorEntries floor;
    record(floor, source.entries);
    benchmark::DoNotOptimize(floor.entries.data());
  }
  perEntry(state);
}

void timeFloorCopy(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tFloorEntries copy;
    copy.copyFrom(source.floor);
    benchmark::DoNotOptimize(copy.entries.data());
  }
  perEntry(state);
}

void timeFloorClone(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    auto clone = std::make_unique<tFloorEntries>();
    clone->copyFrom(source.floor);
    benchmark::DoNotOptimize(clone.get());
  }
  perEntry(state);
}

// Writing and reading are timed together, with a new floor to read into on each iteration, as in
// timeStream.
void timeFloorStream(benchmark::State& state) {
  const tSource& source = sourceOf(state.range(0));
  for (auto _ : state) {
    tFloorEntries read;
    i32 status = floorRoundTrip(source.floor, read);
    benchmark::DoNotOptimize(status);
  }
  perEntry(state);
}

// Both sides get the same three sizes, as a ratio needs a baseline at every size of ours. The
// sizes also have to agree with those registered for the checks.
void registerPair(const std::string& caseName, void (*ours)(benchmark::State&),
                  const std::string& baseline, void (*theirs)(benchmark::State&)) {
  atSizes(registerCase(caseName, "ours", ours), 100, 1000, 10000);
  atSizes(registerCase(caseName, baseline, theirs), 100, 1000, 10000);
}

void registerConflictingAttributes() {
  for (long count : {100L, 1000L, 10000L}) {
    // count is captured by value: the check runs after this loop has ended.
    registerCheck("conflicting/" + std::to_string(count), [count] { return compareAll(count); });
  }
  registerPair("conflicting_set", timeSet, "std_vector_variant", timeStdSet);
  registerPair("conflicting_copy", timeCopy, "std_vector_variant", timeStdCopy);
  registerPair("conflicting_clone", timeClone, "std_vector_variant", timeStdClone);
#if defined(ZUDIROD_BENCH_PROTOBUF)
  registerPair("conflicting_stream", timeStream, "protobuf", timeProtobuf);
#else
  // Without protobuf ours is still timed; floor and polymorphic_vector remain as its comparisons.
  atSizes(registerCase("conflicting_stream", "ours", timeStream), 100, 1000, 10000);
#endif
  for (const char* caseName : {"conflicting_set", "conflicting_copy", "conflicting_clone"}) {
    // One measurement function serves three case names, so each of them has the bound next to it;
    // the stream case has none.
    atSizes(registerCase(caseName, "alloc_release_bound", timeAllocReleaseBound), 100, 1000, 10000);
  }
  atSizes(registerCase("conflicting_set", "floor", timeFloorSet), 100, 1000, 10000);
  atSizes(registerCase("conflicting_copy", "floor", timeFloorCopy), 100, 1000, 10000);
  atSizes(registerCase("conflicting_clone", "floor", timeFloorClone), 100, 1000, 10000);
  atSizes(registerCase("conflicting_stream", "floor", timeFloorStream), 100, 1000, 10000);
  atSizes(registerCase("conflicting_set", "polymorphic_vector", timePeerSet), 100, 1000, 10000);
  atSizes(registerCase("conflicting_copy", "polymorphic_vector", timePeerCopy), 100, 1000, 10000);
  atSizes(registerCase("conflicting_clone", "polymorphic_vector", timePeerClone), 100, 1000, 10000);
  atSizes(registerCase("conflicting_stream", "polymorphic_vector", timePeerStream), 100, 1000,
          10000);
}

// Its constructor runs during static initialisation and so registers the cases before main;
// nothing else refers to it, so in a static library the linker could drop this object file and the
// cases with it.
const tRegistration kRegistration(registerConflictingAttributes);

}  // namespace
}  // namespace zudirodBench
