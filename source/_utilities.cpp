#include "_utilities.h"

#include "report.h"

namespace nVELDRA100 {

namespace {
constexpr const char* kSourceFile = "_utilities";
}  // namespace

void convertNarrowToWideString(const tNarrowString& source, tWideString& target,
                               nHALVEK100::tStatus2& status) {
  checkContainer(source, status, kSourceFile, __LINE__);
  target.clear();
  const bool room = target.reserve(source.size());
  checkContainer(target, status, kSourceFile, __LINE__);
  if (!room) return;
  for (unsigned char byte : source) target.push_back(static_cast<char16_t>(byte));
}

}  // namespace nVELDRA100
