// A rogue class for the checks by class: while a tRogueRegistration<X> lives, X's registration
// and X's registered name both make tRogue objects, so that clone, newInstance and readObject
// meet an object of another class where they asked for X. tRogue objects come from the platform
// layer like the component's own and go back there only through their class's destroy callback:
// one that is not handed back to its class shows in the live-allocation count on every build.
#ifndef ZUDIROD_TESTS_ROGUE_CLASS_H_
#define ZUDIROD_TESTS_ROGUE_CLASS_H_

#include <new>

#include "kaplo/class.h"
#include "kaplo/object.h"
#include "qel/memory.h"

namespace zudirodTest {

// Externalizable, so that a reader hands it on, and nothing else: it reads and writes nothing.
class tRogue final : public nKAPLO100::iExternalizable {
 public:
  static u32 ___classID;

  void writeExternal(nKAPLO100::iObjectWriter&, i32&) const override {}
  void readExternal(nKAPLO100::iObjectReader&, i32&) override {}

  // The factory and destroy callback of the rogue registration.
  static nKAPLO100::tObject* make(i32& status) {
    if (status < 0) return nullptr;
    void* storage = _memNewUsingCRT(sizeof(tRogue), 0, &status);
    if (storage == nullptr) return nullptr;
    ++made_;
    return ::new (storage) tRogue;
  }
  static void destroy(nKAPLO100::tObject* object, i32& status) {
    auto* rogue = dynamic_cast<tRogue*>(object);
    if (status < 0 || rogue == nullptr) return;
    ++destroyed_;
    rogue->~tRogue();
    _memDelete(rogue);
  }

  // Objects made and destroyed through the rogue class since the last reset.
  static u32 made() { return made_; }
  static u32 destroyed() { return destroyed_; }
  static void resetCounts() { made_ = destroyed_ = 0; }

 private:
  tRogue() = default;

  static inline u32 made_ = 0;
  static inline u32 destroyed_ = 0;
};

inline u32 tRogue::___classID = 0;

// While alive, X's registration (X::___myClassImplementation) and X's registered name make
// tRogue objects.
template <class X>
class tRogueRegistration {
 public:
  tRogueRegistration()
      : rogue_(X::___registeredName, &tRogue::make, &tRogue::destroy, &tRogue::___classID),
        saved_(X::___myClassImplementation) {
    tRogue::resetCounts();
    X::___myClassImplementation = &rogue_;
  }
  ~tRogueRegistration() { X::___myClassImplementation = saved_; }
  tRogueRegistration(const tRogueRegistration&) = delete;
  tRogueRegistration& operator=(const tRogueRegistration&) = delete;

 private:
  nKAPLO100::tClassImplementation rogue_;
  nKAPLO100::tClassImplementation* saved_;
};

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_ROGUE_CLASS_H_
