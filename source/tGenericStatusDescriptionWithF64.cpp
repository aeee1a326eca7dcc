#include "zudirod/tGenericStatusDescriptionWithF64.h"

#include "source/report.h"
#include "source/sameElements.h"

namespace nVELDRA100 {

namespace {

constexpr const char* kSourceFile = "tGenericStatusDescriptionWithF64";

}  // namespace

tGenericStatusDescriptionWithF64::tGenericStatusDescriptionWithF64() { _checkInternalSTLStatus(); }

tGenericStatusDescriptionWithF64::tGenericStatusDescriptionWithF64(
    const tGenericStatusDescriptionWithF64& source)
    : nKAPLO100::tObject(), tGenericStatusDescription() {
  *this = source;
}

tGenericStatusDescriptionWithF64::~tGenericStatusDescriptionWithF64() = default;

void tGenericStatusDescriptionWithF64::_checkInternalSTLStatus() {
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
  tGenericStatusDescription::_checkInternalSTLStatus();
}

// `values` may be the f64 vector itself.
void tGenericStatusDescriptionWithF64::_appendF64Values(const tF64Vector& values) {
  const u32 count = values.size();
  if (f64s_.reserve(f64s_.size() + count)) {
    for (u32 i = 0; i < count; ++i) f64s_.push_back(values[i]);
  }
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescriptionWithF64::set(tUsageType usage, f64 value) {
  if (status_.isFatal()) return;
  _addUsageAndDataTypeControlElement(usage, kDataTypeF64, 1);
  f64s_.push_back(value);
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescriptionWithF64::set(tUsageType usage, const tF64Vector& values) {
  checkContainer(values, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  _addUsageAndDataTypeControlElement(usage, kDataTypeF64, values.size());
  _appendF64Values(values);
}

void tGenericStatusDescriptionWithF64::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                         f64 value) {
  if (status_.isFatal()) return;
  _addAttributeNameBeforeCorrespondingValue(attributeID);
  _addUsageAndDataTypeControlElement(kUsageCorrespondingValue, kDataTypeF64, 1);
  f64s_.push_back(value);
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescriptionWithF64::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                         const tF64Vector& values) {
  checkContainer(values, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  _addAttributeNameBeforeCorrespondingValue(attributeID);
  _addUsageAndDataTypeControlElement(kUsageCorrespondingValue, kDataTypeF64, values.size());
  _appendF64Values(values);
}

void tGenericStatusDescriptionWithF64::writeExternal(nKAPLO100::iObjectWriter& writer,
                                                     i32& status) const {
  if (status < 0) return;
  writer.writeU32(f64s_.size(), status);
  for (f64 value : f64s_) writer.writeF64(value, status);
  tGenericStatusDescription::writeExternal(writer, status);
}

// The values are appended as they arrive, so storage grows only with what the stream really
// holds; after a failed append the rest are read and dropped, to keep the stream in step. The f64
// vector is checked again once the base has read its status record from the stream, so that a
// shortage here is not overwritten by the record read and is reported before the values are
// accounted for; and once more after a failed read has emptied the description.
void tGenericStatusDescriptionWithF64::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  if (status < 0) return;
  const u32 count = reader.readU32(status);
  f64s_.clear();
  bool storing = true;
  for (u32 i = 0; i < count && status >= 0; ++i) {
    const f64 value = reader.readF64(status);
    storing = storing && status >= 0 && f64s_.push_back(value);
  }
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
  _readBaseForm(reader, status);
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
  const u32 f64Count = f64s_.size();
  _concludeRead(status, &f64Count);
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
}

u32 tGenericStatusDescriptionWithF64::operator==(
    const tGenericStatusDescriptionWithF64& other) const {
  // Floating-point equality: a NaN equals nothing, +0.0 equals -0.0.
  if (!sameElements(f64s_, other.f64s_)) return 0;
  return tGenericStatusDescription::operator==(other);
}

// The base's assignment takes the f64 values too (_assignF64Values), so that they travel
// whichever static type the assignment goes through.
tGenericStatusDescriptionWithF64& tGenericStatusDescriptionWithF64::operator=(
    const tGenericStatusDescriptionWithF64& source) {
  if (this == &source || !source.isValid()) return *this;
  tGenericStatusDescription::operator=(source);
  return *this;
}

void tGenericStatusDescriptionWithF64::_assignF64Values(
    const tGenericStatusDescriptionWithF64* source) {
  if (source != nullptr) {
    f64s_ = source->f64s_;
  } else {
    f64s_.clear();
  }
  checkContainer(f64s_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescriptionWithF64::clear() {
  f64s_.clear();
  tGenericStatusDescription::clear();
}

ZUDIROD_DEFINE_OBJECT_GLUE(tGenericStatusDescriptionWithF64)

}  // namespace nVELDRA100
