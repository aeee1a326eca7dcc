#include "statusNames.h"

#include <cstring>

#include "zudirod/statusCodeText.h"

namespace zudirodTool {

const char* statusKind(i32 code) {
  if (code < 0) return "error";
  return code > 0 ? "warning" : "success";
}

const char* statusName(i32 code) { return nVELDRA100::getStatusCodeText(code).name; }

std::string statusWithName(i32 code) {
  const char* kind = statusKind(code);
  const char* name = statusName(code);
  std::string text = std::to_string(code) + " (" + kind;
  if (std::strcmp(kind, name) != 0) text += std::string(": ") + name;
  return text + ")";
}

}  // namespace zudirodTool
