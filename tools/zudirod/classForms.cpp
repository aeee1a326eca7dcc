/*
 * Turns the serialized bodies of the status description and variant value classes into trees of
 * tDecodedValue. findBodyDecoder picks the reader for a class name, and that reader appends named
 * children to the object it is given, in stream order, returning false at the first read that
 * fails. Scalars come from decoder.cursor(), while a nested value object goes back through
 * decoder.readObject. Lists, records and GUIDs are built as locals and join their parent only when
 * complete, so a failure drops the unfinished group but keeps the siblings added before it.
 * className must be set beforehand, because the descriptions passed with each read are built from
 * it.
 */
#include "classForms.h"

#include "controlElements.h"
#include "kaplo/byte_stream.h"
#include "streamDecoder.h"

namespace zudirodTool {

namespace {

using nKAPLO100::kTagF64;
using nKAPLO100::kTagI32;
using nKAPLO100::kTagU32;
using nKAPLO100::kTagU64;
using nKAPLO100::kTagWideString;

// Only the sign decides: -50253 is an error, 42 a warning.
std::string codeMeaning(i32 code) {
  if (code < 0) return "error";
  return code > 0 ? "warning" : "success";
}

// The variant values number their data types on their own.
std::string variantDataTypeName(i32 dataType) {
  // The position in the array is the data type's number, so 3 gives "f64"; a name added here needs
  // the bound below raised with it.
  static const char* const kNames[] = {"i32", "u32", "u64", "f64", "wide string"};
  if (dataType >= 0 && dataType < 5) return kNames[dataType];
  // An unknown number such as 5 or -2 gives an empty meaning and does not fail the decoding.
  return dataType == -1 ? "unset" : "";
}

// Reads one scalar of `tag` as the field `name` of `parent`; `where` says whose field it is.
tDecodedValue* readField(tStreamDecoder& decoder, tDecodedValue& parent, u8 tag,
                         const std::string& name, const std::string& where) {
  // Returns the child as stored in the parent, or null with the parent unchanged. The callers here
  // finish with the pointer before they add another child to the same parent.
  tDecodedValue value;
  if (!decoder.cursor().readScalar(tag, name + " of " + where, value)) return nullptr;
  value.name = name;
  return &addChild(parent, std::move(value));
}

// Reads a GUID as the field `name` of `parent` (a list item when `name` is empty); `what` names
// the GUID.
bool readGuid(tStreamDecoder& decoder, tDecodedValue& parent, const std::string& name,
              const std::string& what) {
  // A GUID is four u32 scalars in a row. The end moves along with each word, so the finished value
  // spans from the first word to the fourth.
  tDecodedValue guid = makeGroup(tValueKind::kGuid, name, decoder.cursor().position());
  for (u32 i = 0; i < 4; ++i) {
    tDecodedValue word;
    const std::string wordWhat = "word " + std::to_string(i) + " of the GUID " + what;
    if (!decoder.cursor().readScalar(kTagU32, wordWhat, word)) return false;
    guid.guidWords[i] = word.u32Value;
    guid.end = word.end;
  }
  addChild(parent, std::move(guid));
  return true;
}

// A u32 count followed by that many items, each read by readItem(list, where).
template <class tReadItem>
bool readList(tStreamDecoder& decoder, tDecodedValue& parent, const std::string& name,
              const std::string& owner, tReadItem readItem) {
  // The count sizes nothing in advance; a count larger than the items that can be read ends at the
  // first item that fails, and the whole list is then dropped.
  tDecodedValue count;
  if (!decoder.cursor().readScalar(kTagU32, "the count of " + name + " of " + owner, count)) {
    return false;
  }
  // The list starts at its count, not at its first item, and with a count of 0 the count's end is
  // the end of the list too.
  tDecodedValue list = makeGroup(tValueKind::kList, name, count.offset);
  list.end = count.end;
  // Each item gets a description such as "i32Values[2] of " and the owner, which nested reads
  // extend to "usage of controlElements[0] of " and the owner.
  for (u32 i = 0; i < count.u32Value; ++i) {
    std::string item = name;
    item += "[" + std::to_string(i) + "] of ";
    item += owner;
    if (!readItem(list, item)) return false;
  }
  addChild(parent, std::move(list));
  return true;
}

// The items stay unnamed and are told apart by their order; the indexed text serves only as the
// description of the read.
bool readScalarList(tStreamDecoder& decoder, tDecodedValue& object, const std::string& name,
                    u8 tag) {
  return readList(decoder, object, name, object.className,
                  [&](tDecodedValue& list, const std::string& where) {
                    tDecodedValue value;
                    if (!decoder.cursor().readScalar(tag, where, value)) return false;
                    addChild(list, std::move(value));
                    return true;
                  });
}

bool readStatusRecord(tStreamDecoder& decoder, tDecodedValue& object) {
  const std::string where = "the status record of " + object.className;
  tDecodedValue record = makeGroup(tValueKind::kRecord, "status", decoder.cursor().position());
  tDecodedValue* code = readField(decoder, record, kTagI32, "code", where);
  if (code == nullptr) return false;
  code->meaning = codeMeaning(code->i32Value);
  const tDecodedValue* hasOrigin = readField(decoder, record, kTagU32, "hasOrigin", where);
  if (hasOrigin == nullptr) return false;
  // Checked before the flag is used: a 2 would otherwise count as no origin, and any origin fields
  // after it would be taken for whatever follows the record.
  if (hasOrigin->u32Value > 1) {
    return decoder.cursor().fail(hasOrigin->offset, "expected hasOrigin of " + where +
                                                        " to be 0 or 1, but it is " +
                                                        std::to_string(hasOrigin->u32Value));
  }
  // The flag is tested first, so the three origin fields are read only when it is 1; with 0 the
  // record ends after the flag.
  if (hasOrigin->u32Value == 1 &&
      (readField(decoder, record, kTagWideString, "component", where) == nullptr ||
       readField(decoder, record, kTagWideString, "file", where) == nullptr ||
       readField(decoder, record, kTagU32, "line", where) == nullptr)) {
    return false;
  }
  addChild(object, std::move(record));
  return true;
}

// The form of tGenericStatusDescription, which also ends the form of its f64 subclass.
bool readGenericFields(tStreamDecoder& decoder, tDecodedValue& object) {
  // The && chain fixes the stream order of the seven parts and stops at the first failure, so
  // reordering the operands changes the format being read.
  const std::string& owner = object.className;
  const bool read =
      readScalarList(decoder, object, "i32Values", kTagI32) &&
      readScalarList(decoder, object, "u32Values", kTagU32) &&
      readScalarList(decoder, object, "u64Values", kTagU64) &&
      readList(decoder, object, "guids", owner,
               [&](tDecodedValue& list, const std::string& where) {
                 return readGuid(decoder, list, "", where);
               }) &&
      readScalarList(decoder, object, "wideStrings", kTagWideString) &&
      readList(decoder, object, "controlElements", owner,
               [&](tDecodedValue& list, const std::string& where) {
                 tDecodedValue element =
                     makeGroup(tValueKind::kRecord, "", decoder.cursor().position());
                 if (readField(decoder, element, kTagI32, "usage", where) == nullptr ||
                     readField(decoder, element, kTagI32, "dataType", where) == nullptr ||
                     readField(decoder, element, kTagU32, "count", where) == nullptr) {
                   return false;
                 }
                 addChild(list, std::move(element));
                 return true;
               }) &&
      readStatusRecord(decoder, object);
  // Runs only after a full read, when the value lists and controlElements are all children of the
  // object; after a failure some of them would be missing.
  if (read) attributeValuesToControlElements(object);
  return read;
}

// The f64 list precedes the inherited fields in the stream, so it is already in place when
// readGenericFields reaches its closing step on the control elements.
bool readGenericDescriptionWithF64(tStreamDecoder& decoder, tDecodedValue& object) {
  return readScalarList(decoder, object, "f64Values", kTagF64) &&
         readGenericFields(decoder, object);
}

// Count 1, attributeID 5, present 1 and an object give one entry with three children. With present
// 0 the entry has two, and the next bytes belong to the following entry or to the status record.
bool readConflictingAttributes(tStreamDecoder& decoder, tDecodedValue& object) {
  return readList(decoder, object, "entries", object.className,
                  [&](tDecodedValue& list, const std::string& where) {
                    tDecodedValue entry =
                        makeGroup(tValueKind::kRecord, "", decoder.cursor().position());
                    if (readField(decoder, entry, kTagI32, "attributeID", where) == nullptr) {
                      return false;
                    }
                    const tDecodedValue* present =
                        readField(decoder, entry, kTagU32, "present", where);
                    if (present == nullptr) return false;
                    // Any flag but 1 is an absent value, with no object after it.
                    if (present->u32Value == 1) {
                      tDecodedValue value;
                      value.name = "value";
                      if (!decoder.readObject("the value object of " + where, value)) {
                        return false;
                      }
                      addChild(entry, std::move(value));
                    }
                    addChild(list, std::move(entry));
                    return true;
                  }) &&
         readStatusRecord(decoder, object);
}

// The GUID is read whatever validity holds, since its words follow in either case.
bool readDeviceGuidDescription(tStreamDecoder& decoder, tDecodedValue& object) {
  return readField(decoder, object, kTagU32, "validity", object.className) != nullptr &&
         readGuid(decoder, object, "guid", "guid of " + object.className);
}

// The class fixes the tag of the value; the dataType read from the stream is only labelled. A
// dataType of 3 in the i32 class is shown as "f64", yet the value is still read as an i32.
template <u8 kValueTag>
bool readVariantValue(tStreamDecoder& decoder, tDecodedValue& object) {
  tDecodedValue* dataType = readField(decoder, object, kTagI32, "dataType", object.className);
  if (dataType == nullptr) return false;
  dataType->meaning = variantDataTypeName(dataType->i32Value);
  return readField(decoder, object, kValueTag, "value", object.className) != nullptr;
}

struct tKnownClass {
  const char* name;
  tBodyDecoder decoder;
};

// Names must match in full, template argument included, so each variant type needs a row of its
// own with the matching tag.
const tKnownClass kKnownClasses[] = {
    {"nVELDRA100::tGenericStatusDescription", &readGenericFields},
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

// Returns null for a class that has no row, so the caller must test the result before calling it.
tBodyDecoder findBodyDecoder(const std::string& className) {
  for (const tKnownClass& known : kKnownClasses) {
    if (className == known.name) return known.decoder;
  }
  return nullptr;
}

}  // namespace zudirodTool
