// Text forms of decoded values, shared by the dump's text and JSON output.
#ifndef ZUDIROD_TOOL_VALUETEXT_H_
#define ZUDIROD_TOOL_VALUETEXT_H_

#include <string>

#include "decodedValue.h"
#include "qel/types.h"

namespace zudirodTool {

// The shortest decimal form that reads back as the same double; "NaN", "inf" or "-inf" for the
// values that have none.
std::string formatF64(f64 value);

// The registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} of a GUID held as four words (Data1;
// Data2 and Data3; Data4's bytes 0 to 3 and 4 to 7, the lower-numbered byte least significant).
std::string formatGuid(const u32 (&words)[4]);

// `text` in double quotes, ASCII only: quote, backslash and control units escaped as in JSON,
// every unit from 0x7F up as \uXXXX. Valid as a JSON string.
std::string quote(const std::u16string& text);
// The same for a narrow string, each byte taken as one unit.
std::string quote(const std::string& text);

// A scalar's value in text: numbers in decimal, strings quoted, GUIDs in registry form.
std::string formatScalar(const tDecodedValue& value);

// The kind of a scalar as the stream names it ("i32", "wide string", ...).
const char* kindName(tValueKind kind);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_VALUETEXT_H_
