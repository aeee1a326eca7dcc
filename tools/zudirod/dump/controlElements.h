// The ordering invariant of a generic description: walking the control elements in order and
// taking from each value vector the entries an element's data type calls for (count, count + 1
// for an enumerated attribute value, none for kDataTypeNone) gives every element the values it
// owns.
//
// tValueVectors follows that walk over the stream itself. It keeps, for each vector, where its
// next value not yet taken starts and how many are left, and reads the values again from there
// when an element takes them: its memory does not grow with the description.
#ifndef ZUDIROD_TOOL_CONTROLELEMENTS_H_
#define ZUDIROD_TOOL_CONTROLELEMENTS_H_

#include <array>

#include "byteCursor.h"
#include "decodedValue.h"
#include "dumpSink.h"
#include "qel/types.h"

namespace zudirodTool {

// The name of a generic description's data type code ("i32", "attribute name", ...), or "" for
// a code the component does not produce.
const char* dataTypeName(i32 dataType);

// What a control element's usage stands for: "attribute name", "corresponding value" or "".
const char* usageName(i32 usage);

// What a control element's data type means for the values it owns: its name, or that it owns
// none for a code that takes from no vector.
const char* ownedDataTypeName(i32 dataType);

class tValueVectors {
 public:
  // `stream` is a cursor over the stream's bytes; the vectors' values are read through copies.
  explicit tValueVectors(const tByteCursor& stream) : stream_(stream) {}

  // Notes the vector `name` of `count` values of `kind`, the first at byte `firstValue`. The
  // values must have been read whole once already.
  void add(const char* name, tValueKind kind, u32 count, u32 firstValue);

  // Tells `sink` what the next element, of `dataType` and `count`, owns: its "attributeID" (an
  // enumerated attribute value and an attribute name), its "values", and "missing", the number
  // of values its vector lacks, when the vector runs short. Stops listing values once the sink
  // has stopped.
  void giveOwnedValues(i32 dataType, u32 count, tDumpSink& sink);

  // Tells `sink` the values that no element owns, as lists "unowned<Vector>". An invalid
  // description can hold them, or elements with missing values, since a storage failure stops
  // recording halfway.
  void giveUnownedValues(tDumpSink& sink);

 private:
  struct tVector {
    const char* name = nullptr;
    tValueKind kind = tValueKind::kI32;
    u32 left = 0;                  // values not yet taken
    tByteCursor next{nullptr, 0};  // at the first of them
  };

  // The vector of the values of `kind`, null when the description has none.
  tVector* find(tValueKind kind);

  tByteCursor stream_;
  std::array<tVector, 6> vectors_;  // one of each kind, in stream order
  u32 count_ = 0;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_CONTROLELEMENTS_H_
