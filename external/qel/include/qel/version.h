// Versions of the platform layer: tSSVersion, one packed u32, and the layer's own version range.
//
// From the top, bits 31-24 hold the major version, bits 23-20 the minor version, bits 19-16 the
// update, bits 15-14 the release phase (development, alpha, beta, final: written d, a, b, f) and
// bits 13-0 the build. 0x0230C000 is written "2.3.0f0". Versions order as whole packed values
// compared as unsigned numbers; callers never take them apart.
#ifndef QEL_VERSION_H_
#define QEL_VERSION_H_

#include "qel/export.h"
#include "qel/types.h"

// Room for the longest text form ("255.15.15f16383") and its terminator.
constexpr u32 kSSVersionTextSize = 16;

// The codes a version check gives when the wanted range is reversed, lies wholly below the
// installed range, or wholly above it.
constexpr i32 kQelStatusVersionRangeReversed = -50000;
constexpr i32 kQelStatusVersionTooOld = -50253;
constexpr i32 kQelStatusVersionTooNew = -50252;

class QEL_EXPORT tSSVersion {
 public:
  constexpr tSSVersion() : packed_(0) {}
  constexpr explicit tSSVersion(u32 packed) : packed_(packed) {}

  constexpr u32 getPacked() const { return packed_; }

  // Writes the text form, zero-terminated, into the caller's buffer.
  void toString(char (&buffer)[kSSVersionTextSize]) const;

 private:
  u32 packed_;
};

// The result of checking the wanted range [oldest, newest] against the installed range
// [installedOldest, installedCurrent]: kQelStatusVersionRangeReversed when newest is below oldest,
// else kQelStatusVersionTooOld when newest is below installedOldest, else kQelStatusVersionTooNew
// when oldest is above installedCurrent, else 0 (the ranges overlap, ends included).
constexpr i32 qelVersionRangeFit(tSSVersion newest, tSSVersion oldest, tSSVersion installedOldest,
                                 tSSVersion installedCurrent) {
  if (newest.getPacked() < oldest.getPacked()) return kQelStatusVersionRangeReversed;
  if (newest.getPacked() < installedOldest.getPacked()) return kQelStatusVersionTooOld;
  if (oldest.getPacked() > installedCurrent.getPacked()) return kQelStatusVersionTooNew;
  return 0;
}

// A library's installed version range, which its test control may replace and restore. It is
// constant-initialised, so it is ready for modules that check it while they load.
class tInstalledVersionRange {
 public:
  constexpr tInstalledVersionRange(u32 current, u32 oldestCompatible)
      : ownCurrent_(current),
        ownOldestCompatible_(oldestCompatible),
        current_(current),
        oldestCompatible_(oldestCompatible) {}

  constexpr tSSVersion current() const { return tSSVersion(current_); }
  constexpr tSSVersion oldestCompatible() const { return tSSVersion(oldestCompatible_); }
  // qelVersionRangeFit of the wanted range against this one.
  constexpr i32 fit(tSSVersion newest, tSSVersion oldest) const {
    return qelVersionRangeFit(newest, oldest, oldestCompatible(), current());
  }

  void replace(tSSVersion current, tSSVersion oldestCompatible) {
    current_ = current.getPacked();
    oldestCompatible_ = oldestCompatible.getPacked();
  }
  void restore() { replace(tSSVersion(ownCurrent_), tSSVersion(ownOldestCompatible_)); }

 private:
  u32 ownCurrent_;
  u32 ownOldestCompatible_;
  u32 current_;
  u32 oldestCompatible_;
};

// The platform layer's current version and the oldest version whose clients it still serves.
QEL_EXPORT tSSVersion qelGetCurrentVersion();
QEL_EXPORT tSSVersion qelGetOldestCompatibleVersion();

// Checks the range of platform-layer versions a caller wants, [oldest, newest], against the
// installed range by qelVersionRangeFit and returns the code.
QEL_EXPORT i32 qelCompareVersion(tSSVersion newest, tSSVersion oldest);

#endif  // QEL_VERSION_H_
