// tConflictingAttributesStatusDescription: the attributes whose settings conflict, each by its
// attribute ID and with the value it held, in the order they were reported.
//
// Each value is a variant value object (tVariantAttributeData) that the description makes
// through the broker by class, owns, and hands back to its class when it lets it go. An entry
// whose value object could not be made or read has an absent (null) value. Attribute IDs need
// not be distinct; nothing sorts, merges or replaces entries.
//
// The description carries its own status record: failures of its own operations land there by
// the status merge rule, a list that got no storage as kStatusContainerFailure. A description whose
// record holds an error is not copied: copies and clones of it come out empty with a success
// record.
//
// Stream form: the entry count (writeU32); per entry the attribute ID (writeI32) and a presence
// flag (writeU32), 1 followed by the value object (writeObject) or 0 alone; then the status
// record.
#ifndef ZUDIROD_TCONFLICTINGATTRIBUTESSTATUSDESCRIPTION_H_
#define ZUDIROD_TCONFLICTINGATTRIBUTESSTATUSDESCRIPTION_H_

#include <utility>

#include "halvek/description.h"
#include "halvek/status.h"
#include "kaplo/stream.h"
#include "qel/types.h"
#include "zudirod/iVariantData.h"
#include "zudirod/internal/classGlue.h"
#include "zudirod/tString.h"
#include "zudirod/tVector.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

typedef std::pair<i32, iVariantData*> tAttributeData;  // attribute ID, value object or null
typedef tVector<tAttributeData> tAttributeDataVector;

class ZUDIROD_EXPORT tConflictingAttributesStatusDescription
    : public nHALVEK100::iStatus2Description {
  ZUDIROD_OBJECT_GLUE(tConflictingAttributesStatusDescription, nHALVEK100::iStatus2Description,
                      tDescriptionAllocation, "nVELDRA100::tConflictingAttributesStatusDescription")

 public:
  // Hands every value object back to its class, empties the list and returns the status record
  // to success. The list's failure flag stays set.
  virtual void clear();

  tConflictingAttributesStatusDescription();
  // Copies the entries (each value object cloned) and the status record of `source`, unless
  // that record holds an error: then the copy is empty with a success record.
  tConflictingAttributesStatusDescription(const tConflictingAttributesStatusDescription& source);
  ~tConflictingAttributesStatusDescription() override;

  // Each appends (attributeID, a new value object holding `value`). When the value object
  // cannot be made the entry is appended with an absent value and the failure is recorded.
  void set(i32 attributeID, i32 value);
  void set(i32 attributeID, u32 value);
  void set(i32 attributeID, u64 value);
  void set(i32 attributeID, f64 value);
  void set(i32 attributeID, const tWideString& value);

  // The entries; the description keeps the value objects.
  const tAttributeDataVector& getAttributeData() const { return attributes_; }
  const nHALVEK100::tStatus2& getStatus() const { return status_; }
  // 1 while the status record holds no error, else 0.
  u32 isValid() const { return status_.getCode() < 0 ? 0 : 1; }

  // 1 when both hold, position by position, the same attribute IDs with present and equal
  // values, else 0. Status records are not compared; an absent value equals nothing.
  u32 operator==(const tConflictingAttributesStatusDescription& other) const;

  // Writes the stream form above; a failure of the writer lands in `status`.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override;
  // Replaces the content with the stream's. Reading stops at the first failure in `status`
  // and leaves the description empty; an object that is not a variant value gives
  // kStatusWrongClass there.
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override;

  void _assignForClone(const tConflictingAttributesStatusDescription& source) { _copyFrom(source); }

 protected:
  // Reports kStatusContainerFailure when the list's failure flag is set.
  void _checkInternalSTLStatus();

 private:
  // The copy step of the copy constructor and of clone.
  void _copyFrom(const tConflictingAttributesStatusDescription& source);
  template <class T>
  void _appendNewValue(i32 attributeID, const T& value);
  // Appends (attributeID, value); when the list cannot grow, value goes back to its class.
  bool _append(i32 attributeID, iVariantData* value);

  nHALVEK100::tStatus2 status_;
  tAttributeDataVector attributes_;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TCONFLICTINGATTRIBUTESSTATUSDESCRIPTION_H_
