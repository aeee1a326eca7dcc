#include "objects/codegen/veldra/ssMain.h"

#include <array>

#include "halvek/trace.h"
#include "objects/codegen/veldra/classList.h"
#include "qel/memory.h"
#include "source/report.h"
#include "zudirod/internal/classGlue.h"
#include "zudirod/tVariantAttributeData.h"
#include "zudirod/version.h"

namespace nVELDRA100 {

namespace {

constexpr tMemAllocationFlags kTerminationEntryFlags = 4;

// Zero-initialised: nothing built, no entries.
tLifecycleState gModule;

void countDown() { --gModule.initialisationCount; }

void startCount() {
  gModule.initialisationCount = 1;
  addTerminationEntry(gModule, &countDown);
}

// Sets X's identity, registers X, and leaves the withdrawal to the termination list.
template <class X>
void registerClass() {
  tClassGlue<X>::registerClass();
  addTerminationEntry(gModule, &tClassGlue<X>::withdrawClass);
}

// Makes the kept default object of T's variant class and leaves its destruction to the
// termination list.
template <class T>
void keepObject() {
  keepDefaultObject<T>();
  addTerminationEntry(gModule, &releaseDefaultObject<T>);
}

// The count first, then the registration of the list's first class, iVariantData, and the kept
// default objects of its variant classes, then the registration of every other class in the
// list's order. Unload undoes them in reverse.
template <class Abstract, class... Concrete>
constexpr std::array<tLifecycleAction, 7 + sizeof...(Concrete)> initialisersOf(
    tClassList<Abstract, Concrete...>) {
  return {&startCount,
          &registerClass<Abstract>,
          &keepObject<i32>,
          &keepObject<u32>,
          &keepObject<u64>,
          &keepObject<f64>,
          &keepObject<tWideString>,
          &registerClass<Concrete>...};
}

constexpr auto kModuleInitialisers = initialisersOf(tComponentClasses());

tTerminationEntry* newEntry() {
  return static_cast<tTerminationEntry*>(
      _memNewUsingCRT(sizeof(tTerminationEntry), kTerminationEntryFlags, nullptr));
}

void freeEntries(tTerminationEntry*& list) {
  while (list != nullptr) {
    tTerminationEntry* entry = list;
    list = entry->next;
    _memDelete(entry);
  }
}

// Makes room for `count` entries in state.reservedEntries; on failure nothing is held.
bool reserveEntries(tLifecycleState& state, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    tTerminationEntry* entry = newEntry();
    if (entry == nullptr) {
      freeEntries(state.reservedEntries);
      return false;
    }
    entry->next = state.reservedEntries;
    state.reservedEntries = entry;
  }
  return true;
}

u32 countInitialisers(const tLifecycleAction* table, u32 size) {
  u32 count = 0;
  for (u32 i = 0; i < size; ++i) count += table[i] != nullptr ? 1 : 0;
  return count;
}

// A module that registered nothing says so once on the trace stream: on host the loader cannot
// be told, so this line and the failing operations are all a client sees.
void traceUnbuiltModule(u32 line) {
  constexpr u32 kTraceLevel = 105;
  constexpr nHALVEK100::tTraceType kTraceType = 0;
  nHALVEK100::tTrace::getInstance(nullptr)
      .putPrefix(kComponentName, 0, line, "ssMain", kTraceLevel, kTraceType)
      .putf("no storage for the module's termination list: no class is registered")
      .endl();
}

}  // namespace

i32 runInitialisers(tLifecycleState& state, const tLifecycleAction* table, u32 size) {
  if (state.initialisationCount != 0) {
    ++state.initialisationCount;
    return 0;
  }
  state.tableRun = 1;
  if (!reserveEntries(state, countInitialisers(table, size))) return kQelStatusOutOfMemory;
  for (u32 i = 0; i < size; ++i) {
    if (table[i] != nullptr) table[i]();
  }
  freeEntries(state.reservedEntries);
  return 0;
}

// A teardown that finds nothing built has nothing to undo and leaves the count at 0: counted
// below 0, the next phase 0 would only count back up to 0 and build nothing.
void runTerminationList(tLifecycleState& state) {
  if (state.initialisationCount <= 0) return;
  if (state.initialisationCount != 1 || state.tableRun == 0) {
    --state.initialisationCount;
    return;
  }
  while (state.terminationList != nullptr) {
    tTerminationEntry* entry = state.terminationList;
    entry->action();
    state.terminationList = entry->next;
    _memDelete(entry);
  }
}

i32 addTerminationEntry(tLifecycleState& state, tLifecycleAction action) {
  tTerminationEntry* entry = state.reservedEntries;
  if (entry != nullptr) {
    state.reservedEntries = entry->next;
  } else {
    entry = newEntry();
    if (entry == nullptr) return 1;
  }
  entry->action = action;
  entry->next = state.terminationList;
  state.terminationList = entry;
  return 0;
}

const tLifecycleState& getModuleLifecycleState() { return gModule; }

}  // namespace nVELDRA100

i32 ssMain(i32 phase) {
  using namespace nVELDRA100;
  switch (phase) {
    case 0: {
      const i32 built = runInitialisers(gModule, kModuleInitialisers.data(),
                                        static_cast<u32>(kModuleInitialisers.size()));
      if (built < 0) {
        traceUnbuiltModule(__LINE__);
        return built;
      }
      checkDependencyVersions();
      return 0;
    }
    case 1:
      runTerminationList(gModule);
      return 0;
    default:
      return 0;
  }
}
