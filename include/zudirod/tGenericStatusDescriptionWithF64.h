// tGenericStatusDescriptionWithF64: the generic status description with one more value vector,
// for f64 values, recorded under kDataTypeF64.
//
// Everything of tGenericStatusDescription stays available. The stream form puts the f64 values
// (a count, then each value) before the base's form. Comparison looks at the f64 values first,
// with floating-point equality (a NaN equals nothing, +0.0 equals -0.0), and only then at the
// base. Unlike the base, assignment ignores an invalid source entirely, so a copy or a clone of
// an invalid description is empty and valid.
#ifndef ZUDIROD_TGENERICSTATUSDESCRIPTIONWITHF64_H_
#define ZUDIROD_TGENERICSTATUSDESCRIPTIONWITHF64_H_

#include "zudirod/tGenericStatusDescription.h"

namespace nVELDRA100 {

typedef tVector<f64> tF64Vector;

class ZUDIROD_EXPORT tGenericStatusDescriptionWithF64 : public tGenericStatusDescription {
  ZUDIROD_OBJECT_GLUE(tGenericStatusDescriptionWithF64, tGenericStatusDescription,
                      tDescriptionAllocation, "nVELDRA100::tGenericStatusDescriptionWithF64")

 public:
  // Empties the f64 values and everything of the base; failure flags stay set.
  void clear() override;

  tGenericStatusDescriptionWithF64();
  // An empty description that then takes `source` by assignment.
  tGenericStatusDescriptionWithF64(const tGenericStatusDescriptionWithF64& source);
  ~tGenericStatusDescriptionWithF64() override;

  // Takes `source` whole when it is valid; an invalid source changes nothing. Assigned through
  // the base's static type, the description takes the f64 values of an f64 source and drops its
  // own for a plain one.
  tGenericStatusDescriptionWithF64& operator=(const tGenericStatusDescriptionWithF64& source);
  // 1 when the f64 values are equal and the base compares equal; else 0.
  u32 operator==(const tGenericStatusDescriptionWithF64& other) const;

  // Recording f64 values, of kDataTypeF64, beside every form of the base: one value or a vector
  // (count n), or an attribute and its f64 value. They fail as the base's forms do.
  using tGenericStatusDescription::set;
  using tGenericStatusDescription::setAttributeAndCorrespondingValue;
  void set(tUsageType usage, f64 value);
  void set(tUsageType usage, const tF64Vector& values);
  void setAttributeAndCorrespondingValue(i32 attributeID, f64 value);
  void setAttributeAndCorrespondingValue(i32 attributeID, const tF64Vector& values);

  const tF64Vector& getF64Vector() const { return f64s_; }

  // The f64 count and values, then the base's form.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override;

  // The assignment clone() fills the new description with (the object-model glue calls it).
  void _assignForClone(const tGenericStatusDescriptionWithF64& source) { *this = source; }

 protected:
  // Reports kStatusContainerFailure for the f64 vector and then for every container of the base.
  void _checkInternalSTLStatus();

 private:
  friend class tGenericStatusDescription;

  // The f64 part of an assignment: `source`'s f64 values, or none when the source has none
  // (null). Checks the f64 vector.
  void _assignF64Values(const tGenericStatusDescriptionWithF64* source);
  // Appends the values (all or none) and checks the f64 vector.
  void _appendF64Values(const tF64Vector& values);

  tF64Vector f64s_;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TGENERICSTATUSDESCRIPTIONWITHF64_H_
