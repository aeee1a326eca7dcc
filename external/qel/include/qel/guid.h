// The platform layer's GUID: the 16 bytes of a GUID as four 32-bit words, in memory order.
#ifndef QEL_GUID_H_
#define QEL_GUID_H_

#include "qel/types.h"

struct tSSGUID {
  u32 word[4];
};

inline bool operator==(const tSSGUID& a, const tSSGUID& b) {
  return a.word[0] == b.word[0] && a.word[1] == b.word[1] && a.word[2] == b.word[2] &&
         a.word[3] == b.word[3];
}
inline bool operator!=(const tSSGUID& a, const tSSGUID& b) { return !(a == b); }

#endif  // QEL_GUID_H_
