// The broker's object model: casts by class identity, the recorded class, tGUID, the class
// registry and class handles with their library references.
#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/guid.h"
#include "kaplo/object.h"
#include "kaplo/status_codes.h"
#include "kaplo/testing.h"
#include "tests/support/recordingStreams.h"

namespace {

using namespace nKAPLO100;
using zudirodTest::tRecordingWriter;
using zudirodTest::tScriptedReader;
using zudirodTest::tStreamCall;

// Cloneable and externalizable, with no casts of its own: the broker's casts answer for it.
class tBoth : public virtual iCloneableExternalizable {
 public:
  // The stubs below do nothing because the tests only ask which parts an object has; no test
  // clones or streams a tBoth.
  iCloneable* clone(i32&) const override { return nullptr; }
  void writeExternal(iObjectWriter&, i32&) const override {}
  void readExternal(iObjectReader&, i32&) override {}
};

// Has one interface and lacks the other, so a dynamic cast to iExternalizable has to fail on a
// live object.
class tCloneableOnly : public virtual iCloneable {
 public:
  iCloneable* clone(i32&) const override { return nullptr; }
};

// The mirror of tCloneableOnly: iExternalizable can be reached from its root.
class tExternalizableOnly : public virtual iExternalizable {
 public:
  void writeExternal(iObjectWriter&, i32&) const override {}
  void readExternal(iObjectReader&, i32&) override {}
};

// No class uses this word as its identity, so a cast given its address must answer null. It holds
// 0, where a class's word holds its own address.
u32 gForeignIdentity = 0;

// An identity is known by the address of its word, and the word's content repeats that address.
// Where pointers are wider than u32 only the low 32 bits are compared: a word at 0x7FF612345678
// would hold 0x12345678.
TEST(ClassIdentity, EachWordHoldsItsOwnAddress) {
  for (const u32* identity :
       {&tObject::___classID, &iCloneable::___classID, &iExternalizable::___classID,
        &iCloneableExternalizable::___classID, &tGUID::___classID}) {
    EXPECT_EQ(*identity, static_cast<u32>(reinterpret_cast<std::uintptr_t>(identity)));
  }
}

// These casts start from a pointer of one static type and reach only that type and its bases. A
// cloneable pointer therefore gets null for the sibling and for the derived interface, even though
// the object behind it is a tBoth that has both.
TEST(Cast, EachInterfaceAnswersItselfAndItsBases) {
  tBoth object;
  iCloneableExternalizable* both = &object;
  iCloneable* cloneable = &object;
  iExternalizable* externalizable = &object;
  tObject* root = &object;
  // The parts lie at different addresses, so a wrong part cannot pass for the right one.
  ASSERT_NE(static_cast<void*>(cloneable), static_cast<void*>(externalizable));
  ASSERT_NE(static_cast<void*>(root), static_cast<void*>(cloneable));

  // Both results are kept as plain addresses, so the comparison makes no pointer adjustment that
  // could hide a cast to the wrong part.
  struct tCase {
    const char* what;
    const void* result;
    const void* expected;
  };
  // The casts all run while this table is built; the loop after it only compares, and names each
  // failing row by its label.
  const tCase cases[] = {
      {"both: own",
       iCloneableExternalizable::___ZERAZACast(both, &iCloneableExternalizable::___classID), both},
      {"both: cloneable", iCloneableExternalizable::___ZERAZACast(both, &iCloneable::___classID),
       cloneable},
      {"both: externalizable",
       iCloneableExternalizable::___ZERAZACast(both, &iExternalizable::___classID), externalizable},
      {"both: root", iCloneableExternalizable::___ZERAZACast(both, &tObject::___classID), root},
      {"both: foreign", iCloneableExternalizable::___ZERAZACast(both, &gForeignIdentity), nullptr},
      {"both: GUID", iCloneableExternalizable::___ZERAZACast(both, &tGUID::___classID), nullptr},
      {"cloneable: own", iCloneable::___ZERAZACast(cloneable, &iCloneable::___classID), cloneable},
      {"cloneable: root", iCloneable::___ZERAZACast(cloneable, &tObject::___classID), root},
      {"cloneable: sibling", iCloneable::___ZERAZACast(cloneable, &iExternalizable::___classID),
       nullptr},
      {"cloneable: derived",
       iCloneable::___ZERAZACast(cloneable, &iCloneableExternalizable::___classID), nullptr},
      {"externalizable: own",
       iExternalizable::___ZERAZACast(externalizable, &iExternalizable::___classID),
       externalizable},
      {"externalizable: root", iExternalizable::___ZERAZACast(externalizable, &tObject::___classID),
       root},
      {"externalizable: sibling",
       iExternalizable::___ZERAZACast(externalizable, &iCloneable::___classID), nullptr},
      {"root: own", tObject::___ZERAZACast(root, &tObject::___classID), root},
      {"root: interface", tObject::___ZERAZACast(root, &iCloneable::___classID), nullptr},
      {"const both: externalizable",
       iCloneableExternalizable::___ZERAZACast(static_cast<const iCloneableExternalizable*>(both),
                                               &iExternalizable::___classID),
       externalizable},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// Null must come back even for the identity a class does answer to. Moving from one part to
// another changes the address, so a cast that adjusted a null pointer could return something that
// is not null.
TEST(Cast, NullStaysNullForEveryIdentity) {
  for (const u32* identity :
       {&tObject::___classID, &iCloneable::___classID, &iExternalizable::___classID,
        &iCloneableExternalizable::___classID, &tGUID::___classID, &gForeignIdentity}) {
    EXPECT_EQ(tObject::___ZERAZACast(static_cast<tObject*>(nullptr), identity), nullptr);
    EXPECT_EQ(iCloneable::___ZERAZACast(static_cast<iCloneable*>(nullptr), identity), nullptr);
    EXPECT_EQ(iExternalizable::___ZERAZACast(static_cast<iExternalizable*>(nullptr), identity),
              nullptr);
    // The null is typed as a pointer to const here, so that form of the call is covered too.
    EXPECT_EQ(iCloneableExternalizable::___ZERAZACast(
                  static_cast<const iCloneableExternalizable*>(nullptr), identity),
              nullptr);
    EXPECT_EQ(tGUID::___ZERAZACast(static_cast<tGUID*>(nullptr), identity), nullptr);
  }
}

// Starting from a root reference, ___ZERAZADynamicCast finds the interfaces of the complete
// object, where the static cast from the root in the table above gives null for iCloneable. The
// address it returns must be that of the requested part, not that of the root.
TEST(Cast, DynamicCastStartsFromTheWholeObject) {
  tBoth both;
  tCloneableOnly cloneable;
  tExternalizableOnly externalizable;
  tGUID guid;
  const tObject& constRoot = both;

  EXPECT_EQ(static_cast<tObject&>(both).___ZERAZADynamicCast(&iExternalizable::___classID),
            static_cast<iExternalizable*>(&both));
  EXPECT_EQ(constRoot.___ZERAZADynamicCast(&iCloneable::___classID),
            static_cast<const iCloneable*>(&both));
  EXPECT_EQ(static_cast<tObject&>(cloneable).___ZERAZADynamicCast(&iCloneable::___classID),
            static_cast<iCloneable*>(&cloneable));
  // The object lacks this interface, so the answer is null rather than some other part of it.
  EXPECT_EQ(static_cast<tObject&>(cloneable).___ZERAZADynamicCast(&iExternalizable::___classID),
            nullptr);
  EXPECT_EQ(
      static_cast<tObject&>(externalizable).___ZERAZADynamicCast(&iExternalizable::___classID),
      static_cast<iExternalizable*>(&externalizable));
  EXPECT_EQ(static_cast<tObject&>(guid).___ZERAZADynamicCast(&tGUID::___classID), &guid);
  EXPECT_EQ(static_cast<tObject&>(guid).___ZERAZADynamicCast(&iExternalizable::___classID),
            static_cast<iExternalizable*>(&guid));
  // A tGUID can be streamed but not cloned, so of the two interfaces only iExternalizable is
  // found.
  EXPECT_EQ(static_cast<tObject&>(guid).___ZERAZADynamicCast(&iCloneable::___classID), nullptr);
}

// Follows the status convention: a negative status on entry means an earlier failure, so nothing
// is allocated and null is returned. Zero and positive values go ahead.
tObject* makeBoth(i32& status) {
  if (status < 0) return nullptr;
  return new tBoth();
}

// With a negative status the object is left alive, and it still belongs to the caller.
void destroyBoth(tObject* object, i32& status) {
  if (status >= 0) delete object;
}

TEST(Object, RecordsTheClassItIsGiven) {
  // The registration and the library are declared before the object so that they outlive it: the
  // object's record points at both until its destructor runs.
  tClassImplementation registration("zudirodTest::tRecorded", &makeBoth, &destroyBoth, nullptr);
  tLibrary library("zudirodTest");
  tBoth object;
  i32 status = 0;
  // A new object has an empty record, which reads as a handle with a null registration.
  EXPECT_EQ(object.getClass(status).getRegistration(), nullptr);

  // The temporary handle takes a reference of its own and drops it at the end of the statement.
  // The count of 1 checked next is therefore the reference held by the object's record.
  object.setTObjectClass(tClass(&registration, &library), status);
  EXPECT_EQ(library.getReferenceCount(), 1u);
  EXPECT_EQ(object.getClass(status).getRegistration(), &registration);
  EXPECT_EQ(object.getTObjectClass(status).getLibrary(), &library);

  // A negative status makes the setter do nothing, so the empty handle does not wipe the record. A
  // separate variable keeps `status` at 0 for the reads that follow.
  i32 failed = -1;
  object.setTObjectClass(tClass(), failed);
  EXPECT_EQ(object.getTObjectClass(status).getRegistration(), &registration);
  EXPECT_EQ(status, 0);
}

// The root assignment copies the record, library reference and all, only into an object of the
// class the source names: both name one class (the same registration, or two registrations of
// one class identity), or the target names none and answers to the identity of the source's
// class, or that class has none. Any other target keeps the record it has, so that no object
// comes to record another class. (tBoth names what it records, and answers to no identity of
// its own.)
TEST(Object, AssignmentCopiesTheRecordOnlyWithinOneClass) {
  u32 identity = 0;
  u32 otherIdentity = 0;
  // `first` and `again` are different registrations that share the address of `identity`, which
  // makes them one class. `second` differs only by pointing at another word.
  tClassImplementation first("zudirodTest::tFirst", &makeBoth, &destroyBoth, &identity);
  tClassImplementation again("zudirodTest::tFirst", &makeBoth, &destroyBoth, &identity);
  tClassImplementation second("zudirodTest::tSecond", &makeBoth, &destroyBoth, &otherIdentity);
  tClassImplementation anonymous("zudirodTest::tAnonymous", &makeBoth, &destroyBoth, nullptr);
  tClassImplementation anonymousToo("zudirodTest::tAnonymous", &makeBoth, &destroyBoth, nullptr);
  // tBoth answers to the iCloneable identity, so a target without a record can accept this class,
  // while it must refuse `first`, whose identity it does not know.
  tClassImplementation cloneable("zudirodTest::tCloneable", &makeBoth, &destroyBoth,
                                 &iCloneable::___classID);
  struct tCase {
    const char* name;
    tClassImplementation* target;  // null: the target records no class
    tClassImplementation* source;
    bool copied;
  };
  const tCase cases[] = {
      {"one registration", &first, &first, true},
      {"one identity, registered again", &first, &again, true},
      {"one registration without identity", &anonymous, &anonymous, true},
      {"two registrations without identity", &anonymous, &anonymousToo, false},
      {"two classes", &first, &second, false},
      {"into one naming none, of the source's identity", nullptr, &cloneable, true},
      {"into one naming none, the source's class without identity", nullptr, &anonymous, true},
      {"into one naming none, not of the source's identity", nullptr, &first, false},
      {"from one naming none", &first, nullptr, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh libraries in each case start their counts at zero, and they are declared before the
    // objects whose records refer to them.
    tLibrary targetLibrary("target");
    tLibrary sourceLibrary("source");
    i32 status = 0;
    tBoth target;
    tBoth source;
    if (c.target != nullptr) target.setTObjectClass(tClass(c.target, &targetLibrary), status);
    if (c.source != nullptr) source.setTObjectClass(tClass(c.source, &sourceLibrary), status);

    // The root reference selects tObject's own assignment instead of the one generated for tBoth.
    static_cast<tObject&>(target) = source;
    const tClass recorded = target.getTObjectClass(status);
    EXPECT_EQ(recorded.getRegistration(), c.copied ? c.source : c.target);
    // The records and `recorded` hold the library references.
    const tLibrary& held = c.copied ? sourceLibrary : targetLibrary;
    EXPECT_EQ(recorded.getLibrary(), recorded.getRegistration() != nullptr ? &held : nullptr);
    // A source with a record holds one reference; a copy adds the target's record and `recorded`.
    // For "one registration" that gives 1 + 2 = 3 here and 0 for the target's library, whose
    // reference was released. For "two classes" it gives 1 here and 2 there.
    EXPECT_EQ(sourceLibrary.getReferenceCount(),
              (c.source != nullptr ? 1u : 0u) + (c.copied ? 2u : 0u));
    EXPECT_EQ(targetLibrary.getReferenceCount(), c.target != nullptr && !c.copied ? 2u : 0u);
    EXPECT_EQ(status, 0);
  }
}

TEST(GUID, CopiesAndComparesItsValue) {
  tGUID zero;
  EXPECT_EQ(std::vector<u32>(zero.value, zero.value + 4), std::vector<u32>(4, 0u));
  const tGUID guid(1, 2, 3, 0xFFFFFFFFu);
  EXPECT_FALSE(zero.hasSameValue(guid));

  tClassImplementation registration("zudirodTest::tGuidClass", &makeBoth, &destroyBoth, nullptr);
  tGUID recorded(guid);
  i32 status = 0;
  // The handle names a registration with no library, so no reference count takes part in this
  // test.
  recorded.setTObjectClass(tClass(&registration, nullptr), status);

  const tGUID copy(recorded);
  EXPECT_TRUE(copy.hasSameValue(guid));
  EXPECT_EQ(copy.getTObjectClass(status).getRegistration(), &registration);

  tGUID assigned;
  // `assigned` records no class, yet it takes over the record along with the value, because the
  // source's class was registered without an identity. This is the same case as "the source's
  // class without identity" in the table above.
  assigned = copy;
  EXPECT_TRUE(assigned.hasSameValue(guid));
  EXPECT_EQ(assigned.getTObjectClass(status).getRegistration(), &registration);
  const auto& itself = assigned;  // assignment to itself is under test
  assigned = itself;
  EXPECT_TRUE(assigned.hasSameValue(guid));

  // One flipped bit in each word in turn shows that the comparison covers all four: word 0 goes
  // from 1 to 0x81, word 3 from 0xFFFFFFFF to 0xFFFFFF7F.
  for (int word = 0; word < 4; ++word) {
    tGUID differing(guid);
    differing.value[word] ^= 0x80u;
    EXPECT_FALSE(differing.hasSameValue(guid)) << word;
  }
}

TEST(GUID, StreamFormIsFourWords) {
  // Four different words, so that a swapped order in writing or reading would show.
  const tGUID guid(0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u);
  tRecordingWriter writer;
  i32 status = 0;
  guid.writeExternal(writer, status);
  const std::vector<tStreamCall> expected = {
      tStreamCall::u32(0x11111111u), tStreamCall::u32(0x22222222u), tStreamCall::u32(0x33333333u),
      tStreamCall::u32(0x44444444u)};
  EXPECT_EQ(writer.calls, expected);

  // The calls expected from the writer serve as the reader's script, which ties both directions to
  // one form.
  tScriptedReader reader(expected);
  tGUID read;
  read.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(read.hasSameValue(guid));

  tByteStreamWriter bytes;
  guid.writeExternal(bytes, status);
  tByteStreamReader back(bytes.data(), bytes.size());
  tGUID again;
  again.readExternal(back, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(again.hasSameValue(guid));

  // With a negative status on entry the reader must not be touched: the old value stays and all
  // four scripted words remain.
  status = -3;
  tGUID untouched(9, 9, 9, 9);
  tScriptedReader unread(expected);
  untouched.readExternal(unread, status);
  EXPECT_TRUE(untouched.hasSameValue(tGUID(9, 9, 9, 9)));
  EXPECT_EQ(unread.remaining(), 4u);
}

// Registrations whose factories tell which registration made an object.
int gLastFactory = 0;
// Both are written by recordDestroy; the count lets a test see a call that deleted nothing.
int gDestroyCalls = 0;
i32 gDestroyStatus = 0;

// Each kFactory value gives a separate function, and the mark it leaves tells which registration
// was used. The mark is set only when an object is really made.
template <int kFactory>
tObject* makeTagged(i32& status) {
  if (status < 0) return nullptr;
  gLastFactory = kFactory;
  return new tBoth();
}

// Counts the call and notes the status before testing it, so a call with a negative status is seen
// although the object survives.
void recordDestroy(tObject* object, i32& status) {
  ++gDestroyCalls;
  gDestroyStatus = status;
  if (status >= 0) delete object;
}

// Returns the number of the factory that `name` leads to, or 0 if none ran, which is why the
// factories are numbered from 1. The object goes back through the same handle, so nothing is left
// over.
int factoryOf(const char* name) {
  gLastFactory = 0;
  i32 status = 0;
  const tClass handle = tClass::forName(name, status);
  tObject* object = handle.newInstance(status);
  if (object != nullptr) handle.deleteInstance(object, status);
  return gLastFactory;
}

constexpr const char* kShadowed = "zudirodTest::tShadowed";

TEST(Registry, LaterRegistrationShadowsUntilWithdrawn) {
  // Other classes may already be registered, so the counts are checked relative to this one.
  const u32 before = kaploTestRegisteredClassCount();
  // The optionals let the test choose when each registration ends: emplace registers, and reset
  // destroys the registration and so withdraws it.
  std::optional<tClassImplementation> first;
  std::optional<tClassImplementation> second;
  first.emplace(kShadowed, &makeTagged<1>, &recordDestroy, nullptr);
  second.emplace(kShadowed, &makeTagged<2>, &recordDestroy, nullptr);
  EXPECT_EQ(kaploTestRegisteredClassCount(), before + 2);
  EXPECT_STREQ(kaploTestRegisteredClassName(0), kShadowed);
  // One past the last index gives null. With 5 classes before, the valid indexes are now 0 to 6
  // and this asks for 7.
  EXPECT_EQ(kaploTestRegisteredClassName(before + 2), nullptr);
  EXPECT_EQ(tClassImplementation::find(kShadowed), &*second);
  EXPECT_EQ(factoryOf(kShadowed), 2);

  second.reset();
  EXPECT_EQ(tClassImplementation::find(kShadowed), &*first);
  EXPECT_EQ(factoryOf(kShadowed), 1);

  // Withdrawal out of order: the older registration goes first.
  second.emplace(kShadowed, &makeTagged<2>, &recordDestroy, nullptr);
  // The newer registration must stay reachable when the older one is taken out from behind it.
  first.reset();
  EXPECT_EQ(factoryOf(kShadowed), 2);
  second.reset();
  EXPECT_EQ(tClassImplementation::find(kShadowed), nullptr);
  EXPECT_EQ(kaploTestRegisteredClassCount(), before);
  for (u32 i = 0; i < before; ++i) EXPECT_STRNE(kaploTestRegisteredClassName(i), kShadowed);
}

// A negative status on entry is kept and yields an empty handle even for a known name. Otherwise a
// hit leaves the status as it was, so 4 stays 4, and a miss replaces it, so 4 becomes
// kStatusUnknownClass. A null name counts as a miss.
TEST(Class, ForNameFollowsTheMergeRule) {
  tClassImplementation registration("zudirodTest::tKnown", &makeTagged<1>, &recordDestroy, nullptr);
  struct tCase {
    const char* name;
    i32 entry;
    i32 expected;
    bool found;
  };
  const tCase cases[] = {
      {"zudirodTest::tKnown", 0, 0, true},
      {"zudirodTest::tKnown", 4, 4, true},
      {"zudirodTest::tKnown", -4, -4, false},
      {"zudirodTest::tUnknown", 0, kStatusUnknownClass, false},
      {"zudirodTest::tUnknown", 4, kStatusUnknownClass, false},
      {"zudirodTest::tUnknown", -4, -4, false},
      {nullptr, 0, kStatusUnknownClass, false},
  };
  for (const auto& c : cases) {
    i32 status = c.entry;
    const tClass handle = tClass::forName(c.name, status);
    EXPECT_EQ(status, c.expected) << c.name << " " << c.entry;
    EXPECT_EQ(handle.getRegistration(), c.found ? &registration : nullptr);
    // Handles found by name refer to the registry's own library, while the other tests pass a
    // library in themselves.
    EXPECT_EQ(handle.getLibrary(), c.found ? &tLibrary::registryLibrary() : nullptr);
  }
}

// The status goes back to 0 before each call, so each one has to report the missing registration
// itself. The name is an empty string, not null.
TEST(Class, EmptyHandleHasNoRegistration) {
  const tClass empty;
  i32 status = 0;
  EXPECT_STREQ(empty.getName(status), "");
  EXPECT_EQ(status, kStatusNoRegistration);
  status = 0;
  EXPECT_EQ(empty.newInstance(status), nullptr);
  EXPECT_EQ(status, kStatusNoRegistration);
  status = 0;
  tBoth object;
  // The object lives on the stack, so this call must not delete it.
  empty.deleteInstance(&object, status);
  EXPECT_EQ(status, kStatusNoRegistration);
}

TEST(Class, NewInstanceRecordsTheClassAndDeleteInstanceHandsOverTheStatus) {
  tClassImplementation registration("zudirodTest::tMade", &makeTagged<3>, &recordDestroy, nullptr);
  tLibrary library("zudirodTest");
  const tClass handle(&registration, &library);

  gLastFactory = 0;
  // A failed status on entry yields no object and leaves the factory mark at 0.
  i32 status = -1;
  EXPECT_EQ(handle.newInstance(status), nullptr);
  EXPECT_EQ(gLastFactory, 0);

  status = 0;
  tObject* object = handle.newInstance(status);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(gLastFactory, 3);
  EXPECT_STREQ(object->getClass(status).getName(status), "zudirodTest::tMade");
  EXPECT_EQ(object->getTObjectClass(status).getLibrary(), &library);
  // One reference belongs to `handle`, the other to the record newInstance put into the object.
  EXPECT_EQ(library.getReferenceCount(), 2u);

  // The callback gets the caller's status and decides what a negative one means.
  gDestroyCalls = 0;
  // recordDestroy is called but does not delete for -7, so the object and its library reference
  // remain and the count stays at 2. The second call, with status 0, deletes the object and leaves
  // only the reference of `handle`.
  status = -7;
  handle.deleteInstance(object, status);
  EXPECT_EQ(gDestroyCalls, 1);
  EXPECT_EQ(gDestroyStatus, -7);
  EXPECT_EQ(library.getReferenceCount(), 2u);
  status = 0;
  handle.deleteInstance(object, status);
  EXPECT_EQ(gDestroyCalls, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(library.getReferenceCount(), 1u);
}

TEST(Class, CopiesShareTheLibraryByReference) {
  tClassImplementation registration("zudirodTest::tCounted", &makeBoth, &destroyBoth, nullptr);
  tLibrary& registry = tLibrary::registryLibrary();
  // The registry's library is shared, so the counts are taken relative to its value at the start.
  const u32 before = registry.getReferenceCount();
  {
    i32 status = 0;
    tClass found = tClass::forName("zudirodTest::tCounted", status);
    EXPECT_EQ(registry.getReferenceCount(), before + 1);
    tClass copy(found);
    EXPECT_EQ(registry.getReferenceCount(), before + 2);
    const auto& itself = copy;  // assignment to itself is under test
    copy = itself;
    EXPECT_EQ(registry.getReferenceCount(), before + 2);
    // Assigning an empty handle gives up the reference `copy` held; `found` keeps its own.
    copy = tClass();
    EXPECT_EQ(registry.getReferenceCount(), before + 1);
    tClass assigned;
    assigned = found;
    EXPECT_EQ(registry.getReferenceCount(), before + 2);
    EXPECT_EQ(assigned.getRegistration(), &registration);

    tObject* object = found.newInstance(status);
    // The third reference is the record in the new object, beside `found` and `assigned`; `copy`
    // is empty by now.
    EXPECT_EQ(registry.getReferenceCount(), before + 3);
    found.deleteInstance(object, status);
    EXPECT_EQ(registry.getReferenceCount(), before + 2);
    EXPECT_EQ(status, 0);
  }
  // Leaving the block destroyed the remaining handles, so every reference taken has been returned.
  EXPECT_EQ(registry.getReferenceCount(), before);
}

}  // namespace
