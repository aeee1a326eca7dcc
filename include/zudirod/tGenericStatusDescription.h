// tGenericStatusDescription: typed values recorded under client-defined usage codes.
//
// Values go into one vector per kind (i32, u32, u64, GUID, wide string); a control vector keeps
// one element (usage, data type, count) per recording call, in call order. Walking the control
// vector and taking from each value vector the number of entries an element's data type calls
// for (count, count + 1 for kDataTypeEnumAttrValue, none for kDataTypeNone) yields exactly the
// values, in order, and every attribute-name element is followed by the value element it names,
// for as long as the description is valid, whatever changed it: a stream that breaks either reads
// as invalid (kStatusInconsistentContent), and a read that fails leaves the description empty.
// f64 values are the exception tValueCursor.h describes: a copy or assignment keeps the whole
// control vector, so a plain copy of an f64 description keeps f64 elements it has no values for.
//
// The description carries its own status record. Every failure of its own operations lands
// there by the status merge rule; a container that got no storage is reported as
// kStatusContainerFailure. Once the record holds an error the description is invalid and recording
// does nothing. Nothing throws.
#ifndef ZUDIROD_TGENERICSTATUSDESCRIPTION_H_
#define ZUDIROD_TGENERICSTATUSDESCRIPTION_H_

#include "halvek/description.h"
#include "halvek/status.h"
#include "kaplo/guid.h"
#include "kaplo/stream.h"
#include "qel/types.h"
#include "zudirod/internal/classGlue.h"
#include "zudirod/tString.h"
#include "zudirod/tVector.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

// What recorded values stand for. The codes are the clients'; the component stores them
// unexamined, except for its own two.
enum tUsageType : i32 {
  kUsageAttributeName = 43,       // the attribute-ID element before a corresponding value
  kUsageCorrespondingValue = 83,  // the value that follows it
};

// Data-type codes of control elements.
constexpr i32 kDataTypeNone = -1;
constexpr i32 kDataTypeI32 = 0;
constexpr i32 kDataTypeU32 = 1;
constexpr i32 kDataTypeF64 = 2;
constexpr i32 kDataTypeGUID = 3;
constexpr i32 kDataTypeWideString = 4;
constexpr i32 kDataTypeU64 = 6;
constexpr i32 kDataTypeAttributeID = 7;
constexpr i32 kDataTypeAttributeName = 8;
constexpr i32 kDataTypeEnumAttrValue = 9;

struct _tUsageAndDataType {
  tUsageType usage;
  i32 dataType;
  u32 count;
};

typedef tVector<_tUsageAndDataType> tUsageAndDataTypeVector;
typedef tVector<i32> tI32Vector;
typedef tVector<u32> tU32Vector;
typedef tVector<u64> tU64Vector;
typedef tVector<nKAPLO100::tGUID> tGUIDVector;
typedef tVector<tWideString> tWideStringVector;
typedef tVector<tNarrowString> tNarrowStringVector;

class ZUDIROD_EXPORT tGenericStatusDescription : public nHALVEK100::iStatus2Description {
  ZUDIROD_OBJECT_GLUE(tGenericStatusDescription, nHALVEK100::iStatus2Description,
                      tDescriptionAllocation, "nVELDRA100::tGenericStatusDescription")

 public:
  // Empties every vector and returns the status record to success. Failure flags stay set.
  virtual void clear();

  tGenericStatusDescription();
  // An empty description that then takes `source` by assignment.
  tGenericStatusDescription(const tGenericStatusDescription& source);
  ~tGenericStatusDescription() override;

  // Takes `source`'s values and control elements when it is valid, and merges its status record
  // in either way. An f64 target takes the f64 values of an f64 source, and drops its own for a
  // plain one; a plain target keeps the f64 elements without their values.
  tGenericStatusDescription& operator=(const tGenericStatusDescription& source);
  // 1 when both are invalid, or both valid with equal control and value vectors; else 0.
  u32 operator==(const tGenericStatusDescription& other) const;

  // Recording. Each call appends one control element (usage, data type, count) and its values,
  // and does nothing once the description is invalid. Every one fails the same way: a vector or
  // string argument whose failure flag is set, or an append that gets no storage, makes the
  // description invalid with kStatusContainerFailure (a flagged argument does so even over a
  // warning); what was appended before the failure stays.

  // An element of kDataTypeNone: the usage alone, no value.
  void set(tUsageType usage);
  // One value or a vector of values (count n, 0 for an empty vector) of kDataTypeI32,
  // kDataTypeU32, kDataTypeU64 or kDataTypeGUID, by the argument's type.
  void set(tUsageType usage, i32 value);
  void set(tUsageType usage, const tI32Vector& values);
  void set(tUsageType usage, u32 value);
  void set(tUsageType usage, const tU32Vector& values);
  void set(tUsageType usage, u64 value);
  void set(tUsageType usage, const tU64Vector& values);
  void set(tUsageType usage, const nKAPLO100::tGUID& value);
  void set(tUsageType usage, const tGUIDVector& values);
  // One string or a vector of strings, of kDataTypeWideString, stored with tabs and line feeds
  // replaced by spaces; an 8-bit string is widened one unit per byte first. A working copy that
  // gets no storage fails as an append does.
  void set(tUsageType usage, const tWideString& value);
  void set(tUsageType usage, const tWideStringVector& values);
  void set(tUsageType usage, const tNarrowString& value);
  void set(tUsageType usage, const tNarrowStringVector& values);
  // Attribute IDs, of kDataTypeAttributeID.
  void setWithAttributeID(tUsageType usage, i32 attributeID);
  void setWithAttributeID(tUsageType usage, const tI32Vector& attributeIDs);
  // Enumerated values of one attribute, of kDataTypeEnumAttrValue: count n, and n + 1 i32
  // entries, the attribute ID first.
  void setWithEnumAttrValue(tUsageType usage, i32 attributeID, i32 value);
  void setWithEnumAttrValue(tUsageType usage, i32 attributeID, const tI32Vector& values);
  // An attribute and its value: the attribute-name element (kUsageAttributeName,
  // kDataTypeAttributeName, 1) with the ID, then the value element under
  // kUsageCorrespondingValue (an i32 value as an enumerated value of the attribute, the others by
  // their type). A failure between the two leaves the name without its value, in a description
  // that is then invalid.
  void setAttributeAndCorrespondingValue(i32 attributeID, i32 value);
  void setAttributeAndCorrespondingValue(i32 attributeID, const tI32Vector& values);
  void setAttributeAndCorrespondingValue(i32 attributeID, u32 value);
  void setAttributeAndCorrespondingValue(i32 attributeID, const tU32Vector& values);
  void setAttributeAndCorrespondingValue(i32 attributeID, u64 value);
  void setAttributeAndCorrespondingValue(i32 attributeID, const tU64Vector& values);
  void setAttributeAndCorrespondingValue(i32 attributeID, const tWideString& value);
  void setAttributeAndCorrespondingValue(i32 attributeID, const tWideStringVector& values);

  // What was recorded, as stored: the control elements and the value vectors (tRecordedEntries.h
  // walks them entry by entry), and the status record.
  const tUsageAndDataTypeVector& getUsageAndDataTypeVector() const { return control_; }
  const tI32Vector& getI32Vector() const { return i32s_; }
  const tU32Vector& getU32Vector() const { return u32s_; }
  const tU64Vector& getU64Vector() const { return u64s_; }
  const tGUIDVector& getGUIDVector() const { return guids_; }
  const tWideStringVector& getWideStringVector() const { return wideStrings_; }
  const nHALVEK100::tStatus2& getStatus() const { return status_; }
  // 1 while the status record holds no error, else 0.
  u32 isValid() const { return status_.getCode() < 0 ? 0 : 1; }

  // The externalized form: each value vector as a count and its values, the control vector,
  // then the status record. A read that fails (`status` negative) leaves the description empty
  // and valid.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override;

  // The assignment clone() fills the new description with (the object-model glue calls it).
  void _assignForClone(const tGenericStatusDescription& source) { *this = source; }

 protected:
  void _addUsageAndDataTypeControlElement(tUsageType usage, i32 dataType, u32 count);
  void _addAttributeNameBeforeCorrespondingValue(i32 attributeID);
  // Reports kStatusContainerFailure for every container whose failure flag is set.
  void _checkInternalSTLStatus();

  // Fields 1 to 13 of the stream form and the container check; readExternal and the f64
  // class's readExternal then conclude the read.
  void _readBaseForm(nKAPLO100::iObjectReader& reader, i32& status);
  // Empties a description whose read failed (`status` negative); marks a read one whose
  // control elements do not account for its values invalid with kStatusInconsistentContent.
  // `f64Count` is the number of f64 values read, or null for a description without them.
  void _concludeRead(i32 status, const u32* f64Count);

  nHALVEK100::tStatus2 status_;

 private:
  struct tNoCheck {};
  // Every container empty and clear, no check made.
  explicit tGenericStatusDescription(tNoCheck);

  // Recording steps shared by the scalar, vector and string forms. Each append is followed by
  // a check of the vector it went to.
  template <class T>
  void _recordValue(tUsageType usage, i32 dataType, const T& value, tVector<T>& target);
  template <class T>
  void _recordValues(tUsageType usage, i32 dataType, const tVector<T>& values, tVector<T>& target);
  template <class T>
  void _appendValues(const tVector<T>& values, tVector<T>& target);
  // One control element with its value or values (all or none), without a status test.
  template <class T>
  void _appendElementAndValue(tUsageType usage, i32 dataType, const T& value, tVector<T>& target);
  template <class T>
  void _appendElementAndValues(tUsageType usage, i32 dataType, const tVector<T>& values,
                               tVector<T>& target);
  // setAttributeAndCorrespondingValue's shared first steps; false when the value must not follow.
  template <class tValue>
  bool _beginAttributeAndValue(i32 attributeID, const tValue& value);
  // Checks a working copy (for a vector, also that every string in it got its storage); false
  // once the status holds an error.
  bool _checkWorkingCopy(const tWideString& copy);
  bool _checkWorkingCopy(const tWideStringVector& copy, const tWideStringVector& source);
  // Moves the (already cleaned) strings in and checks the wide-string vector.
  void _appendCleanedStrings(tWideStringVector& cleaned);
  // Takes the source's control elements, keeping them true to the f64 values the target holds.
  void _assignControl(const tGenericStatusDescription& source);

  tUsageAndDataTypeVector control_;
  tI32Vector i32s_;
  tU32Vector u32s_;
  tU64Vector u64s_;
  tGUIDVector guids_;
  tWideStringVector wideStrings_;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TGENERICSTATUSDESCRIPTION_H_
