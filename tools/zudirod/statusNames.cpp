/*
 * Describes a status code by its sign, its constant's name, or both in one text.
 */
#include "tools/zudirod/statusNames.h"

#include "zudirod/statusCodeText.h"

namespace zudirodTool {

std::string_view statusKind(i32 code) {
  if (code < 0) return "error";
  return code > 0 ? "warning" : "success";
}

const char* statusName(i32 code) { return nVELDRA100::getStatusCodeText(code).name; }

std::string statusWithName(i32 code) {
  const std::string_view kind = statusKind(code);
  const std::string_view name = statusName(code);
  std::string text = std::to_string(code) + " (" + std::string(kind);
  // For 0 the kind and the name are the same word, which is then written once.
  if (kind != name) text += ": " + std::string(name);
  return text + ")";
}

}  // namespace zudirodTool
