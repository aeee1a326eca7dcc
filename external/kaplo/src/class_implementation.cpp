#include <cstring>
#include <mutex>

#include "entry_counts.h"
#include "kaplo/class.h"
#include "kaplo/testing.h"
#include "kaplo/testing_counts.h"

namespace nKAPLO100 {

// The registry: an intrusive list of registrations, newest first, so a later registration under
// a name shadows an earlier one until it is withdrawn. One lock guards the list, so that a
// module's load or unload on one thread links and unlinks entries while other threads look
// classes up. The list head and the lock are constant-initialised, so registrations made by
// other libraries' static constructors always find them ready.
class tRegistry {
 public:
  static void add(tClassImplementation* entry) {
    const tHold hold;
    entry->next_ = newest_;
    newest_ = entry;
  }

  static void remove(tClassImplementation* entry) {
    const tHold hold;
    for (tClassImplementation** link = &newest_; *link != nullptr; link = &(*link)->next_) {
      if (*link == entry) {
        *link = entry->next_;
        return;
      }
    }
  }

  static tClassImplementation* find(const char* name) {
    const tHold hold;
    for (tClassImplementation* entry = newest_; entry != nullptr; entry = entry->next_) {
      if (entry->name_ != nullptr && std::strcmp(entry->name_, name) == 0) return entry;
    }
    return nullptr;
  }

  // The name of the entry at `index`, newest first, or null.
  static const char* nameAt(u32 index) {
    const std::lock_guard<std::mutex> hold(lock_);
    tClassImplementation* entry = newest_;
    for (; entry != nullptr && index > 0; --index) entry = entry->next_;
    return entry != nullptr ? entry->name_ : nullptr;
  }

  static u32 count() {
    const std::lock_guard<std::mutex> hold(lock_);
    u32 count = 0;
    for (tClassImplementation* entry = newest_; entry != nullptr; entry = entry->next_) ++count;
    return count;
  }

 private:
  // The lock held for one operation: taking it and giving it back are an atomic operation each.
  class tHold {
   public:
    tHold() : hold_(lock_) { tCounting::countAtomics(2); }

   private:
    const std::lock_guard<std::mutex> hold_;
  };

  static std::mutex lock_;
  static tClassImplementation* newest_;
};

std::mutex tRegistry::lock_;
tClassImplementation* tRegistry::newest_ = nullptr;

tClassImplementation::tClassImplementation(const char* name, tFactory factory,
                                           tDestroyCallback destroy, const u32* classIdentity)
    : name_(name),
      factory_(factory),
      destroy_(destroy),
      classIdentity_(classIdentity),
      next_(nullptr) {
  const tEntry counted;
  tRegistry::add(this);
}

tClassImplementation::~tClassImplementation() {
  const tEntry counted;
  tRegistry::remove(this);
}

tClassImplementation* tClassImplementation::find(const char* name) {
  const tEntry counted;
  return name != nullptr ? tRegistry::find(name) : nullptr;
}

}  // namespace nKAPLO100

#if defined(ZUDIROD_TEST_CONTROL)

u32 kaploTestRegisteredClassCount() { return nKAPLO100::tRegistry::count(); }

const char* kaploTestRegisteredClassName(u32 index) { return nKAPLO100::tRegistry::nameAt(index); }

void kaploTestCountEntries(bool on) { nKAPLO100::tCounting::setCounting(on); }

tTestEntryCounts kaploTestEntryCounts() { return nKAPLO100::tCounting::counts(); }

#endif  // ZUDIROD_TEST_CONTROL
