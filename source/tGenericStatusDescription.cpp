#include "zudirod/tGenericStatusDescription.h"

#include <cstdint>
#include <utility>

#include "source/report.h"
#include "source/sameElements.h"
#include "source/tWideStringSink.h"
#include "source/valueAccounting.h"
#include "zudirod/_utilities.h"
#include "zudirod/objectCast.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace nVELDRA100 {

namespace {

constexpr const char* kSourceFile = "tGenericStatusDescription";

// Tabs and line feeds would break the one-line rendering of a description: they become spaces.
void replaceTabsAndLineFeeds(tWideString& text) {
  for (u32 i = 0; i < text.size(); ++i) {
    if (text[i] == 9 || text[i] == 10) text[i] = 32;
  }
}

void replaceTabsAndLineFeeds(tWideStringVector& texts) {
  for (u32 i = 0; i < texts.size(); ++i) replaceTabsAndLineFeeds(texts[i]);
}

// The flag of a vector or string argument, examined before the status test; numbers have none.
template <class T>
void checkArgument(const T&, nHALVEK100::tStatus2&) {}

template <class T>
void checkArgument(const tVector<T>& values, nHALVEK100::tStatus2& status) {
  checkContainer(values, status, kSourceFile, __LINE__);
}

void checkArgument(const tWideString& value, nHALVEK100::tStatus2& status) {
  checkContainer(value, status, kSourceFile, __LINE__);
}

// Whether every string of `copy` got the storage for its counterpart in `source`. A string
// whose copy got no storage is empty; `copy` holds at most as many strings as `source`.
bool stringsComplete(const tWideStringVector& copy, const tWideStringVector& source) {
  for (u32 i = 0; i < copy.size(); ++i) {
    if (copy[i].size() != source[i].size()) return false;
  }
  return true;
}

// Reads a count and then up to that many elements, each by `readOne`, replacing the content of
// `target`. Elements are appended as they arrive, so storage grows only with what the stream
// really holds; the loop ends at the first failed read. After a failed append (which stays in
// the vector's flag) the rest are read and dropped, so that the stream stays in step and a
// shortage of memory is not taken for a corrupt stream.
template <class T, class tReadOne>
void readElements(nKAPLO100::iObjectReader& reader, i32& status, tVector<T>& target,
                  tReadOne readOne) {
  const u32 count = reader.readU32(status);
  target.clear();
  bool storing = true;
  for (u32 i = 0; i < count && status >= 0; ++i) {
    T element = readOne();
    storing = storing && status >= 0 && target.push_back(std::move(element));
  }
}

bool sameElement(const _tUsageAndDataType& a, const _tUsageAndDataType& b) {
  return a.usage == b.usage && a.dataType == b.dataType && a.count == b.count;
}

bool sameGUID(const nKAPLO100::tGUID& a, const nKAPLO100::tGUID& b) { return a.hasSameValue(b); }

// Appends one control element and checks the control vector. The exported member
// _addUsageAndDataTypeControlElement must stay out of line, and GCC does not take it into the
// recording calls unasked; this inline one it does, which keeps a scalar recording call short
// (14 instructions fewer per scalar set than calling the member).
inline void appendControlElement(tUsageAndDataTypeVector& control, nHALVEK100::tStatus2& status,
                                 tUsageType usage, i32 dataType, u32 count) {
  control.push_back(_tUsageAndDataType{usage, dataType, count});
  checkContainer(control, status, kSourceFile, __LINE__);
}

}  // namespace

tGenericStatusDescription::tGenericStatusDescription(tNoCheck) {}

tGenericStatusDescription::tGenericStatusDescription() : tGenericStatusDescription(tNoCheck{}) {
  _checkInternalSTLStatus();
}

tGenericStatusDescription::tGenericStatusDescription(const tGenericStatusDescription& source)
    : tGenericStatusDescription(tNoCheck{}) {
  *this = source;
}

tGenericStatusDescription::~tGenericStatusDescription() = default;

// ---- Recording ----

void tGenericStatusDescription::_addUsageAndDataTypeControlElement(tUsageType usage, i32 dataType,
                                                                   u32 count) {
  appendControlElement(control_, status_, usage, dataType, count);
}

void tGenericStatusDescription::_addAttributeNameBeforeCorrespondingValue(i32 attributeID) {
  _addUsageAndDataTypeControlElement(kUsageAttributeName, kDataTypeAttributeName, 1);
  i32s_.push_back(attributeID);
  checkContainer(i32s_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescription::_checkInternalSTLStatus() {
  checkContainer(control_, status_, kSourceFile, __LINE__);
  checkContainer(i32s_, status_, kSourceFile, __LINE__);
  checkContainer(u32s_, status_, kSourceFile, __LINE__);
  checkContainer(u64s_, status_, kSourceFile, __LINE__);
  checkContainer(guids_, status_, kSourceFile, __LINE__);
  checkContainer(wideStrings_, status_, kSourceFile, __LINE__);
}

template <class T>
void tGenericStatusDescription::_recordValue(tUsageType usage, i32 dataType, const T& value,
                                             tVector<T>& target) {
  if (status_.isFatal()) return;
  _appendElementAndValue(usage, dataType, value, target);
}

template <class T>
void tGenericStatusDescription::_recordValues(tUsageType usage, i32 dataType,
                                              const tVector<T>& values, tVector<T>& target) {
  checkContainer(values, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  _appendElementAndValues(usage, dataType, values, target);
}

template <class T>
void tGenericStatusDescription::_appendElementAndValue(tUsageType usage, i32 dataType,
                                                       const T& value, tVector<T>& target) {
  appendControlElement(control_, status_, usage, dataType, 1);
  target.push_back(value);
  checkContainer(target, status_, kSourceFile, __LINE__);
}

template <class T>
void tGenericStatusDescription::_appendElementAndValues(tUsageType usage, i32 dataType,
                                                        const tVector<T>& values,
                                                        tVector<T>& target) {
  _addUsageAndDataTypeControlElement(usage, dataType, values.size());
  _appendValues(values, target);
}

// All of `values` or none; `values` may be `target` itself.
template <class T>
void tGenericStatusDescription::_appendValues(const tVector<T>& values, tVector<T>& target) {
  const u32 count = values.size();
  if (target.reserve(target.size() + count)) {
    for (u32 i = 0; i < count; ++i) target.push_back(values[i]);
  }
  checkContainer(target, status_, kSourceFile, __LINE__);
}

bool tGenericStatusDescription::_checkWorkingCopy(const tWideString& copy) {
  checkContainer(copy, status_, kSourceFile, __LINE__);
  return status_.isNotFatal();
}

bool tGenericStatusDescription::_checkWorkingCopy(const tWideStringVector& copy,
                                                  const tWideStringVector& source) {
  checkContainer(copy, status_, kSourceFile, __LINE__);
  if (!stringsComplete(copy, source)) {
    status_.setCode(kStatusContainerFailure, kComponentName, kSourceFile, __LINE__);
  }
  return status_.isNotFatal();
}

void tGenericStatusDescription::_appendCleanedStrings(tWideStringVector& cleaned) {
  const u32 count = cleaned.size();
  if (wideStrings_.reserve(wideStrings_.size() + count)) {
    for (u32 i = 0; i < count; ++i) wideStrings_.push_back(std::move(cleaned[i]));
  }
  checkContainer(wideStrings_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescription::set(tUsageType usage) {
  if (status_.isFatal()) return;
  _addUsageAndDataTypeControlElement(usage, kDataTypeNone, 0);
}

void tGenericStatusDescription::set(tUsageType usage, i32 value) {
  _recordValue(usage, kDataTypeI32, value, i32s_);
}

void tGenericStatusDescription::set(tUsageType usage, const tI32Vector& values) {
  _recordValues(usage, kDataTypeI32, values, i32s_);
}

void tGenericStatusDescription::set(tUsageType usage, u32 value) {
  _recordValue(usage, kDataTypeU32, value, u32s_);
}

void tGenericStatusDescription::set(tUsageType usage, const tU32Vector& values) {
  _recordValues(usage, kDataTypeU32, values, u32s_);
}

void tGenericStatusDescription::set(tUsageType usage, u64 value) {
  _recordValue(usage, kDataTypeU64, value, u64s_);
}

void tGenericStatusDescription::set(tUsageType usage, const tU64Vector& values) {
  _recordValues(usage, kDataTypeU64, values, u64s_);
}

void tGenericStatusDescription::set(tUsageType usage, const nKAPLO100::tGUID& value) {
  _recordValue(usage, kDataTypeGUID, value, guids_);
}

void tGenericStatusDescription::set(tUsageType usage, const tGUIDVector& values) {
  _recordValues(usage, kDataTypeGUID, values, guids_);
}

void tGenericStatusDescription::set(tUsageType usage, const tWideString& value) {
  checkContainer(value, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  tWideString copy(value);
  if (!_checkWorkingCopy(copy)) return;
  replaceTabsAndLineFeeds(copy);
  _addUsageAndDataTypeControlElement(usage, kDataTypeWideString, 1);
  wideStrings_.push_back(std::move(copy));
  checkContainer(wideStrings_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescription::set(tUsageType usage, const tWideStringVector& values) {
  checkContainer(values, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  tWideStringVector copy(values);
  if (!_checkWorkingCopy(copy, values)) return;
  replaceTabsAndLineFeeds(copy);
  _addUsageAndDataTypeControlElement(usage, kDataTypeWideString, copy.size());
  _appendCleanedStrings(copy);
}

void tGenericStatusDescription::set(tUsageType usage, const tNarrowString& value) {
  checkContainer(value, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  tWideString converted;
  convertNarrowToWideString(value, converted, status_);
  replaceTabsAndLineFeeds(converted);
  set(usage, converted);
}

void tGenericStatusDescription::set(tUsageType usage, const tNarrowStringVector& values) {
  checkContainer(values, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  tWideStringVector converted;
  converted.resize(values.size());
  checkContainer(converted, status_, kSourceFile, __LINE__);
  for (u32 i = 0; i < converted.size(); ++i) {
    convertNarrowToWideString(values[i], converted[i], status_);
  }
  set(usage, converted);
}

void tGenericStatusDescription::setWithAttributeID(tUsageType usage, i32 attributeID) {
  _recordValue(usage, kDataTypeAttributeID, attributeID, i32s_);
}

void tGenericStatusDescription::setWithAttributeID(tUsageType usage,
                                                   const tI32Vector& attributeIDs) {
  _recordValues(usage, kDataTypeAttributeID, attributeIDs, i32s_);
}

void tGenericStatusDescription::setWithEnumAttrValue(tUsageType usage, i32 attributeID, i32 value) {
  if (status_.isFatal()) return;
  _addUsageAndDataTypeControlElement(usage, kDataTypeEnumAttrValue, 1);
  if (i32s_.push_back(attributeID)) i32s_.push_back(value);
  checkContainer(i32s_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescription::setWithEnumAttrValue(tUsageType usage, i32 attributeID,
                                                     const tI32Vector& values) {
  checkContainer(values, status_, kSourceFile, __LINE__);
  if (status_.isFatal()) return;
  const u32 count = values.size();
  _addUsageAndDataTypeControlElement(usage, kDataTypeEnumAttrValue, count);
  // The ID and the values together or nothing; `values` may be the i32 vector itself.
  if (i32s_.reserve(i32s_.size() + 1 + count)) {
    i32s_.push_back(attributeID);
    for (u32 i = 0; i < count; ++i) i32s_.push_back(values[i]);
  }
  checkContainer(i32s_, status_, kSourceFile, __LINE__);
}

// The attribute-and-value forms share their first steps: the argument's flag (vectors and
// strings), the status test and the attribute-name element. The value element and its values
// follow by the value's type, unless this returns false.
template <class tValue>
bool tGenericStatusDescription::_beginAttributeAndValue(i32 attributeID, const tValue& value) {
  checkArgument(value, status_);
  if (status_.isFatal()) return false;
  _addAttributeNameBeforeCorrespondingValue(attributeID);
  return true;
}

// i32 values go in as an enumerated value of the attribute, with its own status test, so that a
// failure of the attribute-name element stops the value.
void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID, i32 value) {
  if (!_beginAttributeAndValue(attributeID, value)) return;
  setWithEnumAttrValue(kUsageCorrespondingValue, attributeID, value);
}

void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                  const tI32Vector& values) {
  if (!_beginAttributeAndValue(attributeID, values)) return;
  setWithEnumAttrValue(kUsageCorrespondingValue, attributeID, values);
}

void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID, u32 value) {
  if (!_beginAttributeAndValue(attributeID, value)) return;
  _appendElementAndValue(kUsageCorrespondingValue, kDataTypeU32, value, u32s_);
}

void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                  const tU32Vector& values) {
  if (!_beginAttributeAndValue(attributeID, values)) return;
  _appendElementAndValues(kUsageCorrespondingValue, kDataTypeU32, values, u32s_);
}

void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID, u64 value) {
  if (!_beginAttributeAndValue(attributeID, value)) return;
  _appendElementAndValue(kUsageCorrespondingValue, kDataTypeU64, value, u64s_);
}

void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                  const tU64Vector& values) {
  if (!_beginAttributeAndValue(attributeID, values)) return;
  _appendElementAndValues(kUsageCorrespondingValue, kDataTypeU64, values, u64s_);
}

// The value element goes in before the working copy is made; a copy that gets no storage leaves
// the element without its string (the description is invalid then).
void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                  const tWideString& value) {
  if (!_beginAttributeAndValue(attributeID, value)) return;
  _addUsageAndDataTypeControlElement(kUsageCorrespondingValue, kDataTypeWideString, 1);
  tWideString copy(value);
  if (!_checkWorkingCopy(copy)) return;
  replaceTabsAndLineFeeds(copy);
  wideStrings_.push_back(std::move(copy));
  checkContainer(wideStrings_, status_, kSourceFile, __LINE__);
}

void tGenericStatusDescription::setAttributeAndCorrespondingValue(i32 attributeID,
                                                                  const tWideStringVector& values) {
  if (!_beginAttributeAndValue(attributeID, values)) return;
  _addUsageAndDataTypeControlElement(kUsageCorrespondingValue, kDataTypeWideString, values.size());
  tWideStringVector copy(values);
  if (!_checkWorkingCopy(copy, values)) return;
  replaceTabsAndLineFeeds(copy);
  _appendCleanedStrings(copy);
}

// ---- Externalized form, comparison, assignment ----

void tGenericStatusDescription::writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const {
  if (status < 0) return;
  writer.writeU32(i32s_.size(), status);
  for (i32 value : i32s_) writer.writeI32(value, status);
  writer.writeU32(u32s_.size(), status);
  for (u32 value : u32s_) writer.writeU32(value, status);
  writer.writeU32(u64s_.size(), status);
  for (u64 value : u64s_) writer.writeU64(value, status);
  writer.writeU32(guids_.size(), status);
  for (const nKAPLO100::tGUID& guid : guids_) guid.writeExternal(writer, status);
  writer.writeU32(wideStrings_.size(), status);
  for (const tWideString& text : wideStrings_) {
    writer.writeWideString(text.data(), text.size(), status);
  }
  writer.writeU32(control_.size(), status);
  for (const _tUsageAndDataType& element : control_) {
    writer.writeI32(element.usage, status);
    writer.writeI32(element.dataType, status);
    writer.writeU32(element.count, status);
  }
  status_.writeExternal(writer, status);
}

void tGenericStatusDescription::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  if (status < 0) return;
  _readBaseForm(reader, status);
  _concludeRead(status, nullptr);
}

void tGenericStatusDescription::_readBaseForm(nKAPLO100::iObjectReader& reader, i32& status) {
  if (status < 0) return;
  readElements(reader, status, i32s_, [&] { return reader.readI32(status); });
  readElements(reader, status, u32s_, [&] { return reader.readU32(status); });
  readElements(reader, status, u64s_, [&] { return reader.readU64(status); });
  readElements(reader, status, guids_, [&] {
    nKAPLO100::tGUID guid;
    guid.readExternal(reader, status);
    return guid;
  });
  bool stringShortage = false;
  if (status >= 0) {
    readElements(reader, status, wideStrings_, [&] {
      tWideString text;
      tWideStringSink target(text);
      reader.readWideString(target, status);
      stringShortage = stringShortage || target.shortage();
      return text;
    });
  }
  readElements(reader, status, control_, [&] {
    _tUsageAndDataType element;
    element.usage = static_cast<tUsageType>(reader.readI32(status));
    element.dataType = reader.readI32(status);
    element.count = reader.readU32(status);
    return element;
  });
  status_.readExternal(reader, status);
  _checkInternalSTLStatus();
  if (stringShortage) {
    status_.setCode(kStatusContainerFailure, kComponentName, kSourceFile, __LINE__);
  }
}

// A read that failed part-way would leave the vectors read so far beside what the others held
// before: the description goes back to empty instead (a container that ran short still reports
// it). A read that succeeded must describe its values exactly, or the description cannot be
// walked; the stream came from outside, so that is checked here once.
void tGenericStatusDescription::_concludeRead(i32 status, const u32* f64Count) {
  if (status < 0) {
    clear();
    _checkInternalSTLStatus();
  } else if (isValid() && !controlAccountsForValues(*this, f64Count != nullptr ? *f64Count : 0)) {
    status_.setCode(kStatusInconsistentContent, kComponentName, kSourceFile, __LINE__);
  }
}

u32 tGenericStatusDescription::operator==(const tGenericStatusDescription& other) const {
  if (!isValid()) return other.isValid() ? 0 : 1;
  if (!other.isValid()) return 0;
  const bool equal = sameElements(control_, other.control_, sameElement) &&
                     sameElements(i32s_, other.i32s_) && sameElements(u32s_, other.u32s_) &&
                     sameElements(u64s_, other.u64s_) &&
                     sameElements(guids_, other.guids_, sameGUID) &&
                     sameElements(wideStrings_, other.wideStrings_);
  return equal ? 1 : 0;
}

tGenericStatusDescription& tGenericStatusDescription::operator=(
    const tGenericStatusDescription& source) {
  if (this == &source) return *this;
  if (source.isValid()) {
    i32s_ = source.i32s_;
    u32s_ = source.u32s_;
    u64s_ = source.u64s_;
    guids_ = source.guids_;
    wideStrings_ = source.wideStrings_;
    _assignControl(source);
    _checkInternalSTLStatus();
    if (!stringsComplete(wideStrings_, source.wideStrings_)) {
      status_.setCode(kStatusContainerFailure, kComponentName, kSourceFile, __LINE__);
    }
  }
  status_.mergeFrom(source.status_);
  nKAPLO100::tObject::operator=(source);
  return *this;
}

// The whole control vector goes across, so that every attribute-name element keeps the value
// element it names and the copy writes the stream a peer's copy writes. The f64 values belong to
// tGenericStatusDescriptionWithF64, but either class may be assigned through this one's static
// type: an f64 target takes the source's f64 values (none from a plain source) rather than keep
// its own beside elements they do not belong to. A plain target has nowhere to keep them: its
// f64 elements then carry no values, which the read side says per entry.
void tGenericStatusDescription::_assignControl(const tGenericStatusDescription& source) {
  if (auto* f64Target = objectCast<tGenericStatusDescriptionWithF64>(this)) {
    f64Target->_assignF64Values(objectCast<tGenericStatusDescriptionWithF64>(&source));
  }
  control_ = source.control_;
}

void tGenericStatusDescription::clear() {
  i32s_.clear();
  u32s_.clear();
  u64s_.clear();
  guids_.clear();
  wideStrings_.clear();
  control_.clear();
  status_.reset();
}

ZUDIROD_DEFINE_OBJECT_GLUE(tGenericStatusDescription)

}  // namespace nVELDRA100
