// On Win32 the conversions work on the system's own GUID structure: GUIDs parsed by the
// system's CLSIDFromString convert to the expected words, and the words convert back to the
// same GUID, which the system formats as the original text.
#include <windows.h>

#include <objbase.h>

#include <type_traits>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "zudirod/qelDevGuidUtils.h"

namespace {

static_assert(std::is_same<_GUID, ::GUID>::value, "the system's own GUID structure");

struct tCase {
  const wchar_t* text;
  tSSGUID words;
};

const tCase kCases[] = {
    {L"{00112233-4455-6677-8899-AABBCCDDEEFF}", {{0x00112233, 0x66774455, 0xBBAA9988, 0xFFEEDDCC}}},
    {L"{6B29FC40-CA47-1067-B31D-00DD010662DA}", {{0x6B29FC40, 0x1067CA47, 0xDD001DB3, 0xDA620601}}},
    {L"{FFFFFFFF-0001-8000-0100-008000000001}", {{0xFFFFFFFF, 0x80000001, 0x80000001, 0x01000000}}},
    {L"{00000000-0000-0000-0000-000000000000}", {{0, 0, 0, 0}}},
};

TEST(DeviceGuidWin32Test, ConvertsGuidsParsedByTheSystem) {
  for (const tCase& c : kCases) {
    GUID parsed;
    ASSERT_EQ(CLSIDFromString(c.text, &parsed), NOERROR);

    nHALVEK100::tStatus2 status;
    tSSGUID words = {{1, 2, 3, 4}};
    nVELDRA100::convertGUIDToSSGUID(parsed, words, status);
    EXPECT_EQ(words, c.words);

    GUID back = {};
    nVELDRA100::convertSSGUIDToGUID(c.words, back, status);
    EXPECT_TRUE(IsEqualGUID(back, parsed));
    wchar_t text[39] = {};
    ASSERT_EQ(StringFromGUID2(back, text, 39), 39);
    EXPECT_EQ(std::wstring(text), std::wstring(c.text));
    EXPECT_EQ(status.getCode(), 0);
  }
}

}  // namespace
