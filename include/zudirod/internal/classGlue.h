// The object-model glue every class of the component shares with the broker, written once.
//
// A class X takes part by putting ZUDIROD_OBJECT_GLUE(X, Base, Allocation, "registered name")
// in its body and ZUDIROD_DEFINE_OBJECT_GLUE(X) in its source (a class template uses
// ZUDIROD_DEFINE_OBJECT_GLUE_TEMPLATE(template <class T>, X<T>)). Base is X's direct base on the
// cast chain; Allocation says where the factory gets storage (tDescriptionAllocation or
// tPlatformAllocation). Every X also defines `void _assignForClone(const X& source)`, the copy
// that clone applies to the new object.
//
// An abstract class uses ZUDIROD_ABSTRACT_OBJECT_GLUE(X, Base, "registered name") and
// ZUDIROD_DEFINE_ABSTRACT_OBJECT_GLUE(X): identity, registration, casts and staticGetClass, but
// no getClass, ___ORBGetTObject or clone. Its registration holds a factory and a destroy callback
// that make and destroy nothing and report kStatusAbstractClass.
//
// X::___classID is X's identity: its address is what casts compare; its value, set when the
// class is registered, is the low 32 bits of that address.
#ifndef ZUDIROD_CLASSGLUE_H_
#define ZUDIROD_CLASSGLUE_H_

#include <cstddef>
#include <new>
#include <type_traits>

#include "halvek/description.h"
#include "kaplo/class.h"
#include "kaplo/object.h"
#include "kaplo/status_codes.h"
#include "qel/memory.h"
#include "zudirod/objectCast.h"
#include "zudirod/returnToClass.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tString.h"

namespace nVELDRA100 {

// Descriptions come from the status library's description allocator.
struct tDescriptionAllocation {
  static void* allocate(std::size_t size, i32& status) {
    return nHALVEK100::iStatus2Description::operator new(size, 0, &status);
  }
};

// Variant values come straight from the platform layer.
struct tPlatformAllocation {
  static void* allocate(std::size_t size, i32& status) {
    return _memNewUsingCRT(static_cast<u32>(size), 0, &status);
  }
};

// An abstract class gets no storage: the broker can neither make nor unmake its objects.
struct tNoAllocation {};

// The destroy callback of every concrete class: deletes the object through its virtual
// deleting destructor, unless `status` holds an error or there is no object.
void destroyObject(nKAPLO100::tObject* object, i32& status);

// The factory and destroy callback of an abstract class: they make and destroy nothing and
// set kStatusAbstractClass unless `status` already holds an error.
nKAPLO100::tObject* refuseToMake(i32& status);
void refuseToDestroy(nKAPLO100::tObject* object, i32& status);

template <class X>
struct tClassGlue {
  static constexpr bool kAbstract = std::is_same<typename X::tGlueAllocation, tNoAllocation>::value;

  static nKAPLO100::tClass staticGetClass() {
    return nKAPLO100::tClass(X::___myClassImplementation, nullptr);
  }

  // The class the object records. An empty record is filled with X's registration first. A
  // record that names another class's registration is never handed out: X's own class takes
  // its place, stored in the record unless `status` holds an error.
  static nKAPLO100::tClass getClass(const X& object, i32& status) {
    const nKAPLO100::tObject& part = object;
    nKAPLO100::tClass recorded = part.getTObjectClass(status);
    nKAPLO100::tClassImplementation* registration = recorded.getRegistration();
    if (registration == X::___myClassImplementation) return recorded;
    if (registration != nullptr) recorded = staticGetClass();
    if (status >= 0) {
      recorded.setRegistration(X::___myClassImplementation);
      const_cast<nKAPLO100::tObject&>(part).setTObjectClass(recorded, status);
    }
    return recorded;
  }

  static nKAPLO100::tObject* factory(i32& status) {
    if (status < 0) return nullptr;
    void* storage = X::tGlueAllocation::allocate(sizeof(X), status);
    if (storage == nullptr) return nullptr;
    X* object = ::new (storage) X();
    return object;
  }

  // A new object of X's class with `source` copied in by X's _assignForClone, or null.
  static nKAPLO100::iCloneable* clone(const X& source, i32& status) {
    nKAPLO100::tClass handle = staticGetClass();
    if (status < 0) return nullptr;
    nKAPLO100::tObject* made = handle.newInstance(status);
    X* copy = status >= 0 ? objectCast<X>(made) : nullptr;
    if (copy == nullptr) {
      nKAPLO100::mergeStatus(status, kStatusWrongClass);
      nKAPLO100::mergeStatus(status, returnToClass(made));
      return nullptr;
    }
    copy->_assignForClone(source);
    return copy;
  }

  // Sets X's identity and registers X under its name. The name is copied into a component
  // string first; without storage for that copy the class is registered under the literal name
  // itself, which lives as long as the module, so a shortage at load never loses the name.
  static void registerClass() {
    X::___classID = nKAPLO100::classIdentityValue(&X::___classID);
    X::___myClassImplementation = &(new (&slot) tRegistration())->registration;
  }

  // Withdraws X's registration.
  static void withdrawClass() {
    if (X::___myClassImplementation == nullptr) return;
    reinterpret_cast<tRegistration*>(&slot)->~tRegistration();
    X::___myClassImplementation = nullptr;
  }

 private:
  static nKAPLO100::tFactory registeredFactory() {
    if constexpr (kAbstract) {
      return &refuseToMake;
    } else {
      return &factory;
    }
  }

  static nKAPLO100::tDestroyCallback registeredDestroyCallback() {
    return kAbstract ? &refuseToDestroy : &destroyObject;
  }

  struct tRegistration {
    tRegistration()
        : name(X::___registeredName),
          registration(name.failed() ? X::___registeredName : name.c_str(), registeredFactory(),
                       registeredDestroyCallback(), &X::___classID) {}
    tNarrowString name;
    nKAPLO100::tClassImplementation registration;
  };

  // Room for the registration, built at load and destroyed at unload; no static constructor
  // runs for it.
  alignas(tRegistration) static inline unsigned char slot[sizeof(tRegistration)];
};

}  // namespace nVELDRA100

// Identity, registration, casts and staticGetClass: what every class has, abstract or not.
#define ZUDIROD_CLASS_IDENTITY_GLUE(X, Base, Allocation, RegisteredName)       \
 public:                                                                       \
  typedef Base tGlueBase;                                                      \
  typedef Allocation tGlueAllocation;                                          \
  static constexpr const char* ___registeredName = RegisteredName;             \
  static u32 ___classID;                                                       \
  static nKAPLO100::tClassImplementation* ___myClassImplementation;            \
  static nKAPLO100::tClass staticGetClass(i32& status);                        \
  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override;   \
  void* ___ZERAZADynamicCast(const u32* classIdentity) override;               \
                                                                               \
 protected:                                                                    \
  static const void* ___ZERAZACast(const X* object, const u32* classIdentity); \
  static void* ___ZERAZACast(X* object, const u32* classIdentity);             \
                                                                               \
 private:                                                                      \
  friend struct ::nVELDRA100::tClassGlue<X>;                                   \
                                                                               \
 public:

#define ZUDIROD_OBJECT_GLUE(X, Base, Allocation, RegisteredName)   \
  ZUDIROD_CLASS_IDENTITY_GLUE(X, Base, Allocation, RegisteredName) \
  nKAPLO100::tClass getClass(i32& status) const override;          \
  nKAPLO100::tObject& ___ORBGetTObject() override;                 \
  nKAPLO100::iCloneable* clone(i32& status) const override;

#define ZUDIROD_ABSTRACT_OBJECT_GLUE(X, Base, RegisteredName) \
  ZUDIROD_CLASS_IDENTITY_GLUE(X, Base, ::nVELDRA100::tNoAllocation, RegisteredName)

// Defines the members ZUDIROD_CLASS_IDENTITY_GLUE declares. `Prefix` is empty for a class and
// `template <class T>` for a class template. The cast calls its base's protected cast from X's
// own member: clang does not let tClassGlue<X>, a friend of X, reach it.
#define ZUDIROD_DEFINE_CLASS_IDENTITY_GLUE(Prefix, X)                                \
  Prefix u32 X::___classID;                                                          \
  Prefix nKAPLO100::tClassImplementation* X::___myClassImplementation;               \
  Prefix nKAPLO100::tClass X::staticGetClass(i32&) {                                 \
    return ::nVELDRA100::tClassGlue<X>::staticGetClass();                            \
  }                                                                                  \
  Prefix const void* X::___ZERAZACast(const X* object, const u32* classIdentity) {   \
    return ___ZERAZACast(const_cast<X*>(object), classIdentity);                     \
  }                                                                                  \
  Prefix void* X::___ZERAZACast(X* object, const u32* classIdentity) {               \
    if (classIdentity == &X::___classID) return object;                              \
    return tGlueBase::___ZERAZACast(static_cast<tGlueBase*>(object), classIdentity); \
  }                                                                                  \
  Prefix const void* X::___ZERAZADynamicCast(const u32* classIdentity) const {       \
    return ___ZERAZACast(this, classIdentity);                                       \
  }                                                                                  \
  Prefix void* X::___ZERAZADynamicCast(const u32* classIdentity) {                   \
    return ___ZERAZACast(this, classIdentity);                                       \
  }

// Defines the members ZUDIROD_OBJECT_GLUE declares, for a class template (`Prefix` is its
// template head) or, through ZUDIROD_DEFINE_OBJECT_GLUE, for a class.
#define ZUDIROD_DEFINE_OBJECT_GLUE_TEMPLATE(Prefix, X)               \
  ZUDIROD_DEFINE_CLASS_IDENTITY_GLUE(Prefix, X)                      \
  Prefix nKAPLO100::tClass X::getClass(i32& status) const {          \
    return ::nVELDRA100::tClassGlue<X>::getClass(*this, status);     \
  }                                                                  \
  Prefix nKAPLO100::tObject& X::___ORBGetTObject() { return *this; } \
  Prefix nKAPLO100::iCloneable* X::clone(i32& status) const {        \
    return ::nVELDRA100::tClassGlue<X>::clone(*this, status);        \
  }

#define ZUDIROD_DEFINE_OBJECT_GLUE(X) ZUDIROD_DEFINE_OBJECT_GLUE_TEMPLATE(, X)

#define ZUDIROD_DEFINE_ABSTRACT_OBJECT_GLUE(X) ZUDIROD_DEFINE_CLASS_IDENTITY_GLUE(, X)

#endif  // ZUDIROD_CLASSGLUE_H_
