// Conversions shared by the descriptions and the driver components: integers to text in any
// base, a bounded copy that keeps the end of a string, an in-place whitespace tokenizer, and
// 8-bit to wide strings.
//
// The text functions work on 8-bit buffers the caller provides and never check their size: the
// caller gives room for everything written, terminator included. They keep no state, allocate
// nothing and report nothing.
#ifndef ZUDIROD__UTILITIES_H_
#define ZUDIROD__UTILITIES_H_

#include "halvek/status.h"
#include "qel/types.h"
#include "zudirod/tString.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

// Integer formatting. Digits are '0' to '9' for values 0 to 9 and the character with code
// 55 + value above, so 10 is 'A' and 35 is 'Z' (upper case). The most significant digit comes
// first and 0 is the single digit "0". Each function ends the text with a zero byte and returns
// the address of that byte. Callers pass a base of at least 2; 0 and 1 are taken as 10.
//
// Largest outputs: a u32 in base 2 needs 33 bytes by itoa and 35 by xitoa; an i64 in base 2
// needs 68 bytes by xitoa.
ZUDIROD_EXPORT char* itoa(char* buffer, u32 value, u32 base);
ZUDIROD_EXPORT char* itoa(char* buffer, u64 value, u32 base);
// A negative value is written as '-' and its magnitude; the most negative value prints 2^63.
ZUDIROD_EXPORT char* itoa(char* buffer, i64 value, u32 base);

// As itoa, with a prefix naming the base before the digits: "0x" for base 16, none for base
// 10, and otherwise the base in decimal followed by '#'. So 255 reads 0xFF in base 16 and
// 8#377 in base 8. For an i64 the sign comes first (-0xFF).
ZUDIROD_EXPORT char* xitoa(char* buffer, u32 value, u32 base);
ZUDIROD_EXPORT char* xitoa(char* buffer, u64 value, u32 base);
ZUDIROD_EXPORT char* xitoa(char* buffer, i64 value, u32 base);

// Writes exactly `width` digits: the `width` lowest digits of `value` in `base`, zero-padded
// on the left, and a terminator. Returns buffer + width.
ZUDIROD_EXPORT char* paditoa(char* buffer, u32 value, u32 width, u32 base);

// Copies the last `length` characters of `source` (all of it when shorter) to `destination`
// and fills with zero bytes up to `length`, then writes a terminator at destination[length]:
// exactly length + 1 bytes in every case. A null source counts as empty. Returns
// destination + length.
ZUDIROD_EXPORT char* xstrrncpy(char* destination, const char* source, u32 length);

// Tokens are separated by whitespace (codes 9 to 13 and 32). A token that begins with '"' is
// quoted: it holds everything up to the next '"' (whitespace included, no escapes), or up to
// the end of the text when the closing quote is missing, and the next token may follow the
// closing quote directly. Any other token is plain and ends before the next whitespace; a
// '"' inside it is an ordinary character.

// The number of tokens in `text`; 0 for a null text.
ZUDIROD_EXPORT u32 getTokenCount(const char* text);

// Splits `text` in place: stores the address of each token's first character (for a quoted
// token the one after the quote) in `tokens`, and overwrites the one character that ends each
// token (its closing quote or the whitespace behind it) with a zero byte. Stores at most
// `tokenCount` entries and leaves the other entries alone; a text with more tokens is split up
// to and including the end of the last stored token. Does nothing when `text` or `tokens` is
// null or `tokenCount` is 0.
ZUDIROD_EXPORT void tokenizeString(u32 tokenCount, char* text, char** tokens);

// Replaces `target` with one 16-bit unit per byte of `source`, in order. Bytes are widened as
// unsigned values (0x80 becomes 0x0080); no code page is applied. A failure flag set on `source`,
// or storage `target` cannot get, is recorded as kStatusContainerFailure in `status`.
ZUDIROD_EXPORT void convertNarrowToWideString(const tNarrowString& source, tWideString& target,
                                              nHALVEK100::tStatus2& status);

}  // namespace nVELDRA100

#endif  // ZUDIROD__UTILITIES_H_
