// Undefined behaviour traps on win32. mingw-w64 has no sanitizer runtime, so the tree is built
// there with -fsanitize=undefined in trap mode: a failed check executes an illegal instruction
// and the process dies on the spot. Each case below would run on silently without those flags,
// so this test fails if they stop reaching the code.
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// The operands come through volatile variables, so that nothing is decided at compile time.
volatile int gLargest = INT_MAX;
volatile int gOne = 1;
volatile int gWidth = 40;

TEST(UndefinedBehaviourTrapsDeathTest, SignedOverflow) {
  EXPECT_DEATH(
      {
        volatile int sum = gLargest + gOne;
        (void)sum;
      },
      "");
}

TEST(UndefinedBehaviourTrapsDeathTest, ShiftBeyondTheWidth) {
  EXPECT_DEATH(
      {
        volatile int shifted = gOne << gWidth;
        (void)shifted;
      },
      "");
}

TEST(UndefinedBehaviourTrapsDeathTest, MisalignedAccess) {
  alignas(int) unsigned char bytes[2 * sizeof(int)] = {};
  unsigned char* volatile at = bytes + 1;
  EXPECT_DEATH(
      {
        volatile int value = *reinterpret_cast<int*>(at);
        (void)value;
      },
      "");
}

TEST(UndefinedBehaviourTraps, DefinedOperationsRunThrough) {
  volatile int sum = gLargest - gOne + gOne;
  EXPECT_EQ(sum, INT_MAX);
  EXPECT_EQ(gOne << (gWidth - 10), 1 << 30);
}

}  // namespace
