// Whole files as bytes, for the streams the tool writes and reads. Standard input and output
// are switched to binary mode where the platform distinguishes it.
#ifndef ZUDIROD_TOOL_FILEBYTES_H_
#define ZUDIROD_TOOL_FILEBYTES_H_

#include <string>
#include <vector>

#include "qel/types.h"

namespace zudirodTool {

// Reads all of `path` ("-" for standard input) into `bytes`. On failure returns false with the
// reason in `error`.
bool readAllBytes(const std::string& path, std::vector<u8>& bytes, std::string& error);

// Writes `size` bytes to `path`, replacing it. On failure returns false with the reason in
// `error`.
bool writeAllBytes(const std::string& path, const u8* data, u32 size, std::string& error);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_FILEBYTES_H_
