#include "kaplo/class.h"

#include "kaplo/object.h"
#include "kaplo/status_codes.h"

namespace nKAPLO100 {

// tLibrary

tLibrary::tLibrary(const char* name) : name_(name), references_(0) {}

void tLibrary::addRef() { ++references_; }

void tLibrary::release() {
  if (references_ > 0) --references_;
}

tLibrary& tLibrary::registryLibrary() {
  static tLibrary library("kaplop");
  return library;
}

// tClass

tClass::tClass(tClassImplementation* registration, tLibrary* library)
    : registration_(registration), library_(library) {
  if (library_ != nullptr) library_->addRef();
}

tClass::tClass(const tClass& other) : tClass(other.registration_, other.library_) {}

tClass& tClass::operator=(const tClass& other) {
  // Take the new reference before dropping the old one, so that self-assignment is harmless.
  if (other.library_ != nullptr) other.library_->addRef();
  if (library_ != nullptr) library_->release();
  registration_ = other.registration_;
  library_ = other.library_;
  return *this;
}

tClass::~tClass() {
  if (library_ != nullptr) library_->release();
}

tClass tClass::forName(const char* name, i32& status) {
  if (status < 0) return tClass();
  tClassImplementation* registration = tClassImplementation::find(name);
  if (registration == nullptr) {
    mergeStatus(status, kStatusUnknownClass);
    return tClass();
  }
  return tClass(registration, &tLibrary::registryLibrary());
}

const char* tClass::getName(i32& status) const {
  if (status < 0) return "";
  if (registration_ == nullptr || registration_->getName() == nullptr) {
    mergeStatus(status, kStatusNoRegistration);
    return "";
  }
  return registration_->getName();
}

tObject* tClass::newInstance(i32& status) const {
  if (status < 0) return nullptr;
  if (registration_ == nullptr || registration_->getFactory() == nullptr) {
    mergeStatus(status, kStatusNoRegistration);
    return nullptr;
  }
  tObject* object = registration_->getFactory()(status);
  if (object != nullptr) object->setTObjectClass(*this, status);
  return object;
}

void tClass::deleteInstance(tObject* object, i32& status) const {
  if (registration_ == nullptr || registration_->getDestroyCallback() == nullptr) {
    mergeStatus(status, kStatusNoRegistration);
    return;
  }
  // The callback decides what a negative status means for the object.
  registration_->getDestroyCallback()(object, status);
}

}  // namespace nKAPLO100
