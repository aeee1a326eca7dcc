/*
 * Hands the values of a description's typed vectors out to its control elements and reports
 * whatever does not add up. Each vector is registered first with `add`, which gives it a cursor of
 * its own at its first value. `giveOwnedValues` then has to be called for the elements in stream
 * order, because each call moves the cursor of one vector on and lowers its count of values left.
 * `giveUnownedValues` comes last: it lists what remains and states the verdict. `consistent_`
 * gathers that verdict across the calls and is never set back to true.
 */
#include "tools/zudirod/dump/controlElements.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "zudirod/tGenericStatusDescription.h"

namespace zudirodTool {

namespace {

// The kind of the value vector each data type takes its values from; false for a code that
// takes from none.
bool vectorOf(i32 dataType, tValueKind& kind) {
  // Four data types draw on the one i32 vector, so their elements share a cursor and their order
  // decides which values each gets. `kind` is left unset when the result is false.
  switch (dataType) {
    case nVELDRA100::kDataTypeI32:
    case nVELDRA100::kDataTypeAttributeID:
    case nVELDRA100::kDataTypeAttributeName:
    case nVELDRA100::kDataTypeEnumAttrValue:
      kind = tValueKind::kI32;
      return true;
    case nVELDRA100::kDataTypeU32:
      kind = tValueKind::kU32;
      return true;
    case nVELDRA100::kDataTypeF64:
      kind = tValueKind::kF64;
      return true;
    case nVELDRA100::kDataTypeGUID:
      kind = tValueKind::kGuid;
      return true;
    case nVELDRA100::kDataTypeWideString:
      kind = tValueKind::kWideString;
      return true;
    case nVELDRA100::kDataTypeU64:
      kind = tValueKind::kU64;
      return true;
    default:
      return false;
  }
}

// "unownedI32Values" for "i32Values".
std::string unownedName(const char* vector) {
  std::string name = std::string("unowned") + vector;
  // Index 7 is the length of "unowned", so this raises the vector name's first letter, which must
  // be a lowercase ASCII one.
  name[7] = static_cast<char>(name[7] - 'a' + 'A');
  return name;
}

// Whether `element`, an attribute name, is followed by the element that carries its value.
bool valueFollows(const tControlElement* next) {
  // The last element has no `next`, so an attribute name in that place has no value element.
  return next != nullptr && next->usage == nVELDRA100::kUsageCorrespondingValue &&
         next->dataType != nVELDRA100::kDataTypeAttributeName;
}

// Lets one element carry several reasons, as in "values missing; no value element follows".
void addReason(std::string& reasons, std::string_view reason) {
  if (!reasons.empty()) reasons += "; ";
  reasons += reason;
}

}  // namespace

std::string_view dataTypeName(i32 dataType) {
  switch (dataType) {
    case nVELDRA100::kDataTypeNone:
      return "none";
    case nVELDRA100::kDataTypeI32:
      return "i32";
    case nVELDRA100::kDataTypeU32:
      return "u32";
    case nVELDRA100::kDataTypeF64:
      return "f64";
    case nVELDRA100::kDataTypeGUID:
      return "GUID";
    case nVELDRA100::kDataTypeWideString:
      return "wide string";
    case nVELDRA100::kDataTypeU64:
      return "u64";
    case nVELDRA100::kDataTypeAttributeID:
      return "attribute ID";
    case nVELDRA100::kDataTypeAttributeName:
      return "attribute name";
    case nVELDRA100::kDataTypeEnumAttrValue:
      return "enumerated attribute value";
    default:
      return "";
  }
}

std::string_view usageName(i32 usage, i32 dataType, bool afterAttributeName) {
  const bool attributeName = dataType == nVELDRA100::kDataTypeAttributeName;
  if (usage == nVELDRA100::kUsageAttributeName && attributeName) return "attribute name";
  // A corresponding value needs the element before it to be an attribute name; the same usage code
  // anywhere else gets no name.
  if (usage == nVELDRA100::kUsageCorrespondingValue && afterAttributeName && !attributeName) {
    return "corresponding value";
  }
  return "";
}

void tValueVectors::add(const char* name, tValueKind kind, u32 count, u32 firstValue) {
  // The array has six places and `find` returns the first match, so a kind may be added once at
  // most.
  vectors_[count_++] = {name, kind, count, stream_.at(firstValue)};
}

tValueVectors::tVector* tValueVectors::find(tValueKind kind) {
  for (u32 i = 0; i < count_; ++i) {
    if (vectors_[i].kind == kind) return &vectors_[i];
  }
  return nullptr;
}

// `vector` may be null only when `values` is 0, which gives an empty list without an offset.
void tValueVectors::listValues(tVector* vector, u32 values, tDumpSink& sink) {
  // The values an element owns lie in its vector, where the first of them starts.
  sink.beginList("values", values, tLayout::kInline,
                 values > 0 ? vector->next.position() : kNoOffset);
  tDecodedValue value;
  for (u32 i = 0; i < values && !sink.stopped(); ++i) {
    vector->next.readKind(vector->kind, tExpected(), value);
    sink.scalar("", value, tMeaning());
  }
  sink.endList();
  // The whole number is taken off even when the sink stopped the loop early, so the accounting
  // does not depend on how much was listed.
  if (vector != nullptr) vector->left -= values;
}

void tValueVectors::giveOwnedValues(const tControlElement& element, const tControlElement* next,
                                    tDumpSink& sink) {
  std::string reasons;
  tValueKind kind;
  if (element.dataType == nVELDRA100::kDataTypeNone) {
    if (element.count > 0) {
      addReason(reasons, "count on data type none");
    }
  } else if (!vectorOf(element.dataType, kind)) {
    // No cursor moves for an unknown type, so values meant for it stay in their vector and go to
    // later elements or end up unowned.
    addReason(reasons, "unknown data type");
  } else if (kind == tValueKind::kF64) {
    // Not accounted: the values an f64 vector does not hold are values the description does
    // not carry.
    tVector* vector = find(kind);
    // With a count of 5 and 3 values left, 3 are listed and "notCarried" is 2; with no f64 vector,
    // no list is begun and "notCarried" is 5.
    const u32 taken = vector != nullptr ? std::min(element.count, vector->left) : 0;
    if (vector != nullptr) listValues(vector, taken, sink);
    if (taken < element.count) sink.scalar("notCarried", derivedU64(element.count - taken), {});
  } else {
    tVector* vector = find(kind);
    const bool enumerated = element.dataType == nVELDRA100::kDataTypeEnumAttrValue;
    // Widened to 64 bits because a count of 4294967295 plus the attribute ID would wrap to 0 in
    // 32.
    const std::uint64_t needed = std::uint64_t{element.count} + (enumerated ? 1 : 0);
    // Kept from before the attribute ID is taken, since `missing` is worked out from it below. An
    // enumerated value with count 2 and 2 values left needs 3: one becomes the attribute ID, one
    // is listed and 1 is missing.
    const u32 available = vector != nullptr ? vector->left : 0;
    u32 taken = static_cast<u32>(std::min<std::uint64_t>(needed, available));
    if (taken > 0 && (enumerated || element.dataType == nVELDRA100::kDataTypeAttributeName)) {
      tDecodedValue value;
      vector->next.readKind(vector->kind, tExpected(), value);
      --vector->left;
      --taken;
      sink.scalar("attributeID", value, tMeaning());
    }
    // An attribute name's ID is part of its count, so with a count of 1 nothing remains and the
    // empty list is left out.
    if (element.dataType != nVELDRA100::kDataTypeAttributeName || taken > 0) {
      listValues(vector, taken, sink);
    }
    const std::uint64_t missing = needed - std::min<std::uint64_t>(needed, available);
    if (missing > 0) {
      sink.scalar("missing", derivedU64(missing), tMeaning());
      addReason(reasons, "values missing");
    }
  }
  // Tested apart from the branches above, so that a name whose values are missing as well gets
  // both reasons.
  if (element.dataType == nVELDRA100::kDataTypeAttributeName && !valueFollows(next)) {
    addReason(reasons, "no value element follows");
  }
  if (!reasons.empty()) {
    consistent_ = false;
    sink.note("inconsistent", reasons);
  }
}

void tValueVectors::giveUnownedValues(tDumpSink& sink) {
  tDecodedValue value;
  for (u32 i = 0; i < count_; ++i) {
    tVector& vector = vectors_[i];
    // A vector used up exactly by its elements gives no list at all.
    if (vector.left == 0) continue;
    // f64 values that no element names are what a description assigned through its base holds.
    if (vector.kind != tValueKind::kF64) consistent_ = false;
    sink.beginList(unownedName(vector.name), vector.left, tLayout::kInline, vector.next.position());
    for (; vector.left > 0 && !sink.stopped(); --vector.left) {
      vector.next.readKind(vector.kind, tExpected(), value);
      sink.scalar("", value, tMeaning());
    }
    sink.endList();
  }
  // Told after the loop, because a leftover value found there can still clear the flag.
  sink.flag("consistent", consistent_,
            consistent_
                ? tMeaning()
                : tMeaning("the component reads it as invalid", "kStatusInconsistentContent"));
}

}  // namespace zudirodTool
