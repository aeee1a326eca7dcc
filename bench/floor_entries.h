// The floor of the conflicting-attributes design: a program that makes only the outside calls
// the design fixes and nothing of its own beyond a std::vector of (ID, value object) pairs. Each
// value is one broker object of a class of its type, registered with the broker under a name as
// long as the component's own, made by newInstance with storage from the platform layer and
// given back through deleteInstance. A copy looks each class up by name once (forName) and
// makes every value through the class found, so that each new value trades the registry's
// library reference into its record; the stream is the component's stream form, each value
// by writeObject and readObject, and the status record. What the component does beyond this
// floor is its own cost.
#ifndef ZUDIROD_BENCH_FLOOR_ENTRIES_H_
#define ZUDIROD_BENCH_FLOOR_ENTRIES_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "halvek/status.h"
#include "kaplo/class.h"
#include "kaplo/object.h"
#include "kaplo/stream.h"
#include "qel/memory.h"

namespace zudirodBench {

// A value object of the floor: a data type and a value of type T.
class tFloorValue : public nKAPLO100::iExternalizable {
 public:
  virtual i32 dataType() const = 0;
};

template <class T>
struct tFloorTraits;

template <>
struct tFloorTraits<std::int32_t> {
  static constexpr i32 kDataType = 0;
  static constexpr const char* kName = "nFLOORB100::tVariantAttributeData<i32>";
};
template <>
struct tFloorTraits<std::uint32_t> {
  static constexpr i32 kDataType = 1;
  static constexpr const char* kName = "nFLOORB100::tVariantAttributeData<u32>";
};
template <>
struct tFloorTraits<std::uint64_t> {
  static constexpr i32 kDataType = 2;
  static constexpr const char* kName = "nFLOORB100::tVariantAttributeData<u64>";
};
template <>
struct tFloorTraits<double> {
  static constexpr i32 kDataType = 3;
  static constexpr const char* kName = "nFLOORB100::tVariantAttributeData<f64>";
};
template <>
struct tFloorTraits<std::u16string> {
  static constexpr i32 kDataType = 4;
  static constexpr const char* kName = "nFLOORB100::tVariantAttributeData<_STL::wstring>";
};

inline void writeFloorValue(nKAPLO100::iObjectWriter& w, std::int32_t v, i32& s) {
  w.writeI32(v, s);
}
inline void writeFloorValue(nKAPLO100::iObjectWriter& w, std::uint32_t v, i32& s) {
  w.writeU32(v, s);
}
inline void writeFloorValue(nKAPLO100::iObjectWriter& w, std::uint64_t v, i32& s) {
  w.writeU64(u64(v), s);
}
inline void writeFloorValue(nKAPLO100::iObjectWriter& w, double v, i32& s) { w.writeF64(v, s); }
inline void writeFloorValue(nKAPLO100::iObjectWriter& w, const std::u16string& v, i32& s) {
  w.writeWideString(v.data(), static_cast<u32>(v.size()), s);
}

// Receives a wide string straight into a std::u16string.
class tFloorSink final : public nKAPLO100::iWideStringSink {
 public:
  explicit tFloorSink(std::u16string& target) : target_(target) {}
  char16_t* prepareUnits(u32 length) override {
    target_.resize(length);
    return target_.data();
  }

 private:
  std::u16string& target_;
};

inline void readFloorValue(nKAPLO100::iObjectReader& r, std::int32_t& v, i32& s) {
  v = r.readI32(s);
}
inline void readFloorValue(nKAPLO100::iObjectReader& r, std::uint32_t& v, i32& s) {
  v = r.readU32(s);
}
inline void readFloorValue(nKAPLO100::iObjectReader& r, std::uint64_t& v, i32& s) {
  v = r.readU64(s).value();
}
inline void readFloorValue(nKAPLO100::iObjectReader& r, double& v, i32& s) { v = r.readF64(s); }
inline void readFloorValue(nKAPLO100::iObjectReader& r, std::u16string& v, i32& s) {
  tFloorSink sink(v);
  r.readWideString(sink, s);
}

template <class T>
class tFloorTyped final : public tFloorValue {
 public:
  static u32 ___classID;
  static const nKAPLO100::tClassImplementation& registration() {
    static const nKAPLO100::tClassImplementation kRegistration(tFloorTraits<T>::kName, &make,
                                                               &destroy, &___classID);
    return kRegistration;
  }
  // The class's own handle, without a library reference.
  static nKAPLO100::tClass ownClass() {
    return nKAPLO100::tClass(const_cast<nKAPLO100::tClassImplementation*>(&registration()),
                             nullptr);
  }

  // Made in storage from the platform layer, given back to it by the deleting destructor.
  static void operator delete(void* storage) { _memDelete(storage); }

  i32 dataType() const override { return dataType_; }
  const T& value() const { return value_; }
  void set(const T& value) {
    value_ = value;
    dataType_ = tFloorTraits<T>::kDataType;
  }

  const void* ___ZERAZADynamicCast(const u32* identity) const override {
    if (identity == &___classID) return this;
    return iExternalizable::___ZERAZACast(this, identity);
  }
  void* ___ZERAZADynamicCast(const u32* identity) override {
    return const_cast<void*>(static_cast<const tFloorTyped*>(this)->___ZERAZADynamicCast(identity));
  }
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override {
    writer.writeI32(dataType_, status);
    writeFloorValue(writer, value_, status);
  }
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override {
    dataType_ = reader.readI32(status);
    readFloorValue(reader, value_, status);
  }

 private:
  static nKAPLO100::tObject* make(i32& status) {
    void* storage = _memNewUsingCRT(sizeof(tFloorTyped), 0, &status);
    return storage != nullptr ? ::new (storage) tFloorTyped() : nullptr;
  }
  static void destroy(nKAPLO100::tObject* object, i32&) { delete object; }

  i32 dataType_ = -1;
  T value_{};
};

template <class T>
u32 tFloorTyped<T>::___classID = nKAPLO100::classIdentityValue(&tFloorTyped<T>::___classID);

typedef std::vector<std::pair<std::int32_t, tFloorValue*>> tFloorList;

// Calls `typed` with `value` as the floor class of its data type.
template <class tValue, class tTyped>
void byFloorType(tValue* value, tTyped&& typed) {
  switch (value->dataType()) {
    case 0:
      return typed(static_cast<tFloorTyped<std::int32_t>*>(value));
    case 1:
      return typed(static_cast<tFloorTyped<std::uint32_t>*>(value));
    case 2:
      return typed(static_cast<tFloorTyped<std::uint64_t>*>(value));
    case 3:
      return typed(static_cast<tFloorTyped<double>*>(value));
    default:
      return typed(static_cast<tFloorTyped<std::u16string>*>(value));
  }
}

template <class T>
tFloorTyped<T>* newFloorValue(const nKAPLO100::tClass& handle, i32& status) {
  nKAPLO100::tObject* made = handle.newInstance(status);
  if (made == nullptr) return nullptr;
  return static_cast<tFloorTyped<T>*>(made->___ZERAZADynamicCast(&tFloorTyped<T>::___classID));
}

// The floor's description: its entries and its status record.
struct tFloorEntries {
  tFloorEntries() = default;
  tFloorEntries(const tFloorEntries&) = delete;
  tFloorEntries& operator=(const tFloorEntries&) = delete;
  ~tFloorEntries() {
    for (auto& entry : entries) {
      if (entry.second == nullptr) continue;
      i32 status = 0;
      byFloorType(entry.second, [&status](auto* typed) {
        typedef std::remove_pointer_t<decltype(typed)> tTyped;
        tTyped::ownClass().deleteInstance(typed, status);
      });
    }
  }

  template <class T>
  void set(std::int32_t id, const T& value) {
    i32 status = 0;
    tFloorTyped<T>* made = newFloorValue<T>(tFloorTyped<T>::ownClass(), status);
    if (made != nullptr) made->set(value);
    entries.emplace_back(id, made);
  }

  void copyFrom(const tFloorEntries& source) {
    nKAPLO100::tClass found[5];
    bool known[5] = {};
    i32 status = 0;
    entries.reserve(source.entries.size());
    for (const auto& [id, value] : source.entries) {
      tFloorValue* copy = nullptr;
      if (value != nullptr) {
        byFloorType(value, [&](const auto* typed) {
          typedef std::remove_const_t<std::remove_pointer_t<decltype(typed)>> tTyped;
          const i32 type = typed->dataType();
          if (!known[type]) {
            found[type] = nKAPLO100::tClass::forName(tTyped::ownClass().getName(status), status);
            known[type] = true;
          }
          auto* made = newFloorValue<std::decay_t<decltype(typed->value())>>(found[type], status);
          if (made != nullptr) made->set(typed->value());
          copy = made;
        });
      }
      entries.emplace_back(id, copy);
    }
  }

  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const {
    writer.writeU32(static_cast<u32>(entries.size()), status);
    for (const auto& [id, value] : entries) {
      writer.writeI32(id, status);
      writer.writeU32(value != nullptr ? 1 : 0, status);
      if (value != nullptr) writer.writeObject(*value, status);
    }
    record.writeExternal(writer, status);
  }

  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
    const u32 count = reader.readU32(status);
    for (u32 i = 0; i < count && status >= 0; ++i) {
      const std::int32_t id = reader.readI32(status);
      const u32 presence = reader.readU32(status);
      tFloorValue* value = nullptr;
      if (presence == 1) {
        nKAPLO100::iExternalizable* object = reader.readObject(status);
        value = static_cast<tFloorValue*>(object);
      }
      entries.emplace_back(id, value);
    }
    record.readExternal(reader, status);
  }

  tFloorList entries;
  nHALVEK100::tStatus2 record;
};

}  // namespace zudirodBench

#endif  // ZUDIROD_BENCH_FLOOR_ENTRIES_H_
