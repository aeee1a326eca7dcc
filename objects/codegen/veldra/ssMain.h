// The module's phase dispatcher ssMain and the machinery it drives: an initialiser table run at
// load and a termination list run at unload.
//
// Phase 0 runs the initialisers, then the dependency version checks; phase 1 runs the
// termination list; every other phase does nothing. ssMain returns 0, except for a phase 0 that
// could not build the static state (see below).
//
// The initialisation count says how often the static state has been asked for. A phase 0 that
// finds it at 0 runs the table front to back: the first initialiser sets the count to 1, each
// later one does its step and puts the step's undo action at the front of the termination list.
// A phase 0 that finds the count elsewhere only adds 1. A phase 1 that finds the count at 1 (with
// the table run) runs the list front to back, newest action first; the last action brings the
// count to 0. Any other phase 1 only subtracts 1.
//
// Before the first step runs, room is made for one termination entry per initialiser, so that no
// step can be left without its undo. When that room cannot be had, no step runs: the static state
// stays unbuilt, the count stays 0, and nothing is held. That phase 0 then writes one trace line
// naming the component and returns kQelStatusOutOfMemory, so that the entry routine fails the
// load (LoadLibrary fails on win32; on host, where dlopen cannot be failed, the trace line and
// the errors of every later operation on the unregistered classes tell of it).
//
// Module state starts all zero and is plain data, so it does not depend on any static
// constructor; the loader may run the entry routine before or after them.
#ifndef ZUDIROD_SSMAIN_H_
#define ZUDIROD_SSMAIN_H_

#include "objects/codegen/veldra/testExport.h"
#include "qel/types.h"
#include "zudirod/zudirodModule.h"

namespace nVELDRA100 {

// An initialiser of the table, or the undo action of a termination entry.
typedef void (*tLifecycleAction)();

struct tTerminationEntry {
  tTerminationEntry* next;
  tLifecycleAction action;
};

// The state of a lifecycle: all zero when nothing has been asked for.
struct tLifecycleState {
  i32 initialisationCount;
  u8 tableRun;                         // set when the table has been run; never cleared
  tTerminationEntry* terminationList;  // newest first
  tTerminationEntry* reservedEntries;  // room made for the table's entries, not yet used
};

// Phase 0 of `state` over the `size` initialisers at `table` (null entries are skipped). Returns
// 0, or kQelStatusOutOfMemory when no room could be made and no step ran.
ZUDIROD_TEST_EXPORT i32 runInitialisers(tLifecycleState& state, const tLifecycleAction* table,
                                        u32 size);

// Phase 1 of `state`.
ZUDIROD_TEST_EXPORT void runTerminationList(tLifecycleState& state);

// Puts `action` at the front of `state`'s termination list, in room made beforehand if there is
// any, else in a new entry (_memNewUsingCRT with flags 4 and no status). Returns 0, or 1 when no
// entry could be had; then nothing is added.
ZUDIROD_TEST_EXPORT i32 addTerminationEntry(tLifecycleState& state, tLifecycleAction action);

// The module's own lifecycle state, the one ssMain drives.
ZUDIROD_TEST_EXPORT const tLifecycleState& getModuleLifecycleState();

}  // namespace nVELDRA100

#endif  // ZUDIROD_SSMAIN_H_
