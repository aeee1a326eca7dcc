// tStatus2: a status record. A code (negative error, positive warning, 0 success) and an owned
// implementation object that names where the code was raised. The code is kept even when the
// implementation object cannot be allocated, so a shortage of memory never loses a failure.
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

// readExternal found a presence flag other than 0 or 1 in a record's stream form.
constexpr i32 kStatusBadRecordForm = -88501;

// Where a code was raised. Names longer than the fields are cut short.
struct tStatus2Implementation {
  i32 code;
  u32 line;
  char component[32];
  char file[64];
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

  // The code itself, for platform operations that report into a plain status.
  i32& plainStatus() { return code_; }

  // Takes `code` if the merge rule lets it replace the current code.
  void setCode(i32 code, const char* component, const char* file, u32 line);
  // Takes `other` if the merge rule lets its code replace the current code.
  void mergeFrom(const tStatus2& other);
  // Releases the implementation object; the code becomes 0.
  void reset();

  // Replaces the record with `code` raised at (component, file, line). `description` is the
  // description attached to the status; this library keeps none.
  void _allocateImplementationObject(i32 code, const char* component, const char* file, u32 line,
                                     iStatus2Description* description);
  // Makes this record a copy of `other`.
  void _assign(const tStatus2& other);

  // Stream form: the code (writeI32); then 0 (writeU32) when there is no implementation object,
  // or 1 followed by the component and file names (wide strings) and the line (writeU32).
  // readExternal replaces the record only when every read succeeded; a code of 0 read back
  // holds no implementation object, and names longer than the fields are cut short.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status);

 private:
  tStatus2Implementation* implementation_;
  i32 code_;
};

}  // namespace nHALVEK100

#endif  // HALVEK_STATUS_H_
