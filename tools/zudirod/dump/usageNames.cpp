/*
 * Keeps usage names in a vector sorted by code, which add preserves by inserting at the lower
 * bound and find relies on for its binary search.
 */
#include "tools/zudirod/dump/usageNames.h"

#include <algorithm>
#include <new>

#include "tools/zudirod/valueText.h"

namespace zudirodTool {

bool tUsageNames::add(i32 usage, std::string_view name) {
  const auto at = std::lower_bound(
      names_.begin(), names_.end(), usage,
      [](const std::pair<i32, std::string>& entry, i32 code) { return entry.first < code; });
  // The first name given to a code stays; a repeat counts as success.
  if (at != names_.end() && at->first == usage) return true;
  try {
    names_.insert(at, {usage, escapeText(name)});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The view points into the stored string, so a later add may invalidate it.
std::string_view tUsageNames::find(i32 usage) const {
  const auto at = std::lower_bound(
      names_.begin(), names_.end(), usage,
      [](const std::pair<i32, std::string>& entry, i32 code) { return entry.first < code; });
  return at != names_.end() && at->first == usage ? std::string_view(at->second)
                                                  : std::string_view();
}

}  // namespace zudirodTool
