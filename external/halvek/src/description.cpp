/*
 * Gives status descriptions a default text, their storage and their class casts. toString builds
 * its text from the name the object's class is registered under, with a fixed text to fall back
 * on. The forms of new end in _memNewUsingCRT and those of delete in _memDelete, so storage goes
 * back to the allocator it came from.
 */
#include "halvek/description.h"

#include <cstdint>

#include "external/halvek/src/entry_counts.h"
#include "kaplo/class.h"

namespace nHALVEK100 {

namespace {

constexpr const char* kDefaultText = "status description";

// The description's own class, asked of the description's own code.
nKAPLO100::tClass classOf(const iStatus2Description& description, i32& status) {
  const tCallOut out;
  return description.getClass(status);
}

}  // namespace

u32 iStatus2Description::___classID =
    nKAPLO100::classIdentityValue(&iStatus2Description::___classID);

void iStatus2Description::toString(char* buffer, u32 size) const {
  const tEntry counted;
  if (buffer == nullptr || size == 0) return;
  i32 status = 0;
  // The handle is held until the copy ends, so a library reference it carries covers the reads of
  // `text`.
  const nKAPLO100::tClass objectClass = classOf(*this, status);
  const char* text = objectClass.getName(status);
  if (status < 0 || *text == '\0') text = kDefaultText;
  u32 length = 0;
  // One place stays free for the terminator: with `size` 8 the fallback text becomes "status ",
  // seven characters and the terminator.
  for (; length + 1 < size && text[length] != '\0'; ++length) buffer[length] = text[length];
  buffer[length] = '\0';
}

iStatus2Description::~iStatus2Description() { const tEntry counted; }

void* iStatus2Description::operator new(std::size_t size, tMemAllocationFlags flags,
                                        i32* status) noexcept {
  const tEntry counted;
  // The allocator takes a 32-bit size; without this test a request of 0x100000010 bytes would be
  // cut to 16.
  if (size > UINT32_MAX) {
    // An earlier failure in `status` is kept, and callers may pass no status at all.
    if (status != nullptr && *status >= 0) *status = kQelStatusOutOfMemory;
    return nullptr;
  }
  return _memNewUsingCRT(static_cast<u32>(size), flags, status);
}

void iStatus2Description::operator delete(void* storage, tMemAllocationFlags, i32*) noexcept {
  const tEntry counted;
  _memDelete(storage);
}

// Being noexcept, it may return null, and the new expression then yields null without running a
// constructor.
void* iStatus2Description::operator new(std::size_t size) noexcept {
  const tEntry counted;
  return operator new(size, 0, nullptr);
}

void iStatus2Description::operator delete(void* storage) noexcept {
  const tEntry counted;
  _memDelete(storage);
}

void* iStatus2Description::operator new[](std::size_t size) noexcept {
  const tEntry counted;
  return operator new(size, 0, nullptr);
}

void iStatus2Description::operator delete[](void* storage) noexcept {
  const tEntry counted;
  _memDelete(storage);
}

const void* iStatus2Description::___ZERAZACast(const iStatus2Description* object,
                                               const u32* classIdentity) {
  const tEntry counted;
  // Identities match by address, not by the value stored there.
  if (classIdentity == &iStatus2Description::___classID) return object;
  return nKAPLO100::iCloneableExternalizable::___ZERAZACast(
      static_cast<const nKAPLO100::iCloneableExternalizable*>(object), classIdentity);
}

void* iStatus2Description::___ZERAZACast(iStatus2Description* object, const u32* classIdentity) {
  const tEntry counted;
  // The added const selects the other overload; without it this function would call itself
  // forever.
  return const_cast<void*>(
      ___ZERAZACast(const_cast<const iStatus2Description*>(object), classIdentity));
}

}  // namespace nHALVEK100
