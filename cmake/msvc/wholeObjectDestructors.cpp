// Part of zudirod.dll in the Microsoft C++ ABI. In that ABI a class with virtual bases has a
// destructor of the whole object (its "vbase destructor"), which a client calls for an object
// it destroys as a whole, a local or a member: the client imports it from the DLL. The compiler
// makes it only where it is called, and the component never destroys such an object itself;
// the calls here make it for each class of the interface, so that the export list can name it
// (tools/build/msvc_export_list.py takes it for the class's listed destructor).
#include "zudirod/iVariantData.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace nVELDRA100 {

namespace {

template <class X>
void destroyWhole(X* object) {
  object->X::~X();
}

}  // namespace

// Never called: taking the instantiations' addresses is what makes the destructors.
extern void (*const gWholeObjectDestructors[])(void*);
void (*const gWholeObjectDestructors[])(void*) = {
    reinterpret_cast<void (*)(void*)>(&destroyWhole<iVariantData>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tConflictingAttributesStatusDescription>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tDeviceGUIDStatusDescription>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tGenericStatusDescription>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tGenericStatusDescriptionWithF64>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tVariantAttributeData<i32>>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tVariantAttributeData<u32>>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tVariantAttributeData<u64>>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tVariantAttributeData<f64>>),
    reinterpret_cast<void (*)(void*)>(&destroyWhole<tVariantAttributeData<tWideString>>),
};

}  // namespace nVELDRA100
