// The dump's JSON output: the same content as the text output, as one JSON document.
//
//   {"size": <bytes>, "values": [<value>, ...]}
//
// An object is {"type": "object", "class", "known", "offset", "end", then "fields": {...} when
// its class is known, or "values": [...] with its raw values}. A raw value is {"type", "offset",
// "value"}. Fields of known classes are plain JSON values: numbers, strings (wide strings, and
// GUIDs in registry form), arrays for lists and objects for records; a field whose number has a
// meaning is followed by "<field>Meaning". An f64 that JSON cannot hold is the string "NaN",
// "Infinity" or "-Infinity".
#ifndef ZUDIROD_TOOL_JSONOUTPUT_H_
#define ZUDIROD_TOOL_JSONOUTPUT_H_

#include <string>

#include "streamDecoder.h"

namespace zudirodTool {

std::string formatAsJson(const tDecodedStream& stream);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_JSONOUTPUT_H_
