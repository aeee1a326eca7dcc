// The classic C++ polymorphic container, the peer of a conflicting-attributes description: a
// std::vector of (ID, std::unique_ptr to a value base class with a virtual clone), one heap
// object per value, copied by cloning each value and written to bytes and read back through a
// type tag and a factory switch. Like the description it grows its vector as entries arrive.
#ifndef ZUDIROD_BENCH_POLYMORPHIC_ENTRIES_H_
#define ZUDIROD_BENCH_POLYMORPHIC_ENTRIES_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zudirodBench {

class tPeerValue {
 public:
  virtual ~tPeerValue() = default;
  virtual std::unique_ptr<tPeerValue> clone() const = 0;
  virtual std::uint8_t type() const = 0;
  virtual void write(std::string& out) const = 0;
  // Reads the value at `in`, at most up to `end`; false when the bytes are too few.
  virtual bool read(const char*& in, const char* end) = 0;
};

template <class T>
void putBytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool getBytes(const char*& in, const char* end, T& value) {
  if (static_cast<std::size_t>(end - in) < sizeof value) return false;
  std::memcpy(&value, in, sizeof value);
  in += sizeof value;
  return true;
}

template <class T, std::uint8_t kType>
class tPeerNumber final : public tPeerValue {
 public:
  explicit tPeerNumber(T value = T()) : value_(value) {}
  std::unique_ptr<tPeerValue> clone() const override {
    return std::make_unique<tPeerNumber>(*this);
  }
  std::uint8_t type() const override { return kType; }
  void write(std::string& out) const override { putBytes(out, value_); }
  bool read(const char*& in, const char* end) override { return getBytes(in, end, value_); }
  const T& value() const { return value_; }

 private:
  T value_;
};

class tPeerText final : public tPeerValue {
 public:
  explicit tPeerText(std::u16string value = std::u16string()) : value_(std::move(value)) {}
  std::unique_ptr<tPeerValue> clone() const override { return std::make_unique<tPeerText>(*this); }
  std::uint8_t type() const override { return 4; }
  void write(std::string& out) const override {
    putBytes(out, static_cast<std::uint32_t>(value_.size()));
    out.append(reinterpret_cast<const char*>(value_.data()), 2 * value_.size());
  }
  bool read(const char*& in, const char* end) override {
    std::uint32_t length = 0;
    if (!getBytes(in, end, length) || static_cast<std::size_t>(end - in) / 2 < length) {
      return false;
    }
    value_.assign(reinterpret_cast<const char16_t*>(in), length);
    in += 2 * std::size_t{length};
    return true;
  }
  const std::u16string& value() const { return value_; }

 private:
  std::u16string value_;
};

typedef tPeerNumber<std::int32_t, 0> tPeerI32;
typedef tPeerNumber<std::uint32_t, 1> tPeerU32;
typedef tPeerNumber<std::uint64_t, 2> tPeerU64;
typedef tPeerNumber<double, 3> tPeerF64;

typedef std::vector<std::pair<std::int32_t, std::unique_ptr<tPeerValue>>> tPeerEntries;

inline std::unique_ptr<tPeerValue> newPeerValue(std::uint8_t type) {
  switch (type) {
    case 0:
      return std::make_unique<tPeerI32>();
    case 1:
      return std::make_unique<tPeerU32>();
    case 2:
      return std::make_unique<tPeerU64>();
    case 3:
      return std::make_unique<tPeerF64>();
    case 4:
      return std::make_unique<tPeerText>();
    default:
      return nullptr;
  }
}

inline void copyPeerEntries(const tPeerEntries& source, tPeerEntries& target) {
  target.clear();
  for (const auto& [id, value] : source) {
    target.emplace_back(id, value != nullptr ? value->clone() : nullptr);
  }
}

// The entry count, then per entry the ID, a type tag (0xFF for an absent value) and the value.
inline void writePeerEntries(const tPeerEntries& entries, std::string& out) {
  putBytes(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [id, value] : entries) {
    putBytes(out, id);
    putBytes(out, value != nullptr ? value->type() : std::uint8_t{0xFF});
    if (value != nullptr) value->write(out);
  }
}

inline bool readPeerEntries(const std::string& bytes, tPeerEntries& entries) {
  entries.clear();
  const char* in = bytes.data();
  const char* const end = in + bytes.size();
  std::uint32_t count = 0;
  if (!getBytes(in, end, count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t id = 0;
    std::uint8_t type = 0;
    if (!getBytes(in, end, id) || !getBytes(in, end, type)) return false;
    std::unique_ptr<tPeerValue> value = newPeerValue(type);
    if (value != nullptr && !value->read(in, end)) return false;
    entries.emplace_back(id, std::move(value));
  }
  return in == end;
}

}  // namespace zudirodBench

#endif  // ZUDIROD_BENCH_POLYMORPHIC_ENTRIES_H_
