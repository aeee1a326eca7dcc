// What the tool shows beside a status code: whether it is an error, a warning or success, and the
// name of its constant, as the component names every code it and the libraries it uses raise
// (getStatusCodeText, statusCodeText.h).
#ifndef ZUDIROD_TOOL_STATUSNAMES_H_
#define ZUDIROD_TOOL_STATUSNAMES_H_

#include <string>
#include <string_view>

#include "qel/types.h"

namespace zudirodTool {

// "error" for a negative code, "warning" for a positive one, "success" for 0.
std::string_view statusKind(i32 code);

// The name of the code's constant ("kStatusStreamTruncated"), "success" for 0, "unknown error"
// or "unknown warning" for a code that nothing raises. Static text.
const char* statusName(i32 code);

// The code followed by its kind and name: "-88404 (error: kStatusStreamTruncated)", "0
// (success)".
std::string statusWithName(i32 code);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_STATUSNAMES_H_
