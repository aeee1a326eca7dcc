/*
 * Implements the class handle, which pairs a registration with a counted library. forName looks a
 * registration up by name; newInstance and deleteInstance then run its factory and destroy
 * callback, which are client code and so run as calls out of the broker. A handle without a
 * registration, or one lacking the part needed, reports kStatusNoRegistration.
 */
#include "kaplo/class.h"

#include "external/kaplo/src/entry_counts.h"
#include "kaplo/object.h"
#include "kaplo/status_codes.h"

namespace nKAPLO100 {

// tLibrary

tLibrary::tLibrary(const char* name) : name_(name), references_(0) {}

void tLibrary::addRef() {
  const tEntry counted;
  references_.fetch_add(1, std::memory_order_relaxed);
  tCounting::countAtomics(1);
}

void tLibrary::release() {
  const tEntry counted;
  u32 count = references_.load(std::memory_order_relaxed);
  // A failed exchange reloads `count`, so a thread that loses the race tests the fresh value. The
  // count stops at 0 instead of wrapping.
  while (count > 0) {
    tCounting::countAtomics(1);
    if (references_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) break;
  }
}

u32 tLibrary::getReferenceCount() const {
  const tEntry counted;
  return references_.load(std::memory_order_acquire);
}

tLibrary& tLibrary::registryLibrary() {
  const tEntry counted;
  // Made on the first call; the language lets only one thread construct it.
  static tLibrary library("kaplop");
  return library;
}

// tClass

namespace {

tObject* callFactory(tFactory factory, i32& status) {
  const tCallOut out;
  return factory(status);
}

}  // namespace

tClass& tClass::assignTradingLibrary(const tClass& other) {
  const tEntry counted;
  tLibrary* library = other.getLibrary();
  // Take the new reference before dropping the old one, so that a handle assigned a copy of
  // itself through another never drops the last reference first.
  if (library != nullptr) library->addRef();
  tLibrary* replaced = getLibrary();
  setRegistration(other.getRegistration());
  library_.store(library, std::memory_order_release);
  if (replaced != nullptr) replaced->release();
  return *this;
}

tClass tClass::forName(const char* name, i32& status) {
  const tEntry counted;
  if (status < 0) return tClass();
  tClassImplementation* registration = tClassImplementation::find(name);
  if (registration == nullptr) {
    mergeStatus(status, kStatusUnknownClass);
    return tClass();
  }
  return tClass(registration, &tLibrary::registryLibrary());
}

// The result is never null, so callers such as writeObject can measure it without a test.
const char* tClass::getName(i32& status) const {
  const tEntry counted;
  if (status < 0) return "";
  const tClassImplementation* registration = getRegistration();
  if (registration == nullptr || registration->getName() == nullptr) {
    mergeStatus(status, kStatusNoRegistration);
    return "";
  }
  return registration->getName();
}

tObject* tClass::newInstance(i32& status) const {
  const tEntry counted;
  if (status < 0) return nullptr;
  const tClassImplementation* registration = getRegistration();
  if (registration == nullptr || registration->getFactory() == nullptr) {
    mergeStatus(status, kStatusNoRegistration);
    return nullptr;
  }
  tObject* object = callFactory(registration->getFactory(), status);
  // Records nothing when the factory left a negative status, yet the object is still returned. The
  // caller must then destroy it, so it has to look at the pointer as well as the status.
  if (object != nullptr) object->setTObjectClass(*this, status);
  return object;
}

void tClass::deleteInstance(tObject* object, i32& status) const {
  const tEntry counted;
  const tClassImplementation* registration = getRegistration();
  if (registration == nullptr || registration->getDestroyCallback() == nullptr) {
    mergeStatus(status, kStatusNoRegistration);
    return;
  }
  // The callback decides what a negative status means for the object.
  const tCallOut out;
  registration->getDestroyCallback()(object, status);
}

}  // namespace nKAPLO100
