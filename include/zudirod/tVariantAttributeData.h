// tVariantAttributeData<T>: a variant value of one of five types, i32, u32, u64, f64 and the
// wide string, each with its data type number and its registered class name:
//
//   i32          0  "nVELDRA100::tVariantAttributeData<i32>"
//   u32          1  "nVELDRA100::tVariantAttributeData<u32>"
//   u64          2  "nVELDRA100::tVariantAttributeData<u64>"
//   f64          3  "nVELDRA100::tVariantAttributeData<f64>"
//   tWideString  4  "nVELDRA100::tVariantAttributeData<_STL::wstring>"
//
// An object holds a data type and a value. It is born with data type -1 and a zero (or empty)
// value; initialize sets the value and the instantiation's number, readExternal stores whatever
// number the stream holds, assignment copies both. Two objects are equal when both data types
// and both values are: f64 values by IEEE 754 (a NaN equals nothing, +0 equals -0), wide
// strings unit by unit.
//
// Stream form: the data type (writeI32), then the value by the writer operation of its type.
//
// A wide string that got no storage for its units leaves the object holding fewer units than
// it was given; storageFailed() tells, and readExternal reports it as kStatusContainerFailure.
#ifndef ZUDIROD_TVARIANTATTRIBUTEDATA_H_
#define ZUDIROD_TVARIANTATTRIBUTEDATA_H_

#include "kaplo/stream.h"
#include "qel/types.h"
#include "zudirod/iVariantData.h"
#include "zudirod/internal/classGlue.h"
#include "zudirod/tString.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

// The data type number and the registered class name of each value type.
template <class T>
struct tVariantTraits;

template <>
struct tVariantTraits<i32> {
  static constexpr i32 kDataType = 0;
  static constexpr const char* kRegisteredName = "nVELDRA100::tVariantAttributeData<i32>";
};

template <>
struct tVariantTraits<u32> {
  static constexpr i32 kDataType = 1;
  static constexpr const char* kRegisteredName = "nVELDRA100::tVariantAttributeData<u32>";
};

template <>
struct tVariantTraits<u64> {
  static constexpr i32 kDataType = 2;
  static constexpr const char* kRegisteredName = "nVELDRA100::tVariantAttributeData<u64>";
};

template <>
struct tVariantTraits<f64> {
  static constexpr i32 kDataType = 3;
  static constexpr const char* kRegisteredName = "nVELDRA100::tVariantAttributeData<f64>";
};

template <>
struct tVariantTraits<tWideString> {
  static constexpr i32 kDataType = 4;
  static constexpr const char* kRegisteredName = "nVELDRA100::tVariantAttributeData<_STL::wstring>";
};

// The data type of a value object that has not been given a value.
constexpr i32 kVariantDataTypeUnset = -1;

template <class T>
class tVariantAttributeData : public virtual iVariantData {
  ZUDIROD_OBJECT_GLUE(tVariantAttributeData<T>, iVariantData, tPlatformAllocation,
                      tVariantTraits<T>::kRegisteredName)

 public:
  static constexpr i32 kDataType = tVariantTraits<T>::kDataType;

  tVariantAttributeData();
  tVariantAttributeData(const tVariantAttributeData&) = delete;
  ~tVariantAttributeData() override;

  // Takes `value` and this instantiation's data type, whatever the object held before.
  void initialize(T value);

  // Copies the value, the data type and the broker part; nothing when `source` is this.
  virtual tVariantAttributeData& operator=(const tVariantAttributeData& source);
  // The value (a copy, for the wide string).
  virtual T getValue() const { return value_; }
  i32 getDataType() const override;

  // 1 when both data types and both values are equal, else 0.
  u32 operator==(const tVariantAttributeData& other) const;

  // Whether a wide string got no storage for the units it was given; always false for numbers.
  bool storageFailed() const;

  // Write and read the stream form above, nothing when `status` holds an error already; the
  // writer's or reader's failure lands in `status`. A read takes the data type and the value
  // as the stream gives them.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override;

  void _assignForClone(const tVariantAttributeData& source) { *this = source; }

 private:
  i32 dataType_;
  T value_;
};

// The module keeps one default object of each instantiation from load to unload; nothing reads
// them. keepDefaultObject makes it without consulting the registry (so it may run before the
// class is registered) and keeps nothing when it gets no storage; releaseDefaultObject destroys
// it.
template <class T>
void keepDefaultObject();
template <class T>
void releaseDefaultObject();

// The five instantiations live in the component's library.
extern template class ZUDIROD_EXPORT tVariantAttributeData<i32>;
extern template class ZUDIROD_EXPORT tVariantAttributeData<u32>;
extern template class ZUDIROD_EXPORT tVariantAttributeData<u64>;
extern template class ZUDIROD_EXPORT tVariantAttributeData<f64>;
extern template class ZUDIROD_EXPORT tVariantAttributeData<tWideString>;

}  // namespace nVELDRA100

#endif  // ZUDIROD_TVARIANTATTRIBUTEDATA_H_
