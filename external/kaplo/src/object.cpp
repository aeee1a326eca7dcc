#include "kaplo/object.h"

#include "external/kaplo/src/entry_counts.h"

namespace nKAPLO100 {

// Each identity word holds the low 32 bits of its own address. An address is not a constant
// expression, so the words take their values when the library is loaded, before any client
// that links against it can run.
u32 tObject::___classID = classIdentityValue(&tObject::___classID);
u32 iCloneable::___classID = classIdentityValue(&iCloneable::___classID);
u32 iExternalizable::___classID = classIdentityValue(&iExternalizable::___classID);
u32 iCloneableExternalizable::___classID =
    classIdentityValue(&iCloneableExternalizable::___classID);

// tObject

const void* tObject::___ZERAZADynamicCast(const u32* classIdentity) const {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

void* tObject::___ZERAZADynamicCast(const u32* classIdentity) {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

tClass tObject::getClass(i32& /*status*/) const {
  const tEntry counted;
  return class_;
}

tObject& tObject::___ORBGetTObject() {
  const tEntry counted;
  return *this;
}

tObject::~tObject() { const tEntry counted; }

namespace {

// Whether two handles name one class: the same registration, or two registrations of one class
// identity (a class registered again under its name). An empty handle names none.
bool sameClass(const tClassImplementation* a, const tClassImplementation* b) {
  if (a == nullptr || b == nullptr) return false;
  return a == b ||
         (a->getClassIdentity() != nullptr && a->getClassIdentity() == b->getClassIdentity());
}

// Whether `target` is of the class `source` names. What an object names is its getClass: a class
// of the object model answers with its own registration, a plain broker object with its record.
// A target that names no class is of the source's class unless its casts say otherwise: it does
// not answer to the identity of the source's class.
bool ofSourcesClass(tObject& target, const tObject& source) {
  i32 sourceStatus = 0;
  const tClassImplementation* sourceClass = source.getClass(sourceStatus).getRegistration();
  if (sourceClass == nullptr) return false;
  i32 targetStatus = 0;
  const tClassImplementation* targetClass = target.getClass(targetStatus).getRegistration();
  if (targetClass != nullptr) return sameClass(targetClass, sourceClass);
  const u32* identity = sourceClass->getClassIdentity();
  return identity == nullptr || target.___ZERAZADynamicCast(identity) != nullptr;
}

}  // namespace

// An object's recorded class is always its own. The objects' own answers decide (the class each
// names and its casts), so that the broker needs no run-time type information of its clients'
// classes: the record is copied, with its library reference, only when the target is of the
// class the source names. Any other assignment, across classes such as a description assigned
// through the part it shares with a subclass, or from an object that names no class, leaves the
// target's record as it was.
tObject& tObject::operator=(const tObject& other) {
  if (ofSourcesClass(*this, other)) class_ = other.class_;
  return *this;
}

const void* tObject::___ZERAZACast(const tObject* object, const u32* classIdentity) {
  const tEntry counted;
  return classIdentity == &tObject::___classID ? object : nullptr;
}

void* tObject::___ZERAZACast(tObject* object, const u32* classIdentity) {
  const tEntry counted;
  return const_cast<void*>(___ZERAZACast(const_cast<const tObject*>(object), classIdentity));
}

// iCloneable

iCloneable::~iCloneable() { const tEntry counted; }

const void* iCloneable::___ZERAZADynamicCast(const u32* classIdentity) const {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

void* iCloneable::___ZERAZADynamicCast(const u32* classIdentity) {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

const void* iCloneable::___ZERAZACast(const iCloneable* object, const u32* classIdentity) {
  const tEntry counted;
  if (classIdentity == &iCloneable::___classID) return object;
  return tObject::___ZERAZACast(static_cast<const tObject*>(object), classIdentity);
}

void* iCloneable::___ZERAZACast(iCloneable* object, const u32* classIdentity) {
  const tEntry counted;
  return const_cast<void*>(___ZERAZACast(const_cast<const iCloneable*>(object), classIdentity));
}

// iExternalizable

iExternalizable::~iExternalizable() { const tEntry counted; }

const void* iExternalizable::___ZERAZADynamicCast(const u32* classIdentity) const {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

void* iExternalizable::___ZERAZADynamicCast(const u32* classIdentity) {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

const void* iExternalizable::___ZERAZACast(const iExternalizable* object,
                                           const u32* classIdentity) {
  const tEntry counted;
  if (classIdentity == &iExternalizable::___classID) return object;
  return tObject::___ZERAZACast(static_cast<const tObject*>(object), classIdentity);
}

void* iExternalizable::___ZERAZACast(iExternalizable* object, const u32* classIdentity) {
  const tEntry counted;
  return const_cast<void*>(
      ___ZERAZACast(const_cast<const iExternalizable*>(object), classIdentity));
}

// iCloneableExternalizable

iCloneableExternalizable::~iCloneableExternalizable() { const tEntry counted; }

const void* iCloneableExternalizable::___ZERAZADynamicCast(const u32* classIdentity) const {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

void* iCloneableExternalizable::___ZERAZADynamicCast(const u32* classIdentity) {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

const void* iCloneableExternalizable::___ZERAZACast(const iCloneableExternalizable* object,
                                                    const u32* classIdentity) {
  const tEntry counted;
  if (classIdentity == &iCloneableExternalizable::___classID) return object;
  // Both bases share the one tObject part, so whichever answers first is the right answer.
  const void* part =
      iCloneable::___ZERAZACast(static_cast<const iCloneable*>(object), classIdentity);
  if (part != nullptr) return part;
  return iExternalizable::___ZERAZACast(static_cast<const iExternalizable*>(object), classIdentity);
}

void* iCloneableExternalizable::___ZERAZACast(iCloneableExternalizable* object,
                                              const u32* classIdentity) {
  const tEntry counted;
  return const_cast<void*>(
      ___ZERAZACast(const_cast<const iCloneableExternalizable*>(object), classIdentity));
}

}  // namespace nKAPLO100
