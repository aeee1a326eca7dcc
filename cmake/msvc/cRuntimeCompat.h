// Forced into every translation unit of the builds in the Microsoft C++ ABI (clang-cl against
// Wine's C runtime and Windows headers and libc++'s headers), so that those headers fit together:
//   - the C run-time is msvcrt.dll: its headers declare what msvcrt.dll exports, not the
//     universal C run-time's entries (__stdio_common_vsprintf...);
//   - WCHAR is wchar_t, 16 bits wide in this ABI, as the platform's own headers have it (Wine's
//     headers would take char16_t);
//   - on i386 winnt.h defines inline helpers under the names of the 64-bit Interlocked
//     intrinsics, which clang knows as builtins of its own: they take other names here (whoever
//     calls InterlockedAnd64 and its kin still gets winnt.h's helper);
//   - libc++'s <cmath> names the C99 functions that msvcrt's <math.h> does not declare, and its
//     threading support names struct timespec, which msvcrt's <time.h> lacks: they are declared
//     here, and never defined, because nothing of the tree calls them.
#ifndef ZUDIROD_C_RUNTIME_COMPAT_H_
#define ZUDIROD_C_RUNTIME_COMPAT_H_

#define _MSVCR_VER 0
#define WINE_UNICODE_NATIVE

#if defined(__i386__)
#define _InterlockedAnd64 zudirodWinntInterlockedAnd64
#define _InterlockedCompareExchangePointer zudirodWinntInterlockedCompareExchangePointer
#define _InterlockedDecrement64 zudirodWinntInterlockedDecrement64
#define _InterlockedExchangeAdd64 zudirodWinntInterlockedExchangeAdd64
#define _InterlockedExchangePointer zudirodWinntInterlockedExchangePointer
#define _InterlockedIncrement64 zudirodWinntInterlockedIncrement64
#define _InterlockedOr64 zudirodWinntInterlockedOr64
#define _InterlockedXor64 zudirodWinntInterlockedXor64
#endif

// Before <math.h> names them: only the declarations come first.
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

struct timespec {
  time_t tv_sec;
  long tv_nsec;
};

#define ZUDIROD_DECLARE_LONG_DOUBLE_1(name) long double name##l(long double);
#define ZUDIROD_DECLARE_LONG_DOUBLE_2(name) long double name##l(long double, long double);
ZUDIROD_DECLARE_LONG_DOUBLE_1(acos)
ZUDIROD_DECLARE_LONG_DOUBLE_1(acosh)
ZUDIROD_DECLARE_LONG_DOUBLE_1(asin)
ZUDIROD_DECLARE_LONG_DOUBLE_1(asinh)
ZUDIROD_DECLARE_LONG_DOUBLE_1(atan)
ZUDIROD_DECLARE_LONG_DOUBLE_1(atanh)
ZUDIROD_DECLARE_LONG_DOUBLE_1(cbrt)
ZUDIROD_DECLARE_LONG_DOUBLE_1(ceil)
ZUDIROD_DECLARE_LONG_DOUBLE_1(cos)
ZUDIROD_DECLARE_LONG_DOUBLE_1(cosh)
ZUDIROD_DECLARE_LONG_DOUBLE_1(erf)
ZUDIROD_DECLARE_LONG_DOUBLE_1(erfc)
ZUDIROD_DECLARE_LONG_DOUBLE_1(exp)
ZUDIROD_DECLARE_LONG_DOUBLE_1(exp2)
ZUDIROD_DECLARE_LONG_DOUBLE_1(expm1)
ZUDIROD_DECLARE_LONG_DOUBLE_1(fabs)
ZUDIROD_DECLARE_LONG_DOUBLE_1(floor)
ZUDIROD_DECLARE_LONG_DOUBLE_1(lgamma)
ZUDIROD_DECLARE_LONG_DOUBLE_1(log)
ZUDIROD_DECLARE_LONG_DOUBLE_1(log10)
ZUDIROD_DECLARE_LONG_DOUBLE_1(log1p)
ZUDIROD_DECLARE_LONG_DOUBLE_1(log2)
ZUDIROD_DECLARE_LONG_DOUBLE_1(logb)
ZUDIROD_DECLARE_LONG_DOUBLE_1(nearbyint)
ZUDIROD_DECLARE_LONG_DOUBLE_1(sin)
ZUDIROD_DECLARE_LONG_DOUBLE_1(sinh)
ZUDIROD_DECLARE_LONG_DOUBLE_1(sqrt)
ZUDIROD_DECLARE_LONG_DOUBLE_1(tan)
ZUDIROD_DECLARE_LONG_DOUBLE_1(tanh)
ZUDIROD_DECLARE_LONG_DOUBLE_1(tgamma)
ZUDIROD_DECLARE_LONG_DOUBLE_2(atan2)
ZUDIROD_DECLARE_LONG_DOUBLE_2(fdim)
ZUDIROD_DECLARE_LONG_DOUBLE_2(fmax)
ZUDIROD_DECLARE_LONG_DOUBLE_2(fmin)
ZUDIROD_DECLARE_LONG_DOUBLE_2(fmod)
ZUDIROD_DECLARE_LONG_DOUBLE_2(hypot)
ZUDIROD_DECLARE_LONG_DOUBLE_2(nextafter)
ZUDIROD_DECLARE_LONG_DOUBLE_2(pow)
ZUDIROD_DECLARE_LONG_DOUBLE_2(remainder)
#undef ZUDIROD_DECLARE_LONG_DOUBLE_1
#undef ZUDIROD_DECLARE_LONG_DOUBLE_2

long double frexpl(long double, int*);
int ilogbl(long double);
long double ldexpl(long double, int);
long double modfl(long double, long double*);
long double nexttowardl(long double, long double);
long double remquol(long double, long double, int*);
long double scalblnl(long double, long);
long double scalbnl(long double, int);
float acoshf(float);
float asinhf(float);
float atanhf(float);
float erff(float);
float erfcf(float);
float lgammaf(float);
float tgammaf(float);
float fdimf(float, float);
float fmaxf(float, float);
float fminf(float, float);
float nextafterf(float, float);
float nexttowardf(float, long double);
float remainderf(float, float);

#ifdef __cplusplus
}
#endif

#endif  // ZUDIROD_C_RUNTIME_COMPAT_H_
