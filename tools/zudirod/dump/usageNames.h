// The names a client gives its usage codes (`zudirod dump --usage-names`, tRenderOptions), which
// the dump shows beside a control element's usage where the code stands for nothing of the
// component's own. Each name is kept escaped as escapeText escapes outside text, so that the
// outputs can put it as it is. Nothing throws, so that no exception leaves the renderer library.
#ifndef ZUDIROD_TOOL_USAGENAMES_H_
#define ZUDIROD_TOOL_USAGENAMES_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qel/types.h"

namespace zudirodTool {

class tUsageNames {
 public:
  // Names `usage`, unless it has a name already; false when memory ran out.
  bool add(i32 usage, std::string_view name);
  // The name of `usage`, "" when it has none.
  std::string_view find(i32 usage) const;
  bool empty() const { return names_.empty(); }

 private:
  std::vector<std::pair<i32, std::string>> names_;  // by usage, ascending
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_USAGENAMES_H_
