// iStatus2Description: the base of every status description. Descriptions are broker objects
// (cloneable and externalizable) allocated through this class's operator new, which never
// throws: it returns null and reports through the status it is given.
#ifndef HALVEK_DESCRIPTION_H_
#define HALVEK_DESCRIPTION_H_

#include <cstddef>

#include "halvek/export.h"
#include "kaplo/object.h"
#include "qel/memory.h"

namespace nHALVEK100 {

class HALVEK_EXPORT iStatus2Description : public virtual nKAPLO100::iCloneableExternalizable {
 public:
  static u32 ___classID;

  // Writes a short text naming the description into `buffer` (at most size - 1 characters and
  // a terminator); the default names the class.
  virtual void toString(char* buffer, u32 size) const;
  ~iStatus2Description() override;

  // Every form of new comes with its delete, all on the platform allocator, so that whatever
  // way a description is made, its release finds the storage it expects. The plain forms
  // allocate with flags 0 and return null when there is no storage.
  static void* operator new(std::size_t size, tMemAllocationFlags flags, i32* status) noexcept;
  static void operator delete(void* storage, tMemAllocationFlags flags, i32* status) noexcept;
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* storage) noexcept;
  static void* operator new[](std::size_t size) noexcept;
  static void operator delete[](void* storage) noexcept;

 protected:
  static const void* ___ZERAZACast(const iStatus2Description* object, const u32* classIdentity);
  static void* ___ZERAZACast(iStatus2Description* object, const u32* classIdentity);
};

}  // namespace nHALVEK100

#endif  // HALVEK_DESCRIPTION_H_
