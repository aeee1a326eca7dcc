// tDeviceGUIDStatusDescription: names the device a status concerns by its GUID.
//
// The description holds the device's GUID and a validity word, 1 for every description built
// from nothing or from a GUID; only a stream (or a copy of a description read from one) can
// give it another value, and no operation of the class tests it. It has no status record of
// its own: its stream operations leave the writer's and reader's failures in the caller's
// status, and it raises no code of its own.
//
// Stream form: the validity word (writeU32), then the GUID in the broker's own form of it,
// written in place rather than as an object.
#ifndef ZUDIROD_TDEVICEGUIDSTATUSDESCRIPTION_H_
#define ZUDIROD_TDEVICEGUIDSTATUSDESCRIPTION_H_

#include "halvek/description.h"
#include "kaplo/guid.h"
#include "kaplo/stream.h"
#include "qel/types.h"
#include "zudirod/internal/classGlue.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

class ZUDIROD_EXPORT tDeviceGUIDStatusDescription : public nHALVEK100::iStatus2Description {
  ZUDIROD_OBJECT_GLUE(tDeviceGUIDStatusDescription, nHALVEK100::iStatus2Description,
                      tDescriptionAllocation, "nVELDRA100::tDeviceGUIDStatusDescription")

 public:
  // A GUID of 16 zero bytes.
  tDeviceGUIDStatusDescription();
  explicit tDeviceGUIDStatusDescription(const nKAPLO100::tGUID& guid);
  // Takes the source's broker part, GUID and validity word.
  tDeviceGUIDStatusDescription(const tDeviceGUIDStatusDescription& source);
  ~tDeviceGUIDStatusDescription() override;

  // Replaces the GUID; the validity word stays as it is.
  void setGUID(const nKAPLO100::tGUID& guid);
  const nKAPLO100::tGUID& getGUID() const { return guid_; }
  const u32& isValid() const { return validity_; }

  // 1 when the validity words are equal and the GUIDs hold the same 16 bytes, else 0.
  u32 operator==(const tDeviceGUIDStatusDescription& other) const;

  // Write and read the stream form above, nothing when `status` holds an error already; the
  // writer's or reader's failure lands in `status`. A read replaces the validity word and then
  // the GUID with what the stream gives, as far as it gets.
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override;

  void _assignForClone(const tDeviceGUIDStatusDescription& source) { assign(source); }

 private:
  // Takes the source's broker part, GUID and validity word; nothing when source is this.
  void assign(const tDeviceGUIDStatusDescription& source);

  nKAPLO100::tGUID guid_;
  u32 validity_;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TDEVICEGUIDSTATUSDESCRIPTION_H_
