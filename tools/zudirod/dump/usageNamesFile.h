// The text of a file of usage names for `zudirod dump --usage-names` (usageNames.h).
#ifndef ZUDIROD_TOOL_USAGENAMESFILE_H_
#define ZUDIROD_TOOL_USAGENAMESFILE_H_

#include <cstddef>
#include <string_view>

#include "tools/zudirod/dump/usageNames.h"

namespace zudirodTool {

// Reads the lines of `text`, each "CODE NAME" (a decimal usage code, blanks, the name up to the
// end of the line) or blank or a comment starting with '#', into `names`. Returns 0, or the
// number of the first line that is none of these. Throws std::bad_alloc when memory runs out.
std::size_t readUsageNames(std::string_view text, tUsageNames& names);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_USAGENAMESFILE_H_
