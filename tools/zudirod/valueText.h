// Text forms of decoded values, shared by the dump's text and JSON output and the demo. The put
// functions write straight into an output (dumpOutput.h), in tokens; the functions that return a
// string are for messages and the demo's report.
#ifndef ZUDIROD_TOOL_VALUETEXT_H_
#define ZUDIROD_TOOL_VALUETEXT_H_

#include <string>
#include <string_view>

#include "qel/types.h"
#include "tools/zudirod/decodedValue.h"
#include "tools/zudirod/dumpOutput.h"

namespace zudirodTool {

// The shortest decimal form that reads back as the same double; "NaN", "Infinity" or
// "-Infinity" for the values that have none.
std::string formatF64(f64 value);

// The registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} of a GUID held as four words (Data1;
// Data2 and Data3; Data4's bytes 0 to 3 and 4 to 7, the lower-numbered byte least significant).
std::string formatGuid(const u32 (&words)[4]);

// Outside bytes, such as a class name or a file name, for a line of text or a message: printable
// ASCII as it is but the backslash, which is doubled, and every other byte (control characters,
// DEL, bytes from 0x80 up) as \xNN, so that no byte can act on the reader's terminal or start a
// line of its own.
std::string escapeText(std::string_view text);
// Puts `text` escaped as escapeText does.
void putEscaped(tOutput& out, std::string_view text);

// `text` in double quotes, ASCII only: quote, backslash and control units escaped as in JSON,
// every unit from 0x7F up as \uXXXX. Valid as a JSON string.
std::string quote(const std::u16string& text);
// Puts a narrow string quoted the same way, each byte taken as one unit.
void putQuoted(tOutput& out, std::string_view text);

// Whether `text` is well-formed UTF-8.
bool isUtf8(std::string_view text);
// Puts UTF-8 text quoted as quote() does, each character as its own escape (a pair of escapes
// past U+FFFF), each byte that is not part of a well-formed sequence as U+FFFD.
void putQuotedUtf8(tOutput& out, std::string_view text);

// Whether a wide string is well-formed UTF-16: every surrogate unit is half of a pair.
bool isWellFormed(const tDecodedValue& wide);

// Puts a wide string quoted as quote() does. With `replaceLoneSurrogates` each surrogate unit
// that is not half of a pair becomes \uFFFD, the replacement character, so that the string
// decodes to valid Unicode.
void putQuoted(tOutput& out, const tDecodedValue& wide, bool replaceLoneSurrogates);

// Puts a GUID in registry form.
void putGuid(tOutput& out, const u32 (&words)[4]);

// Puts a scalar's value as text: numbers in decimal, strings quoted, GUIDs in registry form.
void putScalar(tOutput& out, const tDecodedValue& value);

// The kind of a scalar as the stream names it ("i32", "wide string", ...).
std::string_view kindName(tValueKind kind);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_VALUETEXT_H_
