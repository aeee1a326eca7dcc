/*
 * Implements the shared mutex on the Windows slim reader-writer lock, which lives directly in the
 * object's pointer-sized word.
 */
#include "external/locks/standInLocks.h"

#include <windows.h>

namespace nStandIn {

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*), "a slim reader-writer lock is one pointer");

PSRWLOCK platformLock(void** state) { return reinterpret_cast<PSRWLOCK>(state); }

}  // namespace

// Not recursive: a thread that already holds the lock deadlocks here.
void tSharedMutex::lock() { AcquireSRWLockExclusive(platformLock(&state_)); }
void tSharedMutex::unlock() { ReleaseSRWLockExclusive(platformLock(&state_)); }
void tSharedMutex::lock_shared() { AcquireSRWLockShared(platformLock(&state_)); }
void tSharedMutex::unlock_shared() { ReleaseSRWLockShared(platformLock(&state_)); }

}  // namespace nStandIn
