// The table behind getStatusCodeText (statusCodeText.h): one entry per status code, the
// component's own first, then the object broker's, the platform layer's and the status
// library's. Internal: the tests hold it against the headers that declare the codes and against
// docs/status-codes.md.
#ifndef ZUDIROD_STATUSCODETABLE_H_
#define ZUDIROD_STATUSCODETABLE_H_

#include "halvek/status.h"
#include "kaplo/status_codes.h"
#include "qel/memory.h"
#include "qel/types.h"
#include "zudirod/statusCodeText.h"
#include "zudirod/statusCodes.h"

namespace nVELDRA100 {

// Pairs a code with the text returned for it. It is a plain aggregate with no constructor, so the
// entries below are filled by position: first the code, then a nested brace holding the constant's
// name and its description. Reordering these fields would break every initializer.
struct _tStatusCodeEntry {
  // The search key. getStatusCodeText returns at the first entry whose code matches, so codes must
  // be unique across all the libraries listed: a second entry with the same value would never be
  // reached.
  i32 code;
  // Returned by value just as it stands, with nothing added for the sign of the code. That is why
  // the text of kStatusNoDeviceWithGuid says "warning:" itself. The name is written without its
  // namespace, even where the constant needs nKAPLO100:: or nHALVEK100:: to be found.
  _tStatusCodeText text;
};

// Searched from the top: kStatusNullDevice, for example, is compared with two entries before the
// third matches. The array takes its length from its entries and the search is a range-for, so a
// new entry needs no count changed. Zero needs no entry, because getStatusCodeText answers it
// after the search. Where a description is split over two literals, the compiler joins them, so
// the space ending the first keeps the words apart.
inline constexpr _tStatusCodeEntry kStatusCodeTable[] = {
    {kStatusContainerFailure,
     {"kStatusContainerFailure",
      "a container of a description, or a list the component copies, got no storage"}},
    {kStatusInconsistentContent,
     {"kStatusInconsistentContent",
      "a generic description read from a stream holds control elements that do not account "
      "exactly for its values"}},
    {kStatusNullDevice, {"kStatusNullDevice", "a device operation was given no device"}},
    {kStatusNoGuidAttribute,
     {"kStatusNoGuidAttribute",
      "a device returned no GUID attribute record and reported no error"}},
    {kStatusNoDeviceWithGuid,
     {"kStatusNoDeviceWithGuid", "warning: no device carries the GUID looked for"}},
    {kStatusVersionRangeReversed,
     {"kStatusVersionRangeReversed",
      "the version range asked for is reversed: its newest version is older than its oldest"}},
    {kStatusVersionTooOld,
     {"kStatusVersionTooOld",
      "every version asked for is older than the oldest one the installed library serves"}},
    {kStatusVersionTooNew,
     {"kStatusVersionTooNew", "every version asked for is newer than the installed library"}},
    {kStatusWrongClass,
     {"kStatusWrongClass",
      "the broker delivered an object of another class than the one asked for"}},
    {kStatusAbstractClass,
     {"kStatusAbstractClass",
      "the abstract class iVariantData was asked to make or destroy an object"}},

    {nKAPLO100::kStatusStreamTruncated,
     {"kStatusStreamTruncated", "a read from a stream needs more bytes than remain"}},
    {nKAPLO100::kStatusStreamWrongTag,
     {"kStatusStreamWrongTag",
      "the next value in the stream is of another kind than the one read"}},
    {nKAPLO100::kStatusStreamBadLength,
     {"kStatusStreamBadLength", "a length in the stream runs past its end or past a limit"}},
    {nKAPLO100::kStatusUnknownClass,
     {"kStatusUnknownClass", "no class is registered under the name in the stream"}},
    {nKAPLO100::kStatusNotExternalizable,
     {"kStatusNotExternalizable", "the object made has no iExternalizable part to read into"}},
    {nKAPLO100::kStatusObjectNotClosed,
     {"kStatusObjectNotClosed", "an object's body in the stream did not end where it should"}},
    {nKAPLO100::kStatusNestingTooDeep,
     {"kStatusNestingTooDeep", "objects in the stream nest deeper than the broker reads"}},
    {nKAPLO100::kStatusNoRegistration,
     {"kStatusNoRegistration", "a class handle has no registration behind it"}},
    {nKAPLO100::kStatusNoStorage, {"kStatusNoStorage", "the broker's own storage ran out"}},
    {nKAPLO100::kStatusNoClassName, {"kStatusNoClassName", "an object's class has no name"}},
    {nKAPLO100::kStatusNoObject,
     {"kStatusNoObject", "a class's factory made no object and reported nothing"}},

    {kQelStatusOutOfMemory,
     {"kQelStatusOutOfMemory", "the platform layer's allocator had no storage left"}},

    {nHALVEK100::kStatusBadRecordForm,
     {"kStatusBadRecordForm",
      "a status record's stream form holds a presence flag other than 0, 1 or 2"}},
    {nHALVEK100::kStatusNotADescription,
     {"kStatusNotADescription",
      "a status record's stream form holds an object that is not a status description"}},
};

}  // namespace nVELDRA100

#endif  // ZUDIROD_STATUSCODETABLE_H_
