/*
 * Supplies the demo's sample data and its printed form. The two record functions fill a
 * description through its set overloads, where the argument's C++ type picks the data type. The
 * two show functions read the description back through its getters and print to the report. The
 * overloaded text helpers, valueText, variantText and join turn single values, variant objects and
 * whole vectors into strings.
 */
#include "tools/zudirod/demo/demoDescriptions.h"

#include <string>

#include "tools/zudirod/dump/controlElements.h"
#include "tools/zudirod/valueText.h"
#include "zudirod/tVariantAttributeData.h"

namespace zudirodTool {

namespace {

using namespace nVELDRA100;

tUsageType usage(i32 code) { return static_cast<tUsageType>(code); }

std::string text(const tWideString& value) {
  // Passes the length along with the data, so a zero unit inside the string does not cut it short.
  return quote(std::u16string(value.data(), value.size()));
}

std::string text(const nKAPLO100::tGUID& guid) { return formatGuid(guid.value); }

template <class T>
std::string valueText(const tVariantAttributeData<T>* value) {
  // Null here means the cast in variantText failed, that is, the object's data type and its class
  // disagree.
  if (value == nullptr) return "(not of its data type's class)";
  if constexpr (std::is_same<T, tWideString>::value) {
    return text(value->getValue());
  } else if constexpr (std::is_same<T, u64>::value) {
    return std::to_string(value->getValue().value());
  } else if constexpr (std::is_same<T, f64>::value) {
    return formatF64(value->getValue());
  } else {
    return std::to_string(value->getValue());
  }
}

std::string variantText(const iVariantData* value) {
  if (value == nullptr) return "absent";
  i32 status = 0;
  const std::string className = value->getClass(status).getName(status);
  std::string shown;
  // The reported data type picks the class to cast to; the value is read only through a cast that
  // succeeded.
  switch (value->getDataType()) {
    case tVariantAttributeData<i32>::kDataType:
      shown = valueText(objectCast<tVariantAttributeData<i32>>(value));
      break;
    case tVariantAttributeData<u32>::kDataType:
      shown = valueText(objectCast<tVariantAttributeData<u32>>(value));
      break;
    case tVariantAttributeData<u64>::kDataType:
      shown = valueText(objectCast<tVariantAttributeData<u64>>(value));
      break;
    case tVariantAttributeData<f64>::kDataType:
      shown = valueText(objectCast<tVariantAttributeData<f64>>(value));
      break;
    case tVariantAttributeData<tWideString>::kDataType:
      shown = valueText(objectCast<tVariantAttributeData<tWideString>>(value));
      break;
    default:
      shown = "(data type " + std::to_string(value->getDataType()) + ")";
      break;
  }
  return shown + "  [" + className + "]";
}

template <class tVector, class tFormat>
std::string join(const tVector& values, tFormat format) {
  std::string joined;
  // The separator goes in front of each item but the first: 1 and 2 give "1, 2", and an empty
  // vector gives "". The format must return a std::string for the addition to work.
  for (const auto& value : values) joined += (joined.empty() ? "" : ", ") + format(value);
  return joined;
}

}  // namespace

void recordConflictingAttributes(tConflictingAttributesStatusDescription& description) {
  // The casts here and below select the overload and with it the stored type; a bare literal could
  // land in another one.
  description.set(0x1150, static_cast<i32>(-5));
  description.set(0x1151, static_cast<u32>(48000));
  // The operand is widened before the shift, since shifting a 32-bit int by 40 is undefined. The
  // result, 1099511627778, has 256 in its upper 32 bits and 2 in its lower, so a lost or swapped
  // half shows.
  description.set(0x1152, u64((std::uint64_t{1} << 40) + 2));
  description.set(0x1153, 0.1);
  description.set(0x1154, tWideString(u"range 0 .. 10 V"));
}

void recordGenericDescription(tGenericStatusDescriptionWithF64& description) {
  tF64Vector readings;
  readings.push_back(0.1);
  readings.push_back(-2.5e-3);
  // Gives a usage code and no value.
  description.set(usage(1));
  description.set(usage(2), static_cast<i32>(-7));
  // Above 2147483647, so it would come out negative if handled as an i32.
  description.set(usage(3), static_cast<u32>(4000000000u));
  description.set(usage(4), readings);
  description.set(usage(5), nKAPLO100::tGUID(0x12345678, 0x9ABCDEF0, 0x01020304, 0x05060708));
  description.set(usage(6), tWideString(u"input\tout of range"));
  description.set(usage(7), tNarrowString("channel 3"));
  // The top bit is set, so signed handling would show a negative number.
  description.set(usage(8), u64(0xFEDCBA9876543210u));
  description.setWithAttributeID(usage(9), 0x1160);
  description.setAttributeAndCorrespondingValue(0x1161, static_cast<u32>(10));
  description.setWithEnumAttrValue(usage(10), 0x1162, static_cast<i32>(3));
}

void showConflictingAttributes(tDemoReport& report,
                               const tConflictingAttributesStatusDescription& description) {
  for (const tAttributeData& entry : description.getAttributeData()) {
    report.say("attribute " + std::to_string(entry.first) + ": " + variantText(entry.second), 1);
  }
}

void showGenericDescription(tDemoReport& report,
                            const tGenericStatusDescriptionWithF64& description) {
  report.say("control elements (usage, data type, count):", 1);
  for (const _tUsageAndDataType& element : description.getUsageAndDataTypeVector()) {
    report.say("(" + std::to_string(element.usage) + ", " + std::to_string(element.dataType) + " " +
                   std::string(dataTypeName(element.dataType)) + ", " +
                   std::to_string(element.count) + ")",
               2);
  }
  // One generic lambda serves both i32 and u32, because std::to_string is chosen by the element's
  // own type.
  const auto number = [](auto value) { return std::to_string(value); };
  report.say("i32 values: " + join(description.getI32Vector(), number), 1);
  report.say("u32 values: " + join(description.getU32Vector(), number), 1);
  report.say("u64 values: " + join(description.getU64Vector(),
                                   [](u64 value) { return std::to_string(value.value()); }),
             1);
  report.say("f64 values: " + join(description.getF64Vector(), formatF64), 1);
  report.say("GUIDs: " + join(description.getGUIDVector(),
                              [](const nKAPLO100::tGUID& guid) { return text(guid); }),
             1);
  report.say("wide strings: " + join(description.getWideStringVector(),
                                     [](const tWideString& value) { return text(value); }),
             1);
}

}  // namespace zudirodTool
