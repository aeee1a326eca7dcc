/*
 * Decodes the bodies of the known classes, field by field in stream order, and tells the sink
 * about each part. findBodyDecoder maps a class name to a function from the table at the end;
 * those functions are built from readField, readList and readStatusRecord. Reads are chained with
 * && so that the first failure stops the rest and its false result goes up to the caller. In
 * generic descriptions the value vectors come before the control elements, so a tValueVectors
 * notes where each vector lies and later hands the values to the elements that own them. A
 * conflicting entry goes back through the decoder for its nested value object.
 */
#include "tools/zudirod/dump/classForms.h"

#include "kaplo/byte_stream.h"
#include "tools/zudirod/dump/controlElements.h"
#include "tools/zudirod/dump/streamDecoder.h"
#include "tools/zudirod/statusNames.h"
#include "zudirod/tGenericStatusDescription.h"

namespace zudirodTool {

namespace {

using nKAPLO100::kTagF64;
using nKAPLO100::kTagI32;
using nKAPLO100::kTagU32;
using nKAPLO100::kTagU64;
using nKAPLO100::kTagWideString;

// The variant values number their data types on their own.
std::string_view variantDataTypeName(i32 dataType) {
  // The position in the array is the data type: 3 gives "f64". -1 gives "unset", and any other
  // number, such as 5, gives an empty name.
  static constexpr std::string_view kNames[] = {"i32", "u32", "u64", "f64", "wide string"};
  if (dataType >= 0 && dataType < 5) return kNames[dataType];
  return dataType == -1 ? "unset" : "";
}

// Reads one scalar of `tag` as the field `name`, of whom `where` says, into `value`, and tells
// the sink with the meaning `meaningOf` gives the value.
template <class tMeaningOf>
bool readField(tStreamDecoder& decoder, u8 tag, const char* name, const tExpected& where,
               tDecodedValue& value, tMeaningOf meaningOf) {
  // The sink hears of a field only after it has been read whole.
  if (!decoder.cursor().readScalar(tag, fieldOf(name, where), value)) return false;
  decoder.sink().scalar(name, value, meaningOf(value));
  return true;
}

// For fields that have no meaning beyond their value, but whose value the caller still needs.
bool readField(tStreamDecoder& decoder, u8 tag, const char* name, const tExpected& where,
               tDecodedValue& value) {
  return readField(decoder, tag, name, where, value,
                   [](const tDecodedValue&) { return tMeaning(); });
}

// For fields that are only shown; the decoded value is dropped.
bool readField(tStreamDecoder& decoder, u8 tag, const char* name, const tExpected& where) {
  tDecodedValue value;
  return readField(decoder, tag, name, where, value);
}

// A u32 count followed by that many items, each read by readItem(where) with `where` naming
// it; the sink hears of a list named `name` laid out as `layout`. `firstItem` receives where
// the items start.
template <class tReadItem>
bool readList(tStreamDecoder& decoder, const char* name, std::string_view owner, tLayout layout,
              tReadItem readItem, u32* count = nullptr, u32* firstItem = nullptr) {
  tDecodedValue countValue;
  tExpected countWhat = fieldOf(name, owner);
  countWhat.prefix = "the count of ";
  if (!decoder.cursor().readScalar(kTagU32, countWhat, countValue)) return false;
  // Both outputs are set before the first item is read, so readItem may already rely on them. The
  // control elements do so with the total count.
  if (count != nullptr) *count = countValue.u32Value;
  if (firstItem != nullptr) *firstItem = countValue.end;
  decoder.sink().beginList(name, countValue.u32Value, layout, countValue.offset);
  tExpected item = fieldOf(name, owner);
  for (u32 i = 0; i < countValue.u32Value; ++i) {
    item.index = i;
    // Asking the sink before each item stops a long list soon after the output has failed. Nothing
    // here is sized by the count, so a huge count in a short stream simply fails at the first item
    // that is not there.
    if (!decoder.sinkTakesMore() || !readItem(item)) return false;
  }
  decoder.sink().endList();
  return true;
}

// A vector of values of `kind` that the control elements take from.
bool readVector(tStreamDecoder& decoder, std::string_view owner, tValueVectors& vectors,
                const char* name, tValueKind kind) {
  u32 count = 0;
  u32 firstItem = 0;
  const bool read = readList(
      decoder, name, owner, tLayout::kInline,
      [&](const tExpected& where) {
        tDecodedValue value;
        if (!decoder.cursor().readKind(kind, where, value)) return false;
        decoder.sink().scalar("", value, tMeaning());
        return true;
      },
      &count, &firstItem);
  // Only the count and the position of the first item are handed over, not the values themselves.
  // A vector that failed partway is not added.
  if (read) vectors.add(name, kind, count, firstItem);
  return read;
}

bool readStatusRecord(tStreamDecoder& decoder, std::string_view owner) {
  const tExpected where = fieldOf("the status record", owner);
  decoder.sink().beginRecord("status", tLayout::kInline, decoder.cursor().position());
  tDecodedValue code;
  tDecodedValue hasOrigin;
  if (!readField(decoder, kTagI32, "code", where, code,
                 [](const tDecodedValue& value) {
                   return tMeaning(statusKind(value.i32Value), statusName(value.i32Value));
                 }) ||
      !readField(decoder, kTagU32, "hasOrigin", where, hasOrigin)) {
    return false;
  }
  // Other flags are refused because the fields that follow depend on this one. The failure points
  // at the flag itself, not at the start of the record.
  if (hasOrigin.u32Value > 1) {
    return decoder.cursor().fail(hasOrigin.offset, "expected hasOrigin of " + where.text() +
                                                       " to be 0 or 1, but it is " +
                                                       std::to_string(hasOrigin.u32Value));
  }
  // With a flag of 0 the record consists of the code and the flag alone; with 1, three more fields
  // follow.
  if (hasOrigin.u32Value == 1 && (!readField(decoder, kTagWideString, "component", where) ||
                                  !readField(decoder, kTagWideString, "file", where) ||
                                  !readField(decoder, kTagU32, "line", where))) {
    return false;
  }
  decoder.sink().endRecord();
  return true;
}

// The usage and data type of the element that starts at `cursor`, if the stream holds them.
bool peekElement(tByteCursor cursor, tControlElement& element) {
  tDecodedValue usage;
  tDecodedValue dataType;
  // The cursor is a copy, so neither the bytes consumed nor a failure reaches the decoder's own
  // cursor. Only usage and dataType are filled in.
  if (!cursor.readScalar(kTagI32, tExpected(), usage) ||
      !cursor.readScalar(kTagI32, tExpected(), dataType)) {
    return false;
  }
  element.usage = usage.i32Value;
  element.dataType = dataType.i32Value;
  return true;
}

// Control element `where.index` of `elements`; `previous` holds the one before it, and then
// this one.
bool readControlElement(tStreamDecoder& decoder, tValueVectors& vectors, const tExpected& where,
                        u32 elements, tControlElement& previous) {
  // Taken before the reads, because the record is announced to the sink only after its three
  // fields are known, yet must carry the offset where it starts.
  const u32 offset = decoder.cursor().position();
  tDecodedValue usage;
  tDecodedValue dataType;
  tDecodedValue count;
  if (!decoder.cursor().readScalar(kTagI32, fieldOf("usage", where), usage) ||
      !decoder.cursor().readScalar(kTagI32, fieldOf("dataType", where), dataType) ||
      !decoder.cursor().readScalar(kTagU32, fieldOf("count", where), count)) {
    return false;
  }
  const tControlElement element{usage.i32Value, dataType.i32Value, count.u32Value};
  // The first element has no predecessor, so `previous` is not consulted at index 0.
  const bool afterAttributeName =
      where.index > 0 && previous.dataType == nVELDRA100::kDataTypeAttributeName;
  tControlElement next;
  // The bound keeps the last element from taking the status record behind the list for a next
  // element: with 3 elements, index 2 gives 3 < 3 and nothing is peeked. The cursor already stands
  // behind this element's count, which is where the next element starts.
  const bool hasNext =
      static_cast<u32>(where.index) + 1 < elements && peekElement(decoder.cursor(), next);
  const std::string_view typeName = dataTypeName(element.dataType);
  tDumpSink& sink = decoder.sink();
  sink.beginRecord("", tLayout::kInline, offset);
  // The component's own meaning of the code comes first, then the client's name for it.
  std::string_view usageMeaning = usageName(element.usage, element.dataType, afterAttributeName);
  if (usageMeaning.empty()) usageMeaning = sink.usageNameOf(element.usage);
  sink.scalar("usage", usage, tMeaning(usageMeaning));
  // An unnamed data type is shown as "unknown" and decoding goes on, since the three fields have
  // the same layout whatever the type.
  sink.scalar("dataType", dataType, typeName.empty() ? tMeaning("unknown") : typeName);
  sink.scalar("count", count, tMeaning());
  // Called between beginRecord and endRecord, so that the owned values appear inside this
  // element's record. The vectors must have been added by now, which the stream order ensures.
  vectors.giveOwnedValues(element, hasNext ? &next : nullptr, sink);
  sink.endRecord();
  // Updated last, because afterAttributeName above needs the element before this one.
  previous = element;
  return true;
}

// The form of tGenericStatusDescription, which also ends the form of its f64 subclass, whose
// f64 values come first in `vectors`.
bool readGenericFields(tStreamDecoder& decoder, std::string_view owner, tValueVectors& vectors) {
  u32 elements = 0;
  tControlElement previous;
  // The order of these calls is the order in the stream and cannot be changed. The lambda captures
  // `elements` by reference: readList fills it in through the pointer before the first element is
  // read, so each call sees the total.
  const bool read = readVector(decoder, owner, vectors, "i32Values", tValueKind::kI32) &&
                    readVector(decoder, owner, vectors, "u32Values", tValueKind::kU32) &&
                    readVector(decoder, owner, vectors, "u64Values", tValueKind::kU64) &&
                    readVector(decoder, owner, vectors, "guids", tValueKind::kGuid) &&
                    readVector(decoder, owner, vectors, "wideStrings", tValueKind::kWideString) &&
                    readList(
                        decoder, "controlElements", owner, tLayout::kLines,
                        [&](const tExpected& where) {
                          return readControlElement(decoder, vectors, where, elements, previous);
                        },
                        &elements) &&
                    readStatusRecord(decoder, owner);
  // Waits until every element has taken its values; what is left then belongs to none of them.
  if (read) vectors.giveUnownedValues(decoder.sink());
  return read;
}

bool readGenericDescription(tStreamDecoder& decoder, std::string_view owner) {
  tValueVectors vectors(decoder.cursor());
  return readGenericFields(decoder, owner, vectors);
}

// The f64 vector must be added to the same tValueVectors before the shared fields are read, so
// that control elements can take f64 values too.
bool readGenericDescriptionWithF64(tStreamDecoder& decoder, std::string_view owner) {
  tValueVectors vectors(decoder.cursor());
  return readVector(decoder, owner, vectors, "f64Values", tValueKind::kF64) &&
         readGenericFields(decoder, owner, vectors);
}

// An entry with a value object spreads over lines; one without fits on one.
bool readConflictingEntry(tStreamDecoder& decoder, const tExpected& where) {
  tDecodedValue attributeID;
  tDecodedValue present;
  if (!decoder.cursor().readScalar(kTagI32, fieldOf("attributeID", where), attributeID) ||
      !decoder.cursor().readScalar(kTagU32, fieldOf("present", where), present)) {
    return false;
  }
  // Any flag but 1 is an absent value, with no object after it.
  const bool hasValue = present.u32Value == 1;
  decoder.sink().beginRecord("", hasValue ? tLayout::kLines : tLayout::kInline, attributeID.offset);
  decoder.sink().scalar("attributeID", attributeID, tMeaning());
  decoder.sink().scalar("present", present, tMeaning());
  tExpected valueWhat = where;
  valueWhat.prefix = "the value object of ";
  // The value is a whole object with its own class name, so it goes back through the decoder,
  // which can reach readVariantValue through the table below. An absent value reads nothing, and
  // the next entry starts right after the flag.
  if (hasValue && !decoder.readObject("value", valueWhat)) return false;
  decoder.sink().endRecord();
  return true;
}

bool readConflictingAttributes(tStreamDecoder& decoder, std::string_view owner) {
  // Entries come first and the status record last, as in the generic form, but there are no value
  // vectors to hand out.
  return readList(decoder, "entries", owner, tLayout::kLines,
                  [&](const tExpected& where) { return readConflictingEntry(decoder, where); }) &&
         readStatusRecord(decoder, owner);
}

bool readDeviceGuidDescription(tStreamDecoder& decoder, std::string_view owner) {
  const tExpected whose = classNamed(owner);
  tDecodedValue guid;
  // The GUID is read whatever the validity says; the flag is shown and does not change the layout.
  if (!readField(decoder, kTagU32, "validity", whose) ||
      !decoder.cursor().readGuid(fieldOf("guid", owner), guid)) {
    return false;
  }
  decoder.sink().scalar("guid", guid, tMeaning());
  return true;
}

// The class name, through kValueTag, decides how the value is read. The dataType in the stream is
// only shown with its name: a 1 reads as "u32", but it does not select the tag.
template <u8 kValueTag>
bool readVariantValue(tStreamDecoder& decoder, std::string_view owner) {
  const tExpected whose = classNamed(owner);
  tDecodedValue dataType;
  return readField(
             decoder, kTagI32, "dataType", whose, dataType,
             [](const tDecodedValue& value) { return variantDataTypeName(value.i32Value); }) &&
         readField(decoder, kValueTag, "value", whose);
}

// Pairs a class name as it stands in the stream with the function that reads the body behind it.
struct tKnownClass {
  std::string_view name;  // measured once, not at every comparison
  tBodyDecoder decoder;
};

// Names must match the stream exactly, namespace and template argument included. A variant class
// for another value type needs a row here with its tag, and a tag that readScalar accepts.
const tKnownClass kKnownClasses[] = {
    {"nVELDRA100::tGenericStatusDescription", &readGenericDescription},
    {"nVELDRA100::tGenericStatusDescriptionWithF64", &readGenericDescriptionWithF64},
    {"nVELDRA100::tConflictingAttributesStatusDescription", &readConflictingAttributes},
    {"nVELDRA100::tDeviceGUIDStatusDescription", &readDeviceGuidDescription},
    {"nVELDRA100::tVariantAttributeData<i32>", &readVariantValue<kTagI32>},
    {"nVELDRA100::tVariantAttributeData<u32>", &readVariantValue<kTagU32>},
    {"nVELDRA100::tVariantAttributeData<u64>", &readVariantValue<kTagU64>},
    {"nVELDRA100::tVariantAttributeData<f64>", &readVariantValue<kTagF64>},
    {"nVELDRA100::tVariantAttributeData<_STL::wstring>", &readVariantValue<kTagWideString>},
};

}  // namespace

tBodyDecoder findBodyDecoder(std::string_view className) {
  for (const tKnownClass& known : kKnownClasses) {
    if (className == known.name) return known.decoder;
  }
  // Null tells the caller that the class has no form here. The search is linear, and the first
  // matching row wins.
  return nullptr;
}

}  // namespace zudirodTool
