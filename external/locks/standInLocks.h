// The locks the stand-ins guard their shared state with: a mutex and a reader-writer lock, with
// the standard library's interface, so that std::lock_guard and std::shared_lock hold them.
// They are the standard library's own, except in the builds that have no compiled C++ library
// to implement those (the Microsoft C++ ABI build, which defines STAND_IN_PLATFORM_LOCKS): there
// they are the platform's slim reader-writer lock (standInLocks.cpp). Either kind starts
// unlocked from constant initialization, so that a static lock is ready before any static
// constructor runs.
#ifndef STAND_IN_LOCKS_H_
#define STAND_IN_LOCKS_H_

#if defined(STAND_IN_PLATFORM_LOCKS)

namespace nStandIn {

class tSharedMutex {
 public:
  constexpr tSharedMutex() = default;
  tSharedMutex(const tSharedMutex&) = delete;
  tSharedMutex& operator=(const tSharedMutex&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

 private:
  // The platform's lock: one pointer-sized word, zero when unlocked.
  void* state_ = nullptr;
};

// The slim reader-writer lock held alone is a mutex.
typedef tSharedMutex tMutex;

}  // namespace nStandIn

#else

#include <mutex>
#include <shared_mutex>

namespace nStandIn {

typedef std::mutex tMutex;
typedef std::shared_mutex tSharedMutex;

}  // namespace nStandIn

#endif

#endif  // STAND_IN_LOCKS_H_
