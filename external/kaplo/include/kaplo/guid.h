// The broker's GUID object: 16 bytes held as four 32-bit words in memory order, zero after
// default construction. Its stream form is the four words, each written with writeU32.
#ifndef KAPLO_GUID_H_
#define KAPLO_GUID_H_

#include "kaplo/export.h"
#include "kaplo/object.h"

namespace nKAPLO100 {

class KAPLO_EXPORT tGUID : public virtual iExternalizable {
 public:
  static u32 ___classID;

  tGUID() : value{0, 0, 0, 0} {}
  tGUID(u32 word0, u32 word1, u32 word2, u32 word3) : value{word0, word1, word2, word3} {}
  // Copies the value and the tObject part.
  tGUID(const tGUID& other);
  tGUID& operator=(const tGUID& other);
  ~tGUID() override;

  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override;
  void* ___ZERAZADynamicCast(const u32* classIdentity) override;
  static const void* ___ZERAZACast(const tGUID* object, const u32* classIdentity);
  static void* ___ZERAZACast(tGUID* object, const u32* classIdentity);

  // True when all 16 bytes are equal; the tObject parts take no part.
  bool hasSameValue(const tGUID& other) const;

  u32 value[4];
};

}  // namespace nKAPLO100

#endif  // KAPLO_GUID_H_
