/*
 * Keeps one GUID with a validity number that starts at 1, and copies, compares and streams the two
 * together. The stream form has no tags of its own here, so readExternal must take the validity
 * and then the GUID, in the order writeExternal puts them.
 */
#include "zudirod/tDeviceGUIDStatusDescription.h"

namespace nVELDRA100 {

ZUDIROD_DEFINE_OBJECT_GLUE(tDeviceGUIDStatusDescription)

tDeviceGUIDStatusDescription::tDeviceGUIDStatusDescription() : validity_(1) {}

tDeviceGUIDStatusDescription::tDeviceGUIDStatusDescription(const nKAPLO100::tGUID& guid)
    : guid_(guid), validity_(1) {}

// The tObject base starts out default-constructed; assign then copies its content and replaces the
// initial 1 with the source's validity.
tDeviceGUIDStatusDescription::tDeviceGUIDStatusDescription(
    const tDeviceGUIDStatusDescription& source)
    : nKAPLO100::tObject(), nHALVEK100::iStatus2Description(), validity_(1) {
  assign(source);
}

tDeviceGUIDStatusDescription::~tDeviceGUIDStatusDescription() = default;

void tDeviceGUIDStatusDescription::setGUID(const nKAPLO100::tGUID& guid) { guid_ = guid; }

u32 tDeviceGUIDStatusDescription::operator==(const tDeviceGUIDStatusDescription& other) const {
  // The same GUID with a different validity compares unequal.
  return validity_ == other.validity_ && guid_.hasSameValue(other.guid_) ? 1 : 0;
}

void tDeviceGUIDStatusDescription::writeExternal(nKAPLO100::iObjectWriter& writer,
                                                 i32& status) const {
  if (status < 0) return;
  writer.writeU32(validity_, status);
  guid_.writeExternal(writer, status);
}

void tDeviceGUIDStatusDescription::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  if (status < 0) return;
  validity_ = reader.readU32(status);
  guid_.readExternal(reader, status);
}

void tDeviceGUIDStatusDescription::assign(const tDeviceGUIDStatusDescription& source) {
  if (&source == this) return;
  nKAPLO100::tObject::operator=(source);
  setGUID(source.guid_);
  validity_ = source.validity_;
}

}  // namespace nVELDRA100
