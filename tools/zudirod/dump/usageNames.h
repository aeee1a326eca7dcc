// The names a client gives its usage codes (`zudirod dump --usage-names`, tRenderOptions), which
// the dump shows beside a control element's usage where the code stands for nothing of the
// component's own. Each name is kept escaped as escapeText escapes outside text, so that the
// outputs can put it as it is.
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
  // Names `usage`, unless it has a name already.
  void add(i32 usage, std::string_view name);
  // The name of `usage`, "" when it has none.
  std::string_view find(i32 usage) const;
  bool empty() const { return names_.empty(); }

 private:
  std::vector<std::pair<i32, std::string>> names_;  // by usage, ascending
};

// Reads the lines of `text`, each "CODE NAME" (a decimal usage code, blanks, the name up to the
// end of the line) or blank or a comment starting with '#', into `names`. Returns 0, or the
// number of the first line that is none of these.
std::size_t readUsageNames(std::string_view text, tUsageNames& names);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_USAGENAMES_H_
