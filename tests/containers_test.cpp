// The component's containers, tVector and tString, on their own: copies of an element of the
// container itself while it grows, assignment to itself, the failure flag through copies,
// assignment and erasing, the 32-bit size limits, and storage refused by the platform layer.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "qel/testing.h"
#include "tests/support/allocationSweep.h"
#include "tests/support/componentStrings.h"
#include "tests/support/leakCheckedTest.h"
#include "zudirod/internal/tFailureFlagAllocator.h"
#include "zudirod/tString.h"
#include "zudirod/tVector.h"

namespace {

using nVELDRA100::kMaxWideStringLength;
using nVELDRA100::tFailureFlagAllocator;
using nVELDRA100::tNarrowString;
using nVELDRA100::tVector;
using nVELDRA100::tWideString;
using zudirodTest::gives;
using zudirodTest::sweep;
using zudirodTest::sweepRow;
using zudirodTest::tCodes;

// The element kinds of the vector tests: a trivially copyable one, which growth moves with one
// memcpy, and a string, which growth moves one by one, leaving each old element empty.
struct tNumbers {
  typedef u32 tElement;
  typedef u32 tPlain;
  static u32 make(u32 i) { return 0xA0000000u + i; }
  static u32 plain(u32 element) { return element; }
  static bool refusedCopy(u32) { return false; }
  // A copy of full() allocates its storage only.
  static constexpr u32 kCopyAllocations = 1;
  static tCodes copyCodes() { return gives(1); }
};

struct tTexts {
  typedef tWideString tElement;
  typedef std::u16string tPlain;
  static tWideString make(u32 i) {
    // Longer than a wide string keeps inside itself, so that each copy takes storage.
    return zudirodTest::wide(std::u16string(i + 8, static_cast<char16_t>(u'a' + i % 26)));
  }
  static std::u16string plain(const tWideString& element) { return zudirodTest::plain(element); }
  // A string whose copy got no storage: empty, with its own flag.
  static bool refusedCopy(const tWideString& element) {
    return element.empty() && element.failed();
  }
  // A copy of full() allocates its storage, then each string's, which only the string's own
  // flag reports.
  static constexpr u32 kCopyAllocations = 5;
  static tCodes copyCodes() { return gives({{1, 1}, {2, 0}}); }
};

template <class tKind>
class VectorTest : public zudirodTest::tLeakCheckedTest {
 protected:
  typedef typename tKind::tElement tElement;
  typedef tVector<tElement> tContainer;
  typedef std::vector<typename tKind::tPlain> tPlains;

  static tPlains plainOf(const tContainer& v) {
    tPlains plains;
    for (const tElement& element : v) plains.push_back(tKind::plain(element));
    return plains;
  }

  // Four elements and no room for a fifth.
  static tContainer full() {
    tContainer v;
    EXPECT_TRUE(v.reserve(4));
    for (u32 i = 0; i < 4; ++i) EXPECT_TRUE(v.push_back(tKind::make(i)));
    EXPECT_EQ(v.capacity(), v.size());
    return v;
  }

  // Four elements and the failure flag, set by a fifth that got no storage.
  static tContainer flagged() {
    tContainer v = full();
    const tElement fifth = tKind::make(4);
    qelTestFailAllocation(1, false);
    EXPECT_FALSE(v.push_back(fifth));
    qelTestStopFailingAllocations();
    EXPECT_TRUE(v.failed());
    return v;
  }
};

typedef ::testing::Types<tNumbers, tTexts> tElementKinds;
TYPED_TEST_SUITE(VectorTest, tElementKinds);

TYPED_TEST(VectorTest, GrowthCopiesAnElementOfTheVectorBeforeReleasingIt) {
  typename TestFixture::tContainer v = TestFixture::full();
  typename TestFixture::tPlains expected = TestFixture::plainOf(v);
  ASSERT_TRUE(v.push_back(v[0]));
  expected.push_back(expected[0]);
  EXPECT_EQ(TestFixture::plainOf(v), expected);

  typename TestFixture::tContainer doubled = TestFixture::full();
  expected = TestFixture::plainOf(doubled);
  const typename TestFixture::tPlains once = expected;
  expected.insert(expected.end(), once.begin(), once.end());
  ASSERT_TRUE(doubled.append(doubled.begin(), doubled.size()));
  EXPECT_EQ(TestFixture::plainOf(doubled), expected);
  EXPECT_FALSE(v.failed() || doubled.failed());
}

TYPED_TEST(VectorTest, AssignmentToItselfKeepsContentAndFlag) {
  typename TestFixture::tContainer v = TestFixture::flagged();
  const typename TestFixture::tPlains before = TestFixture::plainOf(v);
  const auto& itself = v;  // assignment to itself is under test
  v = itself;
  EXPECT_TRUE(v.assign(v));
  EXPECT_EQ(TestFixture::plainOf(v), before);
  EXPECT_TRUE(v.failed());
}

// Construction starts the flag at 0, a copy takes its source's, and nothing else moves it:
// neither assignment in either direction, nor erasing, nor later operations that succeed.
TYPED_TEST(VectorTest, FailureFlagFollowsCopiesAndStaysSet) {
  typedef typename TestFixture::tContainer tContainer;
  const tContainer clean = TestFixture::full();
  const tContainer flagged = TestFixture::flagged();
  EXPECT_EQ(tContainer().failureFlag(), 0);
  EXPECT_EQ(clean.failureFlag(), 0);
  EXPECT_EQ(flagged.failureFlag(), 1);

  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
  const tContainer copyOfClean(clean);
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
  const tContainer copyOfFlagged(flagged);
  EXPECT_EQ(copyOfClean.failureFlag(), 0);
  EXPECT_EQ(copyOfFlagged.failureFlag(), 1);
  EXPECT_EQ(TestFixture::plainOf(copyOfFlagged), TestFixture::plainOf(flagged));

  tContainer cleanTarget;
  cleanTarget = flagged;
  EXPECT_EQ(cleanTarget.failureFlag(), 0);
  EXPECT_EQ(TestFixture::plainOf(cleanTarget), TestFixture::plainOf(flagged));
  tContainer flaggedTarget = flagged;
  flaggedTarget = tContainer();
  EXPECT_TRUE(flaggedTarget.empty());
  EXPECT_EQ(flaggedTarget.failureFlag(), 1);
  EXPECT_TRUE(flaggedTarget.assign(clean));
  EXPECT_EQ(flaggedTarget.failureFlag(), 1);

  tContainer erased = flagged;
  EXPECT_TRUE(erased.resize(1));
  EXPECT_EQ(erased.failureFlag(), 1);
  erased.clear();
  EXPECT_EQ(erased.failureFlag(), 1);
  EXPECT_TRUE(erased.push_back(TypeParam::make(9)));
  EXPECT_TRUE(erased.reserve(64));
  EXPECT_EQ(erased.failureFlag(), 1);
}

// Each operation that needs storage, with the storage refused: it reports false, sets the flag
// and leaves the elements as they were; the vector goes on working.
TYPED_TEST(VectorTest, RefusedStorageLeavesTheElementsAndSetsTheFlag) {
  typedef typename TestFixture::tContainer tContainer;
  typedef typename TestFixture::tElement tElement;
  typedef bool (*tOperation)(tContainer&, tElement&);
  const struct {
    const char* name;
    tOperation operation;
  } cases[] = {
      {"push_back", [](tContainer& v, tElement& extra) { return v.push_back(extra); }},
      {"push_back moved",
       [](tContainer& v, tElement& extra) { return v.push_back(std::move(extra)); }},
      {"append", [](tContainer& v, tElement& extra) { return v.append(&extra, 1); }},
      {"reserve", [](tContainer& v, tElement&) { return v.reserve(5); }},
      {"resize", [](tContainer& v, tElement&) { return v.resize(6); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tContainer v = TestFixture::full();
    const typename TestFixture::tPlains before = TestFixture::plainOf(v);
    const u32 capacity = v.capacity();
    tElement extra = TypeParam::make(7);
    qelTestFailAllocation(1, false);
    EXPECT_FALSE(c.operation(v, extra));
    EXPECT_TRUE(qelTestInjectedFailureReached());
    qelTestStopFailingAllocations();
    EXPECT_TRUE(v.failed());
    EXPECT_EQ(TestFixture::plainOf(v), before);
    EXPECT_EQ(v.capacity(), capacity);
    EXPECT_TRUE(c.operation(v, extra));
    EXPECT_TRUE(v.failed());
  }
}

// Copies by construction and by assignment over one element, each allocation failing in turn.
// A container reports through its failure flag, which is the code of these rows. The 1st
// allocation is the copy's storage: refused, the copy is empty and flagged. Each later one is an
// element's own storage: that element is a copy that got none (and with every later allocation
// failing, so is each after it), the others are copies of their counterparts.
TYPED_TEST(VectorTest, CopiesSurviveEveryAllocationFailing) {
  typedef typename TestFixture::tContainer tContainer;
  struct tCopy {
    tContainer source = TestFixture::full();
    std::optional<tContainer> copy;
    tContainer target;
  };
  const typename TestFixture::tPlains plains = TestFixture::plainOf(TestFixture::full());
  const auto check = [&](const tContainer& copy, const zudirodTest::tRun& run) {
    if (!run.reached) {
      EXPECT_EQ(TestFixture::plainOf(copy), plains);
      return;
    }
    if (run.nth == 1) {
      EXPECT_EQ(copy.size(), 0u);
      return;
    }
    ASSERT_EQ(copy.size(), plains.size());
    const u32 refused = run.nth - 2;
    for (u32 i = 0; i < copy.size(); ++i) {
      const bool isRefused = i == refused || (run.andEveryLater && i > refused);
      EXPECT_EQ(TypeParam::refusedCopy(copy[i]), isRefused) << i;
      if (!isRefused) {
        EXPECT_TRUE(TypeParam::plain(copy[i]) == plains[i]) << i;
      }
    }
  };
  sweep(sweepRow<tCopy>(
      "copy construction", TypeParam::kCopyAllocations, TypeParam::copyCodes(), [](tCopy&) {},
      [](tCopy& s) { return static_cast<i32>(s.copy.emplace(s.source).failureFlag()); },
      [&](tCopy& s, const zudirodTest::tRun& run) { check(*s.copy, run); }));
  sweep(sweepRow<tCopy>(
      "assignment over one element", TypeParam::kCopyAllocations, TypeParam::copyCodes(),
      [](tCopy& s) { ASSERT_TRUE(s.target.push_back(TypeParam::make(30))); },
      [](tCopy& s) {
        s.target = s.source;
        return static_cast<i32>(s.target.failureFlag());
      },
      [&](tCopy& s, const zudirodTest::tRun& run) { check(s.target, run); }));
}

// A request whose size in bytes does not fit in 32 bits gets no storage and sets the flag; the
// vector keeps its elements.
TYPED_TEST(VectorTest, RequestsBeyond32BitsOfBytesSetTheFlag) {
  typedef typename TestFixture::tContainer tContainer;
  const u32 tooMany = static_cast<u32>(UINT32_MAX / sizeof(typename TypeParam::tElement) + 1);
  for (const bool reserve : {true, false}) {
    SCOPED_TRACE(reserve ? "reserve" : "resize");
    tContainer v = TestFixture::full();
    const typename TestFixture::tPlains before = TestFixture::plainOf(v);
    const u32 requests = qelTestAllocationRequests();
    EXPECT_FALSE(reserve ? v.reserve(tooMany) : v.resize(tooMany));
    EXPECT_EQ(qelTestAllocationRequests(), requests) << "the platform layer was asked";
    EXPECT_TRUE(v.failed());
    EXPECT_EQ(TestFixture::plainOf(v), before);
    EXPECT_TRUE(v.push_back(TypeParam::make(5)));
  }
}

TEST(FailureFlagAllocatorTest, RequestsThatGetNoStorage) {
  const struct {
    std::uint64_t count;
    bool arm;
    u8 flag;
  } cases[] = {
      {0, false, 0},               // nothing asked for: no storage and no failure
      {0x40000000, false, 1},      // 2^32 bytes
      {0x100000000ull, false, 1},  // the count itself beyond 32 bits
      {UINT64_MAX, false, 1},      // the bytes beyond 64 bits as well
      {1, true, 1},                // refused by the platform layer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    u8 flag = 0;
    if (c.arm) qelTestFailAllocation(1, false);
    EXPECT_EQ(tFailureFlagAllocator<u32>::allocate(c.count, flag), nullptr);
    qelTestStopFailingAllocations();
    EXPECT_EQ(flag, c.flag);
  }
  u8 flag = 1;
  u32* storage = tFailureFlagAllocator<u32>::allocate(3, flag);
  EXPECT_NE(storage, nullptr);
  EXPECT_EQ(flag, 1) << "a success does not reset the flag";
  tFailureFlagAllocator<u32>::deallocate(storage);
}

template <class tUnit>
class StringTest : public zudirodTest::tLeakCheckedTest {
 protected:
  typedef nVELDRA100::tString<tUnit> tContainer;
  typedef std::basic_string<tUnit> tPlain;

  static tContainer make(const char* text) {
    const std::string bytes(text);
    const tPlain units(bytes.begin(), bytes.end());
    return tContainer(units.data(), static_cast<u32>(units.size()));
  }

  static tPlain plainOf(const tContainer& s) {
    EXPECT_EQ(s.c_str()[s.size()], 0) << "not terminated";
    return tPlain(s.c_str(), s.size());
  }

  static tPlain plain(const char* text) {
    const std::string bytes(text);
    return tPlain(bytes.begin(), bytes.end());
  }

  // "abcdefg" and the failure flag, set by an append that got no storage: seven units fill what
  // a wide string keeps inside itself, so the eighth asks for storage in both kinds.
  static tContainer flagged() {
    tContainer s = make("abcdefg");
    qelTestFailAllocation(1, false);
    EXPECT_FALSE(s.push_back('e'));
    qelTestStopFailingAllocations();
    EXPECT_TRUE(s.failed());
    return s;
  }
};

typedef ::testing::Types<char, char16_t> tUnits;
TYPED_TEST_SUITE(StringTest, tUnits);

TYPED_TEST(StringTest, GrowthCopiesUnitsOfTheStringBeforeReleasingThem) {
  typename TestFixture::tContainer s = TestFixture::make("abcdefgh");
  ASSERT_TRUE(s.append(s.data(), s.size()));
  EXPECT_EQ(TestFixture::plainOf(s), TestFixture::plain("abcdefghabcdefgh"));
  typename TestFixture::tContainer part = TestFixture::make("abcdefgh");
  ASSERT_TRUE(part.append(part.data() + 1, 2));
  EXPECT_EQ(TestFixture::plainOf(part), TestFixture::plain("abcdefghbc"));
  // From the units inside a wide string into storage of its own.
  typename TestFixture::tContainer inside = TestFixture::make("abcd");
  ASSERT_TRUE(inside.append(inside.data(), inside.size()));
  EXPECT_EQ(TestFixture::plainOf(inside), TestFixture::plain("abcdabcd"));
  EXPECT_FALSE(s.failed() || part.failed() || inside.failed());
}

// Units a resize adds are zero, also where shorter content held others before: inside a wide
// string, in storage of its own, and when growing into new storage.
TYPED_TEST(StringTest, ResizeZeroesTheUnitsItAdds) {
  struct tCase {
    const char* text;
    u32 shorter;
    u32 longer;
  };
  const tCase cases[] = {{"abcdefg", 2, 6}, {"abcdefghijk", 3, 10}, {"abcdefghijk", 4, 20}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    typename TestFixture::tContainer s = TestFixture::make(c.text);
    ASSERT_TRUE(s.resize(c.shorter));
    ASSERT_TRUE(s.resize(c.longer));
    typename TestFixture::tPlain expected = TestFixture::plain(c.text).substr(0, c.shorter);
    expected.resize(c.longer, 0);
    EXPECT_EQ(TestFixture::plainOf(s), expected);
  }
}

TYPED_TEST(StringTest, AssignmentToItselfKeepsContentAndFlag) {
  typename TestFixture::tContainer s = TestFixture::flagged();
  const auto& itself = s;  // assignment to itself is under test
  s = itself;
  EXPECT_EQ(TestFixture::plainOf(s), TestFixture::plain("abcdefg"));
  EXPECT_TRUE(s.failed());
}

TYPED_TEST(StringTest, FailureFlagFollowsCopiesAndStaysSet) {
  typedef typename TestFixture::tContainer tContainer;
  const tContainer clean = TestFixture::make("xy");
  const tContainer flagged = TestFixture::flagged();
  EXPECT_EQ(tContainer().failureFlag(), 0);
  EXPECT_EQ(clean.failureFlag(), 0);

  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
  const tContainer copyOfClean(clean);
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
  const tContainer copyOfFlagged(flagged);
  EXPECT_EQ(copyOfClean.failureFlag(), 0);
  EXPECT_EQ(copyOfFlagged.failureFlag(), 1);
  EXPECT_EQ(TestFixture::plainOf(copyOfFlagged), TestFixture::plain("abcdefg"));
  tContainer copy(flagged);
  const tContainer moved(std::move(copy));
  EXPECT_EQ(moved.failureFlag(), 1);

  tContainer cleanTarget;
  cleanTarget = flagged;
  EXPECT_EQ(cleanTarget.failureFlag(), 0);
  EXPECT_EQ(TestFixture::plainOf(cleanTarget), TestFixture::plain("abcdefg"));
  tContainer flaggedTarget = flagged;
  flaggedTarget = clean;
  EXPECT_EQ(TestFixture::plainOf(flaggedTarget), TestFixture::plain("xy"));
  EXPECT_EQ(flaggedTarget.failureFlag(), 1);
  EXPECT_TRUE(flaggedTarget.resize(1));
  flaggedTarget.clear();
  EXPECT_TRUE(flaggedTarget.append(clean.data(), clean.size()));
  EXPECT_EQ(flaggedTarget.failureFlag(), 1);
}

// Storage refused: an append or a reserve leaves the units, an assignment leaves an empty
// string, a copy is empty; all of them set the flag and stay terminated.
TYPED_TEST(StringTest, RefusedStorageLeavesAValidStringAndSetsTheFlag) {
  typedef typename TestFixture::tContainer tContainer;
  const tContainer source = TestFixture::make("source text");
  struct tCase {
    const char* name;
    const char* kept;
    bool (*operation)(tContainer& s, const tContainer& source);
  };
  const tCase cases[] = {
      {"append", "abcdefg",
       [](tContainer& s, const tContainer& from) { return s.append(from.data(), from.size()); }},
      {"reserve", "abcdefg", [](tContainer& s, const tContainer&) { return s.reserve(8); }},
      {"resize", "abcdefg", [](tContainer& s, const tContainer&) { return s.resize(8); }},
      {"assign", "",
       [](tContainer& s, const tContainer& from) { return s.assign(from.data(), from.size()); }},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tContainer s = TestFixture::make("abcdefg");
    qelTestFailAllocation(1, false);
    EXPECT_FALSE(c.operation(s, source));
    EXPECT_TRUE(qelTestInjectedFailureReached());
    qelTestStopFailingAllocations();
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(TestFixture::plainOf(s), TestFixture::plain(c.kept));
    EXPECT_TRUE(s.append(source.data(), source.size()));
  }

  qelTestFailAllocation(1, false);
  const tContainer copy(source);
  EXPECT_TRUE(qelTestInjectedFailureReached());
  qelTestStopFailingAllocations();
  EXPECT_TRUE(copy.failed());
  EXPECT_EQ(TestFixture::plainOf(copy), TestFixture::plain(""));
}

// Up to seven units a wide string holds inside itself: with every allocation refused, each way of
// giving one its units keeps them and sets no flag, and moving it copies them. The eighth unit
// asks for storage.
TEST(WideStringInsideTest, SevenUnitsNeedNoStorage) {
  const tWideString seven = zudirodTest::wide(u"seven u");
  const tWideString eight = zudirodTest::wide(u"eight un");
  struct tCase {
    const char* name;
    const tWideString& source;
    bool needsStorage;
  };
  const tCase cases[] = {{"seven units", seven, false}, {"eight units", eight, true}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string units = zudirodTest::plain(c.source);
    const i32 live = qelTestLiveAllocations();
    qelTestFailAllocation(1, true);
    tWideString copy(c.source);
    tWideString assigned;
    assigned = c.source;
    tWideString appended;
    appended.append(c.source.data(), c.source.size());
    tWideString moved(std::move(copy));
    qelTestStopFailingAllocations();
    EXPECT_EQ(qelTestInjectedFailureReached(), c.needsStorage);
    for (const tWideString* s : {&assigned, &appended, &moved}) {
      EXPECT_EQ(s->failed(), c.needsStorage);
      EXPECT_EQ(zudirodTest::plain(*s), c.needsStorage ? u"" : units);
    }
    EXPECT_EQ(qelTestLiveAllocations(), live);
  }
  // A moved string that held storage of its own hands it over and is left empty.
  tWideString heldStorage(eight);
  const tWideString took(std::move(heldStorage));
  EXPECT_EQ(zudirodTest::plain(took), u"eight un");
  EXPECT_EQ(zudirodTest::plain(heldStorage), u"");  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(heldStorage.append(seven.data(), seven.size()));
  EXPECT_EQ(zudirodTest::plain(heldStorage), u"seven u");
}

TEST(StringLimitTest, NarrowStringBeyondItsLimitSetsTheFlag) {
  tNarrowString s = zudirodTest::narrow("kept");
  const u32 requests = qelTestAllocationRequests();
  EXPECT_FALSE(s.reserve(UINT32_MAX));
  EXPECT_FALSE(s.resize(UINT32_MAX));
  EXPECT_EQ(qelTestAllocationRequests(), requests);
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(std::string(s.c_str()), "kept");
}

// 0x7FFFFFFE units are still a wide string: the request goes to the platform layer, which here
// refuses it, so that the test needs no 4 GB.
TEST(StringLimitTest, WideStringOfTheLongestLengthIsAskedFor) {
  const i32 live = qelTestLiveAllocations();
  {
    tWideString s = zudirodTest::wide(u"kept");
    qelTestFailAllocation(1, true);
    EXPECT_FALSE(s.reserve(kMaxWideStringLength));
    EXPECT_FALSE(s.resize(kMaxWideStringLength));
    EXPECT_TRUE(qelTestInjectedFailureReached());
    qelTestStopFailingAllocations();
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(zudirodTest::plain(s), u"kept");
  }
  EXPECT_EQ(qelTestLiveAllocations(), live);
}

// One unit more stops the system through ssHalt, whichever operation asks for it.
TEST(StringLimitDeathTest, WideStringBeyondItsLimitHalts) {
  const u32 tooLong = kMaxWideStringLength + 1;
  EXPECT_DEATH(
      {
        tWideString s;
        s.reserve(tooLong);
      },
      "ssHalt: wide string longer than 0x7FFFFFFE units");
  EXPECT_DEATH(
      {
        tWideString s;
        s.resize(tooLong);
      },
      "ssHalt");
  EXPECT_DEATH(
      {
        tWideString s = zudirodTest::wide(u"x");
        const tWideString unit = zudirodTest::wide(u"y");
        s.append(unit.data(), kMaxWideStringLength);
      },
      "ssHalt");
}

}  // namespace
