// The streams every build of the component must write alike, whatever its compiler and C++ ABI:
// one filled object of each concrete class, and the file of tests/streams/ that holds the bytes
// the broker's byte stream writer makes of it (writeObject: class name, the object's own form,
// closing). The mingw suite peer_streams_test and the Microsoft ABI program tests/msvc compare
// their own writes with the same files. Needs nothing but the component and the broker, so that
// either build can include it.
#ifndef ZUDIROD_TESTS_PEER_STREAMS_H_
#define ZUDIROD_TESTS_PEER_STREAMS_H_

#include "kaplo/guid.h"
#include "kaplo/object.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

namespace zudirodTest {

using nVELDRA100::tUsageType;

inline tUsageType peerUsage(i32 code) { return static_cast<tUsageType>(code); }

// Text with a unit outside ASCII and one outside the Basic Latin and Latin-1 blocks.
inline nVELDRA100::tWideString peerText() {
  static const char16_t kUnits[] = {u'h', 0x00E9, u'l', u'l', u'o', u' ', 0x4E16};
  return nVELDRA100::tWideString(kUnits, 7);
}

inline nKAPLO100::tGUID peerGuid() {
  return nKAPLO100::tGUID(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF);
}

template <class T>
nVELDRA100::tVector<T> peerVector(T first, T second) {
  nVELDRA100::tVector<T> values;
  values.push_back(first);
  values.push_back(second);
  return values;
}

// One value of every kind a generic description records, and the composite forms.
inline void fillPeer(nVELDRA100::tGenericStatusDescription& d) {
  d.set(peerUsage(1));
  d.set(peerUsage(2), -5);
  d.set(peerUsage(3), peerVector<i32>(7, -8));
  d.set(peerUsage(4), u32{0xFFFFFFFF});
  d.set(peerUsage(5), u64(0x1122334455667788ull));
  d.set(peerUsage(6), peerGuid());
  d.set(peerUsage(8), peerText());
  d.setWithAttributeID(peerUsage(10), 1150);
  d.setWithEnumAttrValue(peerUsage(11), 1250, peerVector<i32>(1, 2));
  d.setAttributeAndCorrespondingValue(1350, u64(0xFFFFFFFF00000001ull));
  d.setAttributeAndCorrespondingValue(1450, peerText());
}

inline void fillPeer(nVELDRA100::tGenericStatusDescriptionWithF64& d) {
  d.set(peerUsage(20), 2.5);
  fillPeer(static_cast<nVELDRA100::tGenericStatusDescription&>(d));
  d.set(peerUsage(21), peerVector<f64>(-0.0, 1e300));
  d.setAttributeAndCorrespondingValue(1550, 1.0 / 3);
}

inline void fillPeer(nVELDRA100::tConflictingAttributesStatusDescription& d) {
  d.set(1100, i32{-7});
  d.set(1200, u32{0x80000000});
  d.set(1300, u64(0x0102030405060708ull));
  d.set(1400, 1.0 / 3);
  d.set(1500, peerText());
}

inline void fillPeer(nVELDRA100::tDeviceGUIDStatusDescription& d) { d.setGUID(peerGuid()); }

inline void fillPeer(nVELDRA100::tVariantAttributeData<i32>& v) { v.initialize(-123456); }
inline void fillPeer(nVELDRA100::tVariantAttributeData<u32>& v) { v.initialize(0xFEDCBA98u); }
inline void fillPeer(nVELDRA100::tVariantAttributeData<u64>& v) {
  v.initialize(u64(0x8000000000000001ull));
}
inline void fillPeer(nVELDRA100::tVariantAttributeData<f64>& v) { v.initialize(-1.0 / 3); }
inline void fillPeer(nVELDRA100::tVariantAttributeData<nVELDRA100::tWideString>& v) {
  v.initialize(peerText());
}

// The file of tests/streams/ that holds the stream of X's filled object.
template <class X>
const char* peerStreamFile();
template <>
inline const char* peerStreamFile<nVELDRA100::tGenericStatusDescription>() {
  return "generic.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tGenericStatusDescriptionWithF64>() {
  return "generic_f64.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tConflictingAttributesStatusDescription>() {
  return "conflicting.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tDeviceGUIDStatusDescription>() {
  return "device_guid.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tVariantAttributeData<i32>>() {
  return "variant_i32.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tVariantAttributeData<u32>>() {
  return "variant_u32.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tVariantAttributeData<u64>>() {
  return "variant_u64.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tVariantAttributeData<f64>>() {
  return "variant_f64.bin";
}
template <>
inline const char* peerStreamFile<nVELDRA100::tVariantAttributeData<nVELDRA100::tWideString>>() {
  return "variant_wide_string.bin";
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_PEER_STREAMS_H_
