// Class handles and the class registry of the object broker.
//
// A tClassImplementation is one class's registration: its name, its factory, its destroy
// callback and the address of its class identity. Constructing one registers the class;
// destroying it withdraws the class. A tClass is a handle on a registration together with an
// optional reference on the library that provides it; copies of a handle share the library
// by reference count.
//
// Every operation here is safe to call from many threads at once. A lookup sees a registration
// either whole or not at all while another thread registers or withdraws a class, and takes no
// lock; what a lookup found stays valid until its registrant withdraws it. A library's
// reference count is atomic. A handle's two fields are read and written atomically, so threads
// may copy one handle while another stores into it: each sees the handle before or after the
// store. An assignment that keeps the library takes and drops no reference, and threads may
// make such stores into one handle at once (an object's class record is such a handle; getClass
// fills an empty one on first use, from whichever thread asks first); an assignment that
// changes the library trades references, and one thread at a time makes those into a handle,
// as one thread at a time changes the object that holds it.
#ifndef KAPLO_CLASS_H_
#define KAPLO_CLASS_H_

#include <atomic>

#include "kaplo/export.h"
#include "qel/types.h"

namespace nKAPLO100 {

class tObject;

// Makes a new object of a class and returns its tObject part, or null. Does nothing and
// returns null when `status` is negative on entry.
typedef tObject* (*tFactory)(i32& status);

// Destroys an object made by a factory.
typedef void (*tDestroyCallback)(tObject* object, i32& status);

// A reference-counted record of the library that provides classes.
class KAPLO_EXPORT tLibrary {
 public:
  explicit tLibrary(const char* name);
  tLibrary(const tLibrary&) = delete;
  tLibrary& operator=(const tLibrary&) = delete;

  void addRef();
  // Drops one reference; a count of 0 stays 0.
  void release();
  u32 getReferenceCount() const;
  const char* getName() const { return name_; }

  // The library record that tClass::forName hands out with the classes it finds.
  static tLibrary& registryLibrary();

 private:
  const char* name_;
  std::atomic<u32> references_;
};

class KAPLO_EXPORT tClassImplementation {
 public:
  // Registers the class. `name` must stay valid until the registration is destroyed. A class
  // registered later under the same name shadows an earlier one until it is withdrawn.
  tClassImplementation(const char* name, tFactory factory, tDestroyCallback destroy,
                       const u32* classIdentity);
  ~tClassImplementation();
  tClassImplementation(const tClassImplementation&) = delete;
  tClassImplementation& operator=(const tClassImplementation&) = delete;

  const char* getName() const { return name_; }
  tFactory getFactory() const { return factory_; }
  tDestroyCallback getDestroyCallback() const { return destroy_; }
  const u32* getClassIdentity() const { return classIdentity_; }

  // The newest registration under `name`, or null.
  static tClassImplementation* find(const char* name);

 private:
  friend class tRegistry;

  const char* name_;
  tFactory factory_;
  tDestroyCallback destroy_;
  const u32* classIdentity_;
  tClassImplementation* next_;
};

class KAPLO_EXPORT tClass {
 public:
  // The handle's accessors, copy and destruction are inline: a handle without a library, as
  // every object's own class record is, is copied and dropped without a call.
  tClass() : registration_(nullptr), library_(nullptr) {}
  tClass(tClassImplementation* registration, tLibrary* library)
      : registration_(registration), library_(library) {
    if (library != nullptr) library->addRef();
  }
  tClass(const tClass& other) : tClass(other.getRegistration(), other.getLibrary()) {}
  // A handle that already holds a reference on the other's library (or, like the other, none)
  // keeps it: only the registration changes. A library a thread stores meanwhile brings its
  // own reference, so none is lost or released twice.
  tClass& operator=(const tClass& other) {
    if (other.getLibrary() != getLibrary()) return assignTradingLibrary(other);
    setRegistration(other.getRegistration());
    return *this;
  }
  ~tClass() {
    tLibrary* library = getLibrary();
    if (library != nullptr) library->release();
  }

  // The class registered under `name`, with the registry's library reference. An unknown name
  // gives an empty handle and kStatusUnknownClass.
  static tClass forName(const char* name, i32& status);

  // The registered name, or "" for an empty handle (kStatusNoRegistration).
  const char* getName(i32& status) const;

  // Runs the registered factory and records this class in the new object.
  tObject* newInstance(i32& status) const;

  // Hands `object` to the registered destroy callback.
  void deleteInstance(tObject* object, i32& status) const;

  tClassImplementation* getRegistration() const {
    return registration_.load(std::memory_order_acquire);
  }
  void setRegistration(tClassImplementation* registration) {
    registration_.store(registration, std::memory_order_release);
  }
  tLibrary* getLibrary() const { return library_.load(std::memory_order_acquire); }

 private:
  tClass& assignTradingLibrary(const tClass& other);

  std::atomic<tClassImplementation*> registration_;
  std::atomic<tLibrary*> library_;
};

}  // namespace nKAPLO100

#endif  // KAPLO_CLASS_H_
