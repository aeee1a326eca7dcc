// What clang-cl's objects ask of the compiler's own run-time library, which this target lacks:
// the 64-bit division helpers of i386 (__aulldiv and its kin: arguments on the stack, the callee
// pops them, the result in edx:eax, as __stdcall does, but under undecorated names), the marker
// _fltused that a use of floating point pulls in, and operator new and delete over msvcrt.dll's
// heap. None of them throws: new answers null when the heap has no room.
#include <stdlib.h>

#include <new>

extern "C" {
int _fltused = 0x9875;
}

namespace {

typedef unsigned long long u64;
typedef unsigned int u32;

// The hardware's 64-by-32 division: (high:low) / divisor, where high < divisor.
u32 divideWide(u32 high, u32 low, u32 divisor, u32* remainder) {
  u32 quotient;
  u32 left;
  __asm__("divl %4" : "=a"(quotient), "=d"(left) : "a"(low), "d"(high), "rm"(divisor));
  *remainder = left;
  return quotient;
}

u64 divideUnsigned(u64 dividend, u64 divisor, u64* remainder) {
  const u32 high = static_cast<u32>(dividend >> 32);
  const u32 low = static_cast<u32>(dividend);
  if ((divisor >> 32) == 0) {
    const u32 narrow = static_cast<u32>(divisor);
    const u32 quotientHigh = high / narrow;
    u32 left;
    const u32 quotientLow = divideWide(high % narrow, low, narrow, &left);
    *remainder = left;
    return (static_cast<u64>(quotientHigh) << 32) | quotientLow;
  }
  // A divisor of more than 32 bits leaves a quotient of at most 32: one bit a step.
  u64 quotient = 0;
  u64 left = 0;
  for (int bit = 63; bit >= 0; --bit) {
    left = (left << 1) | ((dividend >> bit) & 1);
    if (left >= divisor) {
      left -= divisor;
      quotient |= u64{1} << bit;
    }
  }
  *remainder = left;
  return quotient;
}

u64 magnitude(long long value) {
  return value < 0 ? ~static_cast<u64>(value) + 1 : static_cast<u64>(value);
}

long long withSign(u64 value, bool negative) {
  return static_cast<long long>(negative ? ~value + 1 : value);
}

}  // namespace

extern "C" {

u64 __stdcall zudirodUnsignedDivide(u64 dividend, u64 divisor) __asm__("__aulldiv");
u64 __stdcall zudirodUnsignedDivide(u64 dividend, u64 divisor) {
  u64 remainder;
  return divideUnsigned(dividend, divisor, &remainder);
}

u64 __stdcall zudirodUnsignedRemainder(u64 dividend, u64 divisor) __asm__("__aullrem");
u64 __stdcall zudirodUnsignedRemainder(u64 dividend, u64 divisor) {
  u64 remainder;
  divideUnsigned(dividend, divisor, &remainder);
  return remainder;
}

long long __stdcall zudirodSignedDivide(long long dividend, long long divisor) __asm__("__alldiv");
long long __stdcall zudirodSignedDivide(long long dividend, long long divisor) {
  u64 remainder;
  const u64 quotient = divideUnsigned(magnitude(dividend), magnitude(divisor), &remainder);
  return withSign(quotient, (dividend < 0) != (divisor < 0));
}

long long __stdcall zudirodSignedRemainder(long long dividend,
                                           long long divisor) __asm__("__allrem");
long long __stdcall zudirodSignedRemainder(long long dividend, long long divisor) {
  u64 remainder;
  divideUnsigned(magnitude(dividend), magnitude(divisor), &remainder);
  return withSign(remainder, dividend < 0);
}

}  // extern "C"

void* operator new(size_t size) { return malloc(size != 0 ? size : 1); }
void* operator new[](size_t size) { return malloc(size != 0 ? size : 1); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return malloc(size != 0 ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return malloc(size != 0 ? size : 1);
}
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
