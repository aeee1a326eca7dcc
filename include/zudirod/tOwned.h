// tOwned<T>: the owner of an object the broker hands out (readObject, clone, newInstance), in the
// spirit of std::unique_ptr with a deleter. It is move-only; when it goes, or takes another
// object, it gives the object it holds back to the object's own class with a status of its own
// (returnToClass.h), so the object goes back whatever the caller's status holds by then: a read
// that fails later in the same status chain leaves nothing behind.
//
// tOwned<T> takes an object as a T, found by T's class identity (objectCast.h). An object of
// another class is given back to its class at once and the owner stays empty, so an owner holds
// a T or nothing. tOwnedObject, tOwned<nKAPLO100::tObject>, takes any object as it is.
//
//   tOwned<tGenericStatusDescription> received(reader.readObject(status));
//   if (received) use(*received);
//
// The object lives as long as its owner, so a temporary owner gives it up at the end of the full
// expression: `*` and get() are refused on a temporary (`*tOwned<T>(object)` does not compile),
// since what they return would outlive it.
//
// An owner can give its object back only while the object's class is registered. One that
// outlives its module's teardown cannot; its destructor has no one to tell and drops the object,
// so an owner that may be late gives its object back with giveBack(), which says what the class
// reported.
//
// Nothing throws; the owner needs only what the broker and the component export.
#ifndef ZUDIROD_TOWNED_H_
#define ZUDIROD_TOWNED_H_

#include <type_traits>

#include "kaplo/class.h"
#include "kaplo/object.h"
#include "zudirod/objectCast.h"
#include "zudirod/returnToClass.h"

namespace nVELDRA100 {

template <class T>
class tOwned {
 public:
  tOwned() = default;
  // Takes `object`, or gives it back at once when it is not a T.
  explicit tOwned(nKAPLO100::tObject* object) : object_(adopt(object)) {}
  tOwned(tOwned&& other) noexcept : object_(other.release()) {}
  // Takes `other`'s object as a T, or gives it back at once when it is not a T.
  template <class U>
  explicit tOwned(tOwned<U>&& other) noexcept : object_(adopt(other.release())) {}
  // Gives the object held back and takes `other`'s; a move onto itself changes nothing.
  tOwned& operator=(tOwned&& other) noexcept {
    replace(other.release());
    return *this;
  }
  tOwned(const tOwned&) = delete;
  tOwned& operator=(const tOwned&) = delete;
  ~tOwned() { returnToClass(object_); }

  T* get() const& { return object_; }
  T* get() const&& = delete;
  T& operator*() const& { return *object_; }
  T& operator*() const&& = delete;
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Gives the object back now, and returns what its class reported: 0, or the broker's code,
  // such as nKAPLO100::kStatusNoRegistration for an object whose module has been torn down. An
  // object its class did not take stays with the owner.
  i32 giveBack() {
    const i32 status = returnToClass(object_);
    if (status >= 0) object_ = nullptr;
    return status;
  }

  // Hands the object over to the caller, who must give it back; the owner is empty after.
  T* release() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }

  // Gives the object held back, then takes `object` as the constructor does. `object` must not
  // be the one held.
  void reset(nKAPLO100::tObject* object = nullptr) { replace(adopt(object)); }

 private:
  static T* adopt(nKAPLO100::tObject* object) {
    if constexpr (std::is_same<T, nKAPLO100::tObject>::value) {
      return object;
    } else {
      T* typed = objectCast<T>(object);
      if (typed == nullptr) returnToClass(object);
      return typed;
    }
  }

  void replace(T* object) {
    T* held = object_;
    object_ = object;
    returnToClass(held);
  }

  T* object_ = nullptr;
};

typedef tOwned<nKAPLO100::tObject> tOwnedObject;

}  // namespace nVELDRA100

#endif  // ZUDIROD_TOWNED_H_
