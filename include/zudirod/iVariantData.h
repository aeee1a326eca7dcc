// iVariantData: one typed value held polymorphically, so that a holder can keep values of
// different types in one list and still clone, write, read and destroy them through the broker.
//
// The class is abstract: it is registered under "nVELDRA100::iVariantData", but its factory and
// destroy callback make and destroy nothing and report kStatusAbstractClass. Its concrete classes
// are the instantiations of tVariantAttributeData. Their objects come from the platform layer's
// _memNewUsingCRT and go back through _memDelete, which the deleting destructor calls.
#ifndef ZUDIROD_IVARIANTDATA_H_
#define ZUDIROD_IVARIANTDATA_H_

#include <cstddef>
#include <cstdint>

#include "kaplo/object.h"
#include "qel/memory.h"
#include "qel/types.h"
#include "zudirod/internal/classGlue.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

class ZUDIROD_EXPORT iVariantData : public virtual nKAPLO100::iCloneableExternalizable {
  ZUDIROD_ABSTRACT_OBJECT_GLUE(iVariantData, nKAPLO100::iCloneableExternalizable,
                               "nVELDRA100::iVariantData")

 public:
  // The type of the held value: 0 i32, 1 u32, 2 u64, 3 f64, 4 wide string; -1 before a value
  // was given; whatever a stream said after readExternal.
  virtual i32 getDataType() const = 0;
  ~iVariantData() override;

  // Values live on the platform allocator however they are made; without storage a plain new
  // yields null.
  static void* operator new(std::size_t size) noexcept {
    return size <= UINT32_MAX ? _memNewUsingCRT(static_cast<u32>(size), 0, nullptr) : nullptr;
  }
  static void operator delete(void* storage) noexcept { _memDelete(storage); }
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_IVARIANTDATA_H_
