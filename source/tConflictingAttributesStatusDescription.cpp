#include "zudirod/tConflictingAttributesStatusDescription.h"

#include <type_traits>

#include "kaplo/status_codes.h"
#include "source/report.h"
#include "zudirod/returnToClass.h"
#include "zudirod/tVariantAttributeData.h"

namespace nVELDRA100 {

namespace {

constexpr const char* kSourceFile = "tConflictingAttributesStatusDescription";

// Presence flags of the stream form.
constexpr u32 kValueAbsent = 0;
constexpr u32 kValuePresent = 1;

// Calls `typed` with `value` as the class its data type names (tVariantAttributeData<T> for
// data type T), when the value is of that class, and `untyped` otherwise: a value read with
// another data type, or of a class from outside the component. The cast by the named class's
// own identity is answered by the value's own class without the broker.
template <class tValueRef, class tTyped, class tUntyped>
auto byDataType(tValueRef& value, tTyped&& typed, tUntyped&& untyped) {
  switch (value.getDataType()) {
    case tVariantTraits<i32>::kDataType:
      if (auto* x = objectCast<tVariantAttributeData<i32>>(&value)) return typed(*x);
      break;
    case tVariantTraits<u32>::kDataType:
      if (auto* x = objectCast<tVariantAttributeData<u32>>(&value)) return typed(*x);
      break;
    case tVariantTraits<u64>::kDataType:
      if (auto* x = objectCast<tVariantAttributeData<u64>>(&value)) return typed(*x);
      break;
    case tVariantTraits<f64>::kDataType:
      if (auto* x = objectCast<tVariantAttributeData<f64>>(&value)) return typed(*x);
      break;
    case tVariantTraits<tWideString>::kDataType:
      if (auto* x = objectCast<tVariantAttributeData<tWideString>>(&value)) return typed(*x);
      break;
    default:
      break;
  }
  return untyped();
}

// The class handle of a value class, built in place: its registration, no library.
template <class tValue>
nKAPLO100::tClass ownClassOf() {
  return tClassGlue<tValue>::staticGetClass();
}

// Hands `value` back to its class with a status of its own, so that it goes back even when the
// caller's record already holds an error. A value of the class its data type names goes to that
// class's handle, which carries no library: no reference is taken and dropped for it.
void destroyThroughClass(iVariantData* value) {
  if (value == nullptr) return;
  i32 local = 0;
  byDataType(
      *value,
      [&](auto& typed) {
        typedef std::remove_reference_t<decltype(typed)> tValue;
        ownClassOf<tValue>().deleteInstance(&typed, local);
      },
      [&] { local = returnToClass(value); });
}

// The rare half of an append, out of line so that the append stays short where it is inlined:
// gives back the value the list had no room for, and returns false.
[[gnu::noinline]] bool dropUnlisted(iVariantData* value) {
  destroyThroughClass(value);
  return false;
}

// A new value object of T's class made by the broker, or null with the failure in `status`:
// the broker's code, or -89000 when the object made is not of that class (it then goes back).
template <class T>
tVariantAttributeData<T>* newValue(i32& status) {
  typedef tVariantAttributeData<T> tValue;
  nKAPLO100::tObject* made = ownClassOf<tValue>().newInstance(status);
  tValue* value = status >= 0 ? objectCast<tValue>(made) : nullptr;
  if (value == nullptr) {
    nKAPLO100::mergeStatus(status, kStatusWrongClass);
    nKAPLO100::mergeStatus(status, returnToClass(made));
  }
  return value;
}

template <class T>
bool sameValue(const iVariantData& a, const iVariantData& b) {
  typedef tVariantAttributeData<T> tValue;
  const tValue* x = objectCast<tValue>(&a);
  const tValue* y = objectCast<tValue>(&b);
  return x != nullptr && y != nullptr && *x == *y;
}

// Equal data types, both objects of the class that data type names, and equal values.
bool sameValue(const iVariantData& a, const iVariantData& b) {
  if (a.getDataType() != b.getDataType()) return false;
  switch (a.getDataType()) {
    case tVariantTraits<i32>::kDataType:
      return sameValue<i32>(a, b);
    case tVariantTraits<u32>::kDataType:
      return sameValue<u32>(a, b);
    case tVariantTraits<u64>::kDataType:
      return sameValue<u64>(a, b);
    case tVariantTraits<f64>::kDataType:
      return sameValue<f64>(a, b);
    case tVariantTraits<tWideString>::kDataType:
      return sameValue<tWideString>(a, b);
    default:
      return false;
  }
}

// Whether `value` is a wide-string value whose units got no storage.
bool lostStorage(const iVariantData& value) {
  const auto* text = objectCast<tVariantAttributeData<tWideString>>(&value);
  return text != nullptr && text->storageFailed();
}

template <class T>
bool lostStorage(const tVariantAttributeData<T>& value) {
  if constexpr (std::is_same<T, tWideString>::value) {
    return value.storageFailed();
  } else {
    return false;
  }
}

// The classes the registry handed out by name during one copy of a description: the values of a
// description share the five variant classes, and each is looked up once per copy, however many
// values it has, kept by its data type. A class from outside the component is asked for each
// time, and so is a name the registry does not know (the copy's status then stops further
// values anyway).
class tClassesByName {
 public:
  // The registry's class under the name of T's variant class.
  template <class T>
  const nKAPLO100::tClass& ofVariantClass(i32& status) {
    const u32 slot = tVariantTraits<T>::kDataType;
    if (!known_[slot]) lookUp(slot, ownClassOf<tVariantAttributeData<T>>(), status);
    return found_[slot];
  }

  // The registry's class under the name of `own`, any other class.
  const nKAPLO100::tClass& ofOtherClass(const nKAPLO100::tClass& own, i32& status) {
    lookUp(kOther, own, status);
    return found_[kOther];
  }

 private:
  void lookUp(u32 slot, const nKAPLO100::tClass& own, i32& status) {
    found_[slot] = nKAPLO100::tClass::forName(own.getName(status), status);
    known_[slot] = status >= 0 && slot != kOther;
  }

  static constexpr u32 kOther = 5;  // after the slots of the five data types
  bool known_[kOther + 1] = {};
  nKAPLO100::tClass found_[kOther + 1];
};

// A clone of a class from outside the component whose recorded class carries no library
// reference records the class that the registry hands out under the clone's name instead. A
// clone made by its class records that class; only a clone that records none is asked for it.
void recordClassByName(nKAPLO100::iCloneable& clone, tClassesByName& classes, i32& status) {
  nKAPLO100::tObject& part = clone.___ORBGetTObject();
  const nKAPLO100::tClass recorded = part.getTObjectClass(status);
  if (recorded.getLibrary() != nullptr) return;
  const nKAPLO100::tClass own =
      recorded.getRegistration() != nullptr ? recorded : clone.getClass(status);
  part.setTObjectClass(classes.ofOtherClass(own, status), status);
}

// A copy of a value of the class its data type names: a new object of that class holding the
// value and the data type. Made through its class's own handle, it records that class without a
// library reference, which the copy replaces by the registry's class under its name; so the
// source's record is not assigned first. The value is read as that class holds it, not through
// the virtual getValue a subclass could change.
template <class T>
iVariantData* copyTyped(const tVariantAttributeData<T>& value, tClassesByName& classes,
                        i32& status) {
  tVariantAttributeData<T>* copy = newValue<T>(status);
  if (copy == nullptr) return nullptr;
  copy->initialize(value.tVariantAttributeData<T>::getValue());
  copy->setTObjectClass(classes.ofVariantClass<T>(status), status);
  if (lostStorage(*copy)) nKAPLO100::mergeStatus(status, kStatusContainerFailure);
  return copy;
}

// A copy of any other value, made by its own clone; null with -89000 when the clone is not a
// variant value.
iVariantData* copyUntyped(const iVariantData& value, tClassesByName& classes, i32& status) {
  nKAPLO100::iCloneable* clone = static_cast<const nKAPLO100::iCloneable&>(value).clone(status);
  if (clone != nullptr) recordClassByName(*clone, classes, status);
  iVariantData* copy = clone != nullptr ? objectCast<iVariantData>(clone) : nullptr;
  if (copy == nullptr) {
    nKAPLO100::mergeStatus(status, kStatusWrongClass);
    nKAPLO100::mergeStatus(status, returnToClass(clone));
    return nullptr;
  }
  if (lostStorage(*copy)) nKAPLO100::mergeStatus(status, kStatusContainerFailure);
  return copy;
}

// A copy of `value`, or null: for an absent value, once `status` holds an error, or with the
// failure in `status`.
iVariantData* copyValue(const iVariantData* value, tClassesByName& classes, i32& status) {
  if (value == nullptr || status < 0) return nullptr;
  return byDataType(
      *value, [&](const auto& typed) { return copyTyped(typed, classes, status); },
      [&] { return copyUntyped(*value, classes, status); });
}

// The value object that follows a presence flag of 1, or null: the reader's failure stays in
// `status`; an object that is not a variant value gives -89000 and goes back to its class.
iVariantData* readValue(nKAPLO100::iObjectReader& reader, i32& status) {
  nKAPLO100::iExternalizable* object = reader.readObject(status);
  iVariantData* value = objectCast<iVariantData>(object);
  if (value == nullptr) {
    nKAPLO100::mergeStatus(status, kStatusWrongClass);
    nKAPLO100::mergeStatus(status, returnToClass(object));
  }
  return value;
}

}  // namespace

ZUDIROD_DEFINE_OBJECT_GLUE(tConflictingAttributesStatusDescription)

tConflictingAttributesStatusDescription::tConflictingAttributesStatusDescription() {
  _checkInternalSTLStatus();
}

tConflictingAttributesStatusDescription::tConflictingAttributesStatusDescription(
    const tConflictingAttributesStatusDescription& source)
    : nKAPLO100::tObject(), nHALVEK100::iStatus2Description() {
  _copyFrom(source);
}

tConflictingAttributesStatusDescription::~tConflictingAttributesStatusDescription() { clear(); }

void tConflictingAttributesStatusDescription::set(i32 attributeID, i32 value) {
  _appendNewValue(attributeID, value);
}

void tConflictingAttributesStatusDescription::set(i32 attributeID, u32 value) {
  _appendNewValue(attributeID, value);
}

void tConflictingAttributesStatusDescription::set(i32 attributeID, u64 value) {
  _appendNewValue(attributeID, value);
}

void tConflictingAttributesStatusDescription::set(i32 attributeID, f64 value) {
  _appendNewValue(attributeID, value);
}

void tConflictingAttributesStatusDescription::set(i32 attributeID, const tWideString& value) {
  _appendNewValue(attributeID, value);
}

template <class T>
void tConflictingAttributesStatusDescription::_appendNewValue(i32 attributeID, const T& value) {
  i32 creation = 0;
  tVariantAttributeData<T>* object = newValue<T>(creation);
  if (creation < 0) {
    status_.setCode(creation, kComponentName, kSourceFile, __LINE__);
  } else {
    object->initialize(value);
    if (lostStorage(*object)) {
      status_.setCode(kStatusContainerFailure, kComponentName, kSourceFile, __LINE__);
    }
  }
  _append(attributeID, object);
  _checkInternalSTLStatus();
}

bool tConflictingAttributesStatusDescription::_append(i32 attributeID, iVariantData* value) {
  if (attributes_.push_back(tAttributeData(attributeID, value))) return true;
  return dropUnlisted(value);
}

u32 tConflictingAttributesStatusDescription::operator==(
    const tConflictingAttributesStatusDescription& other) const {
  if (attributes_.size() != other.attributes_.size()) return 0;
  for (u32 i = 0; i < attributes_.size(); ++i) {
    const tAttributeData& mine = attributes_[i];
    const tAttributeData& theirs = other.attributes_[i];
    if (mine.first != theirs.first) return 0;
    if (mine.second == nullptr || theirs.second == nullptr) return 0;
    if (!sameValue(*mine.second, *theirs.second)) return 0;
  }
  return 1;
}

void tConflictingAttributesStatusDescription::_copyFrom(
    const tConflictingAttributesStatusDescription& source) {
  if (&source == this || source.status_.getCode() < 0) return;
  nKAPLO100::tObject::operator=(source);
  clear();
  // The list takes its room for all entries at once; should it get none, each append tries
  // again. Once one value fails to copy, the later ones are copied as absent values.
  attributes_.reserve(source.attributes_.size());
  _checkInternalSTLStatus();
  i32 copyStatus = 0;
  tClassesByName classes;
  for (const tAttributeData& entry : source.attributes_) {
    _append(entry.first, copyValue(entry.second, classes, copyStatus));
    _checkInternalSTLStatus();
  }
  if (copyStatus < 0) status_.setCode(copyStatus, kComponentName, kSourceFile, __LINE__);
  status_.mergeFrom(source.status_);
}

void tConflictingAttributesStatusDescription::writeExternal(nKAPLO100::iObjectWriter& writer,
                                                            i32& status) const {
  if (status < 0) return;
  writer.writeU32(attributes_.size(), status);
  for (const tAttributeData& entry : attributes_) {
    writer.writeI32(entry.first, status);
    if (entry.second != nullptr) {
      writer.writeU32(kValuePresent, status);
      writer.writeObject(*entry.second, status);
    } else {
      writer.writeU32(kValueAbsent, status);
    }
  }
  status_.writeExternal(writer, status);
}

void tConflictingAttributesStatusDescription::readExternal(nKAPLO100::iObjectReader& reader,
                                                           i32& status) {
  if (status < 0) return;
  clear();
  // Entries are appended as they arrive, so that a count the stream cannot back costs nothing;
  // reading stops at the first failure. A read that failed leaves the description empty, as a
  // generic description's does: never the stream's first entries as if they were all.
  const u32 count = reader.readU32(status);
  for (u32 i = 0; i < count && status >= 0; ++i) {
    const i32 attributeID = reader.readI32(status);
    const u32 presence = reader.readU32(status);
    if (status < 0) break;
    iVariantData* value = presence == kValuePresent ? readValue(reader, status) : nullptr;
    if (!_append(attributeID, value)) nKAPLO100::mergeStatus(status, kStatusContainerFailure);
  }
  status_.readExternal(reader, status);
  if (status < 0) clear();
}

void tConflictingAttributesStatusDescription::clear() {
  for (tAttributeData& entry : attributes_) {
    destroyThroughClass(entry.second);
    entry.second = nullptr;
  }
  attributes_.clear();
  status_.reset();
}

void tConflictingAttributesStatusDescription::_checkInternalSTLStatus() {
  checkContainer(attributes_, status_, kSourceFile, __LINE__);
}

}  // namespace nVELDRA100
