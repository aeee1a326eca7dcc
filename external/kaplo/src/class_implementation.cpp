#include <cstring>

#include "kaplo/class.h"
#include "kaplo/testing.h"

namespace nKAPLO100 {

// The registry: an intrusive list of registrations, newest first, so a later registration under
// a name shadows an earlier one until it is withdrawn. The list head is constant-initialised,
// so registrations made by other libraries' static constructors always find it ready.
class tRegistry {
 public:
  static void add(tClassImplementation* entry) {
    entry->next_ = newest_;
    newest_ = entry;
  }

  static void remove(tClassImplementation* entry) {
    for (tClassImplementation** link = &newest_; *link != nullptr; link = &(*link)->next_) {
      if (*link == entry) {
        *link = entry->next_;
        return;
      }
    }
  }

  static tClassImplementation* find(const char* name) {
    for (tClassImplementation* entry = newest_; entry != nullptr; entry = entry->next_) {
      if (entry->name_ != nullptr && std::strcmp(entry->name_, name) == 0) return entry;
    }
    return nullptr;
  }

  // The entry at `index`, newest first, or null.
  static tClassImplementation* at(u32 index) {
    tClassImplementation* entry = newest_;
    for (; entry != nullptr && index > 0; --index) entry = entry->next_;
    return entry;
  }

  static u32 count() {
    u32 count = 0;
    for (tClassImplementation* entry = newest_; entry != nullptr; entry = entry->next_) ++count;
    return count;
  }

 private:
  static tClassImplementation* newest_;
};

tClassImplementation* tRegistry::newest_ = nullptr;

tClassImplementation::tClassImplementation(const char* name, tFactory factory,
                                           tDestroyCallback destroy, const u32* classIdentity)
    : name_(name),
      factory_(factory),
      destroy_(destroy),
      classIdentity_(classIdentity),
      next_(nullptr) {
  tRegistry::add(this);
}

tClassImplementation::~tClassImplementation() { tRegistry::remove(this); }

tClassImplementation* tClassImplementation::find(const char* name) {
  return name != nullptr ? tRegistry::find(name) : nullptr;
}

}  // namespace nKAPLO100

u32 kaploTestRegisteredClassCount() { return nKAPLO100::tRegistry::count(); }

const char* kaploTestRegisteredClassName(u32 index) {
  nKAPLO100::tClassImplementation* entry = nKAPLO100::tRegistry::at(index);
  return entry != nullptr ? entry->getName() : nullptr;
}
