// tStatus2: a status record. A code (negative error, positive warning, 0 success) and an owned
// implementation object that names where the code was raised and holds the status description
// attached to it, if any. The code is kept even when the implementation object cannot be
// allocated, so a shortage of memory never loses a failure.
//
// The status merge rule: a new code c replaces the current code k when c is not 0 and either k
// is 0, or k is positive and c negative. setCode and mergeFrom follow it.
#ifndef HALVEK_STATUS_H_
#define HALVEK_STATUS_H_

#include "halvek/export.h"
#include "qel/types.h"

namespace nKAPLO100 {
class iObjectWriter;
class iObjectReader;
}  // namespace nKAPLO100

namespace nHALVEK100 {

class iStatus2Description;

// readExternal found a presence flag other than 0, 1 or 2 in a record's stream form.
constexpr i32 kStatusBadRecordForm = -88501;
// readExternal found an object that is not a status description where a record's stream form
// holds its description.
constexpr i32 kStatusNotADescription = -88502;

// A description shared by the copies of one record (status.cpp).
struct tSharedDescription;

// Where a code was raised, and the description attached to it (null for none). Names longer
// than the fields are cut short.
struct tStatus2Implementation {
  i32 code;
  u32 line;
  char component[32];
  char file[64];
  tSharedDescription* description;
};

class HALVEK_EXPORT tStatus2 {
 public:
  tStatus2() : implementation_(nullptr), code_(0) {}
  // A record that holds no implementation object has nothing to release.
  ~tStatus2() {
    if (implementation_ != nullptr) reset();
  }
  tStatus2(const tStatus2&) = delete;
  tStatus2& operator=(const tStatus2&) = delete;

  i32 getCode() const { return code_; }
  bool isFatal() const { return code_ < 0; }
  bool isNotFatal() const { return code_ >= 0; }
  const tStatus2Implementation* getImplementationObject() const { return implementation_; }
  // The description attached to the status, or null. It stays valid while the record (or a copy
  // of it) holds it, and is not to be changed: the copies of a record share it.
  const iStatus2Description* getDescription() const;

  // The code itself, for platform operations that report into a plain status.
  i32& plainStatus() { return code_; }

  // Takes `code` if the merge rule lets it replace the current code.
  void setCode(i32 code, const char* component, const char* file, u32 line);
  // Takes `other` if the merge rule lets its code replace the current code.
  void mergeFrom(const tStatus2& other);
  // Releases the implementation object and the description it holds; the code becomes 0.
  void reset();

  // Replaces the record with `code` raised at (component, file, line) and `description`
  // attached (null for none). The record takes the description, which comes from
  // iStatus2Description's operator new (as the broker's factories make descriptions), and
  // deletes it when the last copy of the record lets it go. A record of code 0, or one without
  // storage for its implementation object, keeps no description: it deletes it at once.
  void _allocateImplementationObject(i32 code, const char* component, const char* file, u32 line,
                                     iStatus2Description* description);
  // Makes this record a copy of `other`. The copy shares other's description rather than
  // cloning it: copying a record then never fails for want of storage for the description, and
  // never calls the description's own code. Neither record hands the description out but as
  // const, and the last of them to let it go deletes it; a reference count, safe across
  // threads, tells which.
  void _assign(const tStatus2& other);

  // Stream form: the code (writeI32); then 0 (writeU32) when there is no implementation object,
  // or 1 followed by the component and file names (wide strings) and the line (writeU32), or,
  // when a description is attached, 2 followed by the same and the description as an object
  // (writeObject). readExternal replaces the record only when every read succeeded: an object
  // that is not a description is refused (kStatusNotADescription) and given back to its class,
  // and a shortage of storage for a description read back is reported (kQelStatusOutOfMemory).
  // A code of 0 read back holds no implementation object and no description, and names longer
  // than the fields are cut short. Descriptions nest inside records as the reader nests objects,
  // as deep as it lets them.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status);

 private:
  // Holds `description` (one share of it) and the place, in the implementation object; without
  // storage for that object only the code stays.
  void place(i32 code, const char* component, const char* file, u32 line,
             tSharedDescription* description);
  // Whether the record has an implementation object, allocating one if need be.
  bool holdImplementation();

  tStatus2Implementation* implementation_;
  i32 code_;
};

}  // namespace nHALVEK100

#endif  // HALVEK_STATUS_H_
