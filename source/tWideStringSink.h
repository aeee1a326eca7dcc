// tWideStringSink: receives one string from the broker's readWideString into a tWideString.
// A string that gets no storage stays empty with its failure flag set and is remembered as a
// shortage; the reader then drops its units. A length beyond what a wide string may hold is
// refused the same way rather than halting the system, since it comes from outside input.
#ifndef ZUDIROD_TWIDESTRINGSINK_H_
#define ZUDIROD_TWIDESTRINGSINK_H_

#include "kaplo/stream.h"
#include "zudirod/tString.h"

namespace nVELDRA100 {

class tWideStringSink final : public nKAPLO100::iWideStringSink {
 public:
  explicit tWideStringSink(tWideString& target) : target_(target) {}

  char16_t* prepareUnits(u32 length) override {
    if (length > kMaxWideStringLength || !target_.resize(length)) {
      shortage_ = true;
      return nullptr;
    }
    return target_.begin();
  }

  bool shortage() const { return shortage_; }

 private:
  tWideString& target_;
  bool shortage_ = false;
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_TWIDESTRINGSINK_H_
