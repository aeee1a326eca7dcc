// The UTF-8 form of wide strings: every length class of UTF-8 at its edges, surrogate pairs,
// each way a surrogate unit can stand alone, and a storage failure, with nothing leaked.
#include <string>

#include <gtest/gtest.h>

#include "qel/testing.h"
#include "tests/support/leakCheckedTest.h"
#include "zudirod/stringUtilities.h"

namespace {

using nVELDRA100::convertToUTF8;
using nVELDRA100::tNarrowString;
using nVELDRA100::tWideString;

// The body is empty, so whatever the tests below share comes from the base fixture.
class Utf8FormTest : public zudirodTest::tLeakCheckedTest {};

// The result is built from c_str() and size() together, because a NUL inside the text is an
// ordinary character here. Taking c_str() alone would cut the "NUL kept" case after its first
// three bytes. The failure check is an EXPECT because gtest's ASSERT macros can't be used in a
// function that returns a value.
std::string utf8Of(const std::u16string& units) {
  const tNarrowString utf8 =
      convertToUTF8(tWideString(units.data(), static_cast<u32>(units.size())));
  EXPECT_FALSE(utf8.failed());
  return std::string(utf8.c_str(), utf8.size());
}

TEST_F(Utf8FormTest, EncodesEveryCharacterAndReplacesLoneSurrogates) {
  struct tCase {
    const char* what;
    std::u16string units;
    std::string utf8;
  };
  // A lone surrogate becomes EF BF BD, the UTF-8 form of U+FFFD. In the last row the first D800 is
  // followed by another high unit and is replaced, while the second pairs with DC00 to give
  // U+10000, F0 90 80 80. Some literals are split because "b" and "c" are hex digits and would
  // otherwise be read as part of the escape before them.
  const tCase cases[] = {
      {"empty", u"", ""},
      {"ASCII, NUL kept", std::u16string(u"a\tb\0~\x7F", 6), std::string("a\tb\0~\x7F", 6)},
      {"two bytes", u"\x80\u00E9\u07FF", "\xC2\x80\xC3\xA9\xDF\xBF"},
      {"three bytes", u"\u0800\u20AC\uD7FF\uE000\uFFFD\uFFFF",
       "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xEF\xBF\xBF"},
      {"pairs, lowest and highest", u"\U00010000\U0001F600\U0010FFFF",
       "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {"high surrogate at the end", u"a\xD800", "a\xEF\xBF\xBD"},
      {"low surrogate alone",
       u"\xDC00"
       u"b",
       "\xEF\xBF\xBD"
       "b"},
      {"high before a non-surrogate",
       u"\xDBFF"
       u"c",
       "\xEF\xBF\xBD"
       "c"},
      {"low before high", u"\xDFFF\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs, then a low", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8Of(c.units), c.utf8) << c.what;
}

// The source text is made before the failure is armed, so that the failure falls on the
// conversion.
TEST_F(Utf8FormTest, StorageFailureGivesAnEmptyFailedString) {
  const tWideString text(u"out of range");
  for (bool everyLater : {false, true}) {
    qelTestFailAllocation(1, everyLater);
    const tNarrowString utf8 = convertToUTF8(text);
    // Without this check the test could not tell a handled failure from a conversion that never
    // asked for storage.
    EXPECT_TRUE(qelTestInjectedFailureReached());
    qelTestStopFailingAllocations();
    EXPECT_TRUE(utf8.failed());
    EXPECT_EQ(utf8.size(), 0u);
    // Even a failed string must give a readable, terminated text from c_str().
    EXPECT_STREQ(utf8.c_str(), "");
  }
}

}  // namespace
