// A client of zudirod: records a few typed values in a generic status description and prints
// the control vector with the values each element owns, then the value vectors.
#include <cstdio>

#include "tGenericStatusDescription.h"

namespace {

using nVELDRA100::tGenericStatusDescription;
using nVELDRA100::tUsageType;

const char* dataTypeName(i32 dataType) {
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
      return "?";
  }
}

void printWide(const nVELDRA100::tWideString& text) {
  for (char16_t unit : text) std::putchar(unit < 0x80 ? static_cast<char>(unit) : '?');
}

void printVectors(const tGenericStatusDescription& description) {
  std::printf("control vector (usage, data type, count):\n");
  for (const auto& element : description.getUsageAndDataTypeVector()) {
    std::printf("  (%d, %s, %u)\n", static_cast<int>(element.usage), dataTypeName(element.dataType),
                static_cast<unsigned>(element.count));
  }
  std::printf("i32 vector:");
  for (i32 value : description.getI32Vector()) std::printf(" %d", static_cast<int>(value));
  std::printf("\nu32 vector:");
  for (u32 value : description.getU32Vector()) std::printf(" %u", static_cast<unsigned>(value));
  std::printf("\nu64 vector:");
  for (u64 value : description.getU64Vector()) {
    std::printf(" %llu", static_cast<unsigned long long>(value.value()));
  }
  std::printf("\nGUID vector:");
  for (const auto& guid : description.getGUIDVector()) {
    std::printf(" %08X-%08X-%08X-%08X", static_cast<unsigned>(guid.value[0]),
                static_cast<unsigned>(guid.value[1]), static_cast<unsigned>(guid.value[2]),
                static_cast<unsigned>(guid.value[3]));
  }
  std::printf("\nwide-string vector:");
  for (const auto& text : description.getWideStringVector()) {
    std::printf(" \"");
    printWide(text);
    std::printf("\"");
  }
  std::printf("\nvalid: %u\n", static_cast<unsigned>(description.isValid()));
}

}  // namespace

int main() {
  tGenericStatusDescription description;
  const tUsageType kChannel = static_cast<tUsageType>(1);
  const tUsageType kSampleRate = static_cast<tUsageType>(2);
  const tUsageType kDevice = static_cast<tUsageType>(3);
  const tUsageType kMessage = static_cast<tUsageType>(4);

  description.set(kChannel, static_cast<i32>(-5));
  description.set(kSampleRate, static_cast<u32>(48000));
  description.set(kDevice, nKAPLO100::tGUID(0x12345678, 0x9ABCDEF0, 0x01020304, 0x05060708));
  description.set(kMessage, nVELDRA100::tNarrowString("input\tout of range"));
  description.setAttributeAndCorrespondingValue(0x1150, u64(1ULL << 40));
  description.setWithEnumAttrValue(static_cast<tUsageType>(5), 0x1180, static_cast<i32>(2));

  printVectors(description);
  return description.isValid() ? 0 : 1;
}
