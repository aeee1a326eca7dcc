// The stream forms of the component's classes, as the dump reads them: which fields an
// object's body holds, in order, and their names.
//
//   tGenericStatusDescription         i32Values, u32Values, u64Values, guids, wideStrings (each a
//                                     u32 count and its values), controlElements (a count, then
//                                     usage, dataType, count per element), status
//   tGenericStatusDescriptionWithF64  f64Values, then the fields above
//   tConflictingAttributesStatusDescription
//                                     entries (a count, then per entry attributeID, present and,
//                                     when present is 1, the value object), status
//   tDeviceGUIDStatusDescription      validity, guid
//   tVariantAttributeData<T>          dataType, value
//
// A status record is its code, hasOrigin (0 or 1) and, with an origin, the component, file and
// line that raised the code. A GUID is four u32 words.
#ifndef ZUDIROD_TOOL_CLASSFORMS_H_
#define ZUDIROD_TOOL_CLASSFORMS_H_

#include <string_view>

namespace zudirodTool {

class tStreamDecoder;

// Reads the body of an object whose class is known, telling the decoder's sink its named fields;
// `className` is the class's name as the stream holds it.
typedef bool (*tBodyDecoder)(tStreamDecoder& decoder, std::string_view className);

// The body decoder of the class registered as `className`, or null when the form is not known.
tBodyDecoder findBodyDecoder(std::string_view className);

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_CLASSFORMS_H_
