/*
 * Holds one value of type T beside a tag for its data type, and copies, compares and streams the
 * pair. Steps that differ between numbers and wide strings go through overloaded helpers, so the
 * class template needs only one body per member. The tag starts as kVariantDataTypeUnset and
 * changes through initialize, assignment or a read. One default object per value type can also be
 * held in a global pointer, from keepDefaultObject until releaseDefaultObject.
 */
#include "zudirod/tVariantAttributeData.h"

#include <new>
#include <utility>

#include "kaplo/status_codes.h"
#include "source/report.h"
#include "source/tWideStringSink.h"

namespace nVELDRA100 {

namespace {

// Replaces a held value. A wide string is moved in by reconstruction (tString has no move
// assignment), so that its failure flag comes along and no storage is needed.
template <class T>
void replaceValue(T& target, T&& value) {
  target = value;
}

// Overload resolution prefers this non-template form for wide strings. `value` must not be
// `target` itself, which is destroyed before the move reads from `value`.
void replaceValue(tWideString& target, tWideString&& value) {
  target.~tWideString();
  new (&target) tWideString(std::move(value));
}

template <class T>
bool lostStorage(const T&) {
  return false;
}

bool lostStorage(const tWideString& value) { return value.failed(); }

void writeValue(nKAPLO100::iObjectWriter& writer, i32 value, i32& status) {
  writer.writeI32(value, status);
}

void writeValue(nKAPLO100::iObjectWriter& writer, u32 value, i32& status) {
  writer.writeU32(value, status);
}

void writeValue(nKAPLO100::iObjectWriter& writer, u64 value, i32& status) {
  writer.writeU64(value, status);
}

void writeValue(nKAPLO100::iObjectWriter& writer, f64 value, i32& status) {
  writer.writeF64(value, status);
}

void writeValue(nKAPLO100::iObjectWriter& writer, const tWideString& value, i32& status) {
  writer.writeWideString(value.data(), value.size(), status);
}

void readValue(nKAPLO100::iObjectReader& reader, i32& value, i32& status) {
  value = reader.readI32(status);
}

void readValue(nKAPLO100::iObjectReader& reader, u32& value, i32& status) {
  value = reader.readU32(status);
}

void readValue(nKAPLO100::iObjectReader& reader, u64& value, i32& status) {
  value = reader.readU64(status);
}

void readValue(nKAPLO100::iObjectReader& reader, f64& value, i32& status) {
  value = reader.readF64(status);
}

// The units arrive in a local string, which replaces `value` even after a shortage: `value` then
// ends up empty with its failure flag set, and the status carries kStatusContainerFailure.
void readValue(nKAPLO100::iObjectReader& reader, tWideString& value, i32& status) {
  tWideString text;
  tWideStringSink sink(text);
  reader.readWideString(sink, status);
  if (sink.shortage()) nKAPLO100::mergeStatus(status, kStatusContainerFailure);
  replaceValue(value, std::move(text));
}

}  // namespace

ZUDIROD_DEFINE_OBJECT_GLUE_TEMPLATE(template <class T>, tVariantAttributeData<T>)

template <class T>
tVariantAttributeData<T>::tVariantAttributeData() : dataType_(kVariantDataTypeUnset), value_() {}

template <class T>
tVariantAttributeData<T>::~tVariantAttributeData() = default;

template <class T>
void tVariantAttributeData<T>::initialize(T value) {
  replaceValue(value_, std::move(value));
  dataType_ = kDataType;
}

template <class T>
tVariantAttributeData<T>& tVariantAttributeData<T>::operator=(const tVariantAttributeData& source) {
  if (&source == this) return *this;
  // The copy is complete before replaceValue destroys the old string, and a failure flag on the
  // copy moves into the target with it.
  replaceValue(value_, T(source.value_));
  dataType_ = source.dataType_;
  nKAPLO100::tObject::operator=(source);
  return *this;
}

template <class T>
i32 tVariantAttributeData<T>::getDataType() const {
  return dataType_;
}

template <class T>
u32 tVariantAttributeData<T>::operator==(const tVariantAttributeData& other) const {
  // For f64 a NaN makes an object unequal even to itself, while 0.0 equals -0.0.
  return dataType_ == other.dataType_ && value_ == other.value_ ? 1 : 0;
}

template <class T>
bool tVariantAttributeData<T>::storageFailed() const {
  return lostStorage(value_);
}

template <class T>
void tVariantAttributeData<T>::writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const {
  if (status < 0) return;
  // readExternal takes the tag and then the value, so the order must change on both sides
  // together.
  writer.writeI32(dataType_, status);
  writeValue(writer, value_, status);
}

template <class T>
void tVariantAttributeData<T>::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  if (status < 0) return;
  dataType_ = reader.readI32(status);
  readValue(reader, value_, status);
}

namespace {

template <class T>
tVariantAttributeData<T>* gDefaultObject = nullptr;

}  // namespace

template <class T>
void keepDefaultObject() {
  i32 status = 0;
  void* storage = tPlatformAllocation::allocate(sizeof(tVariantAttributeData<T>), status);
  // The global placement form builds the object in the storage just obtained, without a second
  // allocation. If there was no storage, the pointer stays as it was and the local status is
  // dropped.
  if (storage != nullptr) gDefaultObject<T> = ::new (storage) tVariantAttributeData<T>();
}

template <class T>
void releaseDefaultObject() {
  // Deleting null does nothing, so this also works when no object could be made; the reset lets it
  // be called again.
  delete gDefaultObject<T>;
  gDefaultObject<T> = nullptr;
}

// The member bodies are visible only in this source file, so a further value type needs its own
// lines here to link elsewhere.
template class tVariantAttributeData<i32>;
template class tVariantAttributeData<u32>;
template class tVariantAttributeData<u64>;
template class tVariantAttributeData<f64>;
template class tVariantAttributeData<tWideString>;
template void keepDefaultObject<i32>();
template void releaseDefaultObject<i32>();
template void keepDefaultObject<u32>();
template void releaseDefaultObject<u32>();
template void keepDefaultObject<u64>();
template void releaseDefaultObject<u64>();
template void keepDefaultObject<f64>();
template void releaseDefaultObject<f64>();
template void keepDefaultObject<tWideString>();
template void releaseDefaultObject<tWideString>();

}  // namespace nVELDRA100
