/*
 * Copies, compares, streams and casts a GUID held as an array of 32-bit words. A cast runs from
 * the virtual functions through the static ones, and an identity that is not tGUID's own is passed
 * on to iExternalizable. The guards nest, so a cast from outside counts as one call.
 */
#include "kaplo/guid.h"

#include <cstring>

#include "external/kaplo/src/entry_counts.h"
#include "kaplo/stream.h"

namespace nKAPLO100 {

u32 tGUID::___classID = classIdentityValue(&tGUID::___classID);

tGUID::tGUID(const tGUID& other) : tObject(other) {
  const tEntry counted;
  std::memcpy(value, other.value, sizeof value);
}

tGUID& tGUID::operator=(const tGUID& other) {
  const tEntry counted;
  // Copying an object onto itself would hand memcpy overlapping regions, which it does not allow.
  if (this == &other) return *this;
  // The base may keep the target's class record; the value is copied either way.
  tObject::operator=(other);
  std::memcpy(value, other.value, sizeof value);
  return *this;
}

tGUID::~tGUID() { const tEntry counted; }

void tGUID::writeExternal(iObjectWriter& writer, i32& status) const {
  const tEntry counted;
  if (status < 0) return;
  for (u32 word : value) writer.writeU32(word, status);
}

void tGUID::readExternal(iObjectReader& reader, i32& status) {
  const tEntry counted;
  if (status < 0) return;
  // A failure does not end the loop: the remaining words are still overwritten with what readU32
  // returns.
  for (u32& word : value) word = reader.readU32(status);
}

const void* tGUID::___ZERAZADynamicCast(const u32* classIdentity) const {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

void* tGUID::___ZERAZADynamicCast(const u32* classIdentity) {
  const tEntry counted;
  return ___ZERAZACast(this, classIdentity);
}

const void* tGUID::___ZERAZACast(const tGUID* object, const u32* classIdentity) {
  const tEntry counted;
  // Identities are matched by address, not by the word stored there.
  if (classIdentity == &tGUID::___classID) return object;
  return iExternalizable::___ZERAZACast(static_cast<const iExternalizable*>(object), classIdentity);
}

void* tGUID::___ZERAZACast(tGUID* object, const u32* classIdentity) {
  const tEntry counted;
  return const_cast<void*>(___ZERAZACast(const_cast<const tGUID*>(object), classIdentity));
}

bool tGUID::hasSameValue(const tGUID& other) const {
  const tEntry counted;
  return std::memcmp(value, other.value, sizeof value) == 0;
}

}  // namespace nKAPLO100
