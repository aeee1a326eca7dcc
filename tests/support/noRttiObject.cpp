/*
 * Makes, destroys, copies and casts objects of a class compiled without run-time type information.
 * The registration ties the two callbacks to the class identity, and clone makes its copy through
 * that registration instead of calling the constructor itself. Identities are compared by address,
 * and clone relies on that comparison to get from tObject back to the class.
 */
#include "tests/support/noRttiObject.h"

namespace zudirodTest {
namespace {

using nKAPLO100::tObject;

tObject* makeObject(i32& status) {
  if (status < 0) return nullptr;
  return new tNoRttiObject();
}

// Under a negative status the object is not deleted and stays alive.
void destroyObject(tObject* object, i32& status) {
  if (status >= 0) delete object;
}

}  // namespace

u32 tNoRttiObject::___classID = nKAPLO100::classIdentityValue(&tNoRttiObject::___classID);

namespace {

// Registered when the program starts, withdrawn when it ends.
nKAPLO100::tClassImplementation gRegistration("zudirodTest::tNoRttiObject", &makeObject,
                                              &destroyObject, &tNoRttiObject::___classID);

}  // namespace

nKAPLO100::tClassImplementation* tNoRttiObject::___myClassImplementation = &gRegistration;

nKAPLO100::tClass tNoRttiObject::staticGetClass(i32& /*status*/) {
  return nKAPLO100::tClass(___myClassImplementation, nullptr);
}

tNoRttiObject::tNoRttiObject() = default;

tNoRttiObject::~tNoRttiObject() = default;

nKAPLO100::iCloneable* tNoRttiObject::clone(i32& status) const {
  tObject* made = staticGetClass(status).newInstance(status);
  if (made == nullptr) return nullptr;
  // A static_cast cannot go down from a virtual base, so the identity cast supplies the derived
  // address as a void pointer.
  auto* copy = static_cast<tNoRttiObject*>(made->___ZERAZADynamicCast(&___classID));
  copy->value = value;
  return copy;
}

void tNoRttiObject::writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const {
  writer.writeU32(value, status);
}

void tNoRttiObject::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  // Read into a local so that a failed read leaves value as it was.
  const u32 read = reader.readU32(status);
  if (status >= 0) value = read;
}

const void* tNoRttiObject::___ZERAZADynamicCast(const u32* classIdentity) const {
  if (classIdentity == &___classID) return this;
  return iCloneableExternalizable::___ZERAZACast(this, classIdentity);
}

void* tNoRttiObject::___ZERAZADynamicCast(const u32* classIdentity) {
  return const_cast<void*>(
      static_cast<const tNoRttiObject*>(this)->___ZERAZADynamicCast(classIdentity));
}

}  // namespace zudirodTest
