// The dump's text output: a decoded stream as indented lines for a person to read.
//
// Each object opens with its class name, its offset and size; its fields follow, indented, as
// "name: value". Lists of plain values and records of plain values fit on one line; anything
// holding an object or a record is spread over lines, its items numbered [i]. The raw values of
// an object whose class is not known are shown with their kind and offset.
#ifndef ZUDIROD_TOOL_TEXTOUTPUT_H_
#define ZUDIROD_TOOL_TEXTOUTPUT_H_

#include <string>

#include "streamDecoder.h"

namespace zudirodTool {

std::string formatAsText(const tDecodedStream& stream);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_TEXTOUTPUT_H_
