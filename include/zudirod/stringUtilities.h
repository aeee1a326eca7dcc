// Numbers as wide strings, for the text parts of status descriptions, and wide strings as UTF-8,
// for printing them.
#ifndef ZUDIROD_STRINGUTILITIES_H_
#define ZUDIROD_STRINGUTILITIES_H_

#include "halvek/status.h"
#include "qel/types.h"
#include "zudirod/tString.h"
#include "zudirod/zudirodExport.h"

namespace nVELDRA100 {

// The value as a new wide string of one 16-bit unit per character: integers in decimal, a
// negative i32 as '-' and its magnitude; an f64 as the C library's printf writes it with
// "%.16le" (one digit, a point, 16 digits, 'e' and a signed exponent of at least two digits;
// infinities and NaN as printf spells them on the target).
//
// The conversion runs whatever `status` holds. A storage failure is recorded as
// kStatusContainerFailure by the status merge rule, so an error already held stays; the returned
// string then holds what could be stored (possibly nothing) and carries the failure flag of the
// wide string.
ZUDIROD_EXPORT tWideString convertToWideString(i32 value, nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT tWideString convertToWideString(u32 value, nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT tWideString convertToWideString(u64 value, nHALVEK100::tStatus2& status);
ZUDIROD_EXPORT tWideString convertToWideString(f64 value, nHALVEK100::tStatus2& status);

// The UTF-8 form of `text`, for printing: each surrogate pair becomes its character, and a
// surrogate unit that is not half of a pair, which no Unicode text holds, becomes U+FFFD. A
// storage failure returns an empty string with its failure flag set.
//
//   const tNarrowString printable = convertToUTF8(message);
//   if (!printable.failed()) std::printf("%s\n", printable.c_str());
ZUDIROD_EXPORT tNarrowString convertToUTF8(const tWideString& text);

}  // namespace nVELDRA100

#endif  // ZUDIROD_STRINGUTILITIES_H_
