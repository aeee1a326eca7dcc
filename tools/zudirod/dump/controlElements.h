// The ordering invariant of a generic description: walking the control elements in order and
// taking from each value vector the entries an element's data type calls for (count, count + 1
// for an enumerated attribute value, none for kDataTypeNone) gives every element the values it
// owns.
//
// The i32, u32, u64, GUID and wide-string values are accounted for exactly: an element whose
// vector runs short, values no element owns, a data type the component does not know, a count
// on kDataTypeNone make the description inconsistent, and so does an attribute-name element
// (kDataTypeAttributeName) that is not followed by an element of usage kUsageCorrespondingValue
// of another data type. The component reads such a description as invalid
// (kStatusInconsistentContent). The f64 values are not accounted so: a description without an
// f64 vector carries none of an f64 element's values, an element of a description with one takes
// as many as remain, up to its count, and f64 values that no element names are allowed.
//
// tValueVectors follows that walk over the stream itself. It keeps, for each vector, where its
// next value not yet taken starts and how many are left, and reads the values again from there
// when an element takes them: its memory does not grow with the description.
#ifndef ZUDIROD_TOOL_CONTROLELEMENTS_H_
#define ZUDIROD_TOOL_CONTROLELEMENTS_H_

#include <array>
#include <string_view>

#include "qel/types.h"
#include "tools/zudirod/decodedValue.h"
#include "tools/zudirod/dump/byteCursor.h"
#include "tools/zudirod/dump/dumpSink.h"

namespace zudirodTool {

// The name of a generic description's data type code ("i32", "attribute name", ...), or "" for
// a code the component does not produce.
std::string_view dataTypeName(i32 dataType);

// What a control element's usage stands for, given its data type and whether the element
// before it names an attribute: "attribute name" for usage 43 on an attribute-name element,
// "corresponding value" for usage 83 after one, else "".
std::string_view usageName(i32 usage, i32 dataType, bool afterAttributeName);

// One control element as the stream holds it.
struct tControlElement {
  i32 usage = 0;
  i32 dataType = 0;
  u32 count = 0;
};

class tValueVectors {
 public:
  // `stream` is a cursor over the stream's bytes; the vectors' values are read through copies.
  explicit tValueVectors(const tByteCursor& stream) : stream_(stream) {}

  // Notes the vector `name` of `count` values of `kind`, the first at byte `firstValue`. The
  // values must have been read whole once already.
  void add(const char* name, tValueKind kind, u32 count, u32 firstValue);

  // Tells `sink` what `element`, the next one, owns: its "attributeID" (an enumerated attribute
  // value and an attribute name), its "values", "missing", the number of values its vector lacks,
  // "notCarried", the number of its f64 values the description does not carry, and
  // "inconsistent", why the element makes the description so. `next` is the element after it,
  // null for the last. Stops listing values once the sink has stopped.
  void giveOwnedValues(const tControlElement& element, const tControlElement* next,
                       tDumpSink& sink);

  // Tells `sink` the values that no element owns, as lists "unowned<Vector>", and whether the
  // description is consistent.
  void giveUnownedValues(tDumpSink& sink);

  // Whether no element or value seen so far makes the description inconsistent.
  bool consistent() const { return consistent_; }

 private:
  struct tVector {
    const char* name = nullptr;
    tValueKind kind = tValueKind::kI32;
    u32 left = 0;                  // values not yet taken
    tByteCursor next{nullptr, 0};  // at the first of them
  };

  // The vector of the values of `kind`, null when the description has none.
  tVector* find(tValueKind kind);
  // Lists the next `values` values of `vector` as "values".
  void listValues(tVector* vector, u32 values, tDumpSink& sink);

  tByteCursor stream_;
  std::array<tVector, 6> vectors_;  // one of each kind, in stream order
  u32 count_ = 0;
  bool consistent_ = true;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_CONTROLELEMENTS_H_
