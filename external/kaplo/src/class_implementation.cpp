#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "external/kaplo/src/entry_counts.h"
#include "external/locks/standInLocks.h"
#include "kaplo/class.h"
#include "kaplo/testing.h"
#include "kaplo/testing_counts.h"

namespace nKAPLO100 {

// The registry. Registrations come and go when modules load and unload; lookups come with
// every stream read, from any thread. So a lookup takes no lock and changes nothing: it hashes
// the name and walks its bucket, a list of names that only ever grows, one node per name ever
// registered, whose nodes, names and links never change once published, and reads the node's
// newest registration with one acquiring load. Registering and withdrawing take a lock among
// themselves; they keep every registration in a list of their own, newest first, from which a
// name's newest registration is found again when its current one is withdrawn (a later
// registration under a name shadows an earlier one until it is withdrawn).
//
// A node owns a copy of its name, so that a lookup never reads what a withdrawn registration
// held. Nodes stay for the life of the process: they are as many as the distinct names, however
// often modules load and unload. Their storage is the registry's own (not the platform layer's,
// whose counts and fault injection are the clients'); should it run out, the program aborts.
class tRegistry {
 public:
  static void add(tClassImplementation* entry) {
    const tWriting writing;
    entry->next_ = newest_;
    newest_ = entry;
    if (entry->name_ != nullptr) nodeFor(entry->name_)->current.store(entry, kPublish);
  }

  static void remove(tClassImplementation* entry) {
    const tWriting writing;
    for (tClassImplementation** link = &newest_; *link != nullptr; link = &(*link)->next_) {
      if (*link == entry) {
        *link = entry->next_;
        break;
      }
    }
    if (entry->name_ == nullptr) return;
    tNode* node = nodeFor(entry->name_);
    if (node->current.load(std::memory_order_relaxed) == entry) {
      node->current.store(newestNamed(entry->name_), kPublish);
    }
  }

  static tClassImplementation* find(const char* name) {
    const u32 hash = hashOf(name);
    for (const tNode* node = bucketOf(hash).load(kSubscribe); node != nullptr; node = node->next) {
      if (node->hash == hash && std::strcmp(node->name, name) == 0) {
        return node->current.load(kSubscribe);
      }
    }
    return nullptr;
  }

  // The name of the registration at `index`, newest first, or null.
  static const char* nameAt(u32 index) {
    const tWriting writing;
    tClassImplementation* entry = newest_;
    for (; entry != nullptr && index > 0; --index) entry = entry->next_;
    return entry != nullptr ? entry->name_ : nullptr;
  }

  static u32 count() {
    const tWriting writing;
    u32 count = 0;
    for (tClassImplementation* entry = newest_; entry != nullptr; entry = entry->next_) ++count;
    return count;
  }

 private:
  static constexpr std::memory_order kPublish = std::memory_order_release;
  static constexpr std::memory_order kSubscribe = std::memory_order_acquire;

  // One name ever registered; its characters follow the node in the node's storage.
  struct tNode {
    const tNode* next;
    u32 hash;
    const char* name;
    std::atomic<tClassImplementation*> current;  // the newest registration under the name
  };

  // The writers' lock, held for one registration, withdrawal or test query: taking it and
  // giving it back are an atomic operation each.
  class tWriting {
   public:
    tWriting() : hold_(lock_) { tCounting::countAtomics(2); }

   private:
    const std::lock_guard<nStandIn::tMutex> hold_;
  };

  static constexpr u32 kBuckets = 256;

  // FNV-1a over the name's bytes.
  static u32 hashOf(const char* name) {
    u32 hash = 2166136261u;
    for (; *name != '\0'; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
    return hash;
  }

  static std::atomic<const tNode*>& bucketOf(u32 hash) { return buckets_[hash % kBuckets]; }

  // The node of `name`, made and published when the name is new. Called with the lock held.
  static tNode* nodeFor(const char* name) {
    const u32 hash = hashOf(name);
    std::atomic<const tNode*>& bucket = bucketOf(hash);
    const tNode* first = bucket.load(std::memory_order_relaxed);
    for (const tNode* node = first; node != nullptr; node = node->next) {
      if (node->hash == hash && std::strcmp(node->name, name) == 0) {
        return const_cast<tNode*>(node);
      }
    }
    const std::size_t length = std::strlen(name);
    void* storage = std::malloc(sizeof(tNode) + length + 1);
    if (storage == nullptr) std::abort();
    char* copy = static_cast<char*>(storage) + sizeof(tNode);
    std::memcpy(copy, name, length + 1);
    tNode* node = ::new (storage) tNode{first, hash, copy, {nullptr}};
    bucket.store(node, kPublish);
    return node;
  }

  // The newest registration under `name` still in the list, or null. Called with the lock held.
  static tClassImplementation* newestNamed(const char* name) {
    for (tClassImplementation* entry = newest_; entry != nullptr; entry = entry->next_) {
      if (entry->name_ != nullptr && std::strcmp(entry->name_, name) == 0) return entry;
    }
    return nullptr;
  }

  static nStandIn::tMutex lock_;
  static tClassImplementation* newest_;
  static std::atomic<const tNode*> buckets_[kBuckets];
};

nStandIn::tMutex tRegistry::lock_;
tClassImplementation* tRegistry::newest_ = nullptr;
std::atomic<const tRegistry::tNode*> tRegistry::buckets_[tRegistry::kBuckets];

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
