// The bounded copy and the tokenizer. Every text sits at the very end of a heap block of its
// exact size, so that a read beyond its terminator is caught by AddressSanitizer.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zudirod/_utilities.h"

namespace {

using nVELDRA100::getTokenCount;
using nVELDRA100::tokenizeString;
using nVELDRA100::xstrrncpy;

// A zero-terminated copy of `text` in a heap block with no room behind the terminator.
std::unique_ptr<char[]> exactCopy(const std::string& text) {
  std::unique_ptr<char[]> copy(new char[text.size() + 1]);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

TEST(BoundedCopy, WritesLengthPlusOneBytes) {
  struct tCase {
    const char* source;
    u32 length;
    std::string expected;  // all length + 1 bytes written
  };
  const std::vector<tCase> cases = {
      {"abcdef", 3, std::string("def\0", 4)},   {"abcdef", 6, std::string("abcdef\0", 7)},
      {"abcdef", 5, std::string("bcdef\0", 6)}, {"ab", 4, std::string("ab\0\0\0", 5)},
      {"", 2, std::string("\0\0\0", 3)},        {"abc", 0, std::string("\0", 1)},
      {nullptr, 5, std::string(6, '\0')},       {nullptr, 0, std::string(1, '\0')},
  };
  for (const tCase& c : cases) {
    const std::unique_ptr<char[]> source = c.source ? exactCopy(c.source) : nullptr;
    std::string destination(c.length + 8, '#');
    char* end = xstrrncpy(&destination[0], source.get(), c.length);
    const std::string label =
        std::string(c.source ? c.source : "(null)") + " length " + std::to_string(c.length);
    EXPECT_EQ(end, &destination[0] + c.length) << label;
    EXPECT_EQ(destination, c.expected + std::string(7, '#')) << label;
  }
}

struct tTokenCase {
  std::string text;
  std::vector<std::string> tokens;
  std::string textAfter;  // the text once split, zero bytes included
};

const std::vector<tTokenCase>& tokenCases() {
  using std::string;
  static const std::vector<tTokenCase> cases = {
      {"", {}, ""},
      {" \t\n\v\f\r", {}, " \t\n\v\f\r"},
      {"a", {"a"}, "a"},
      {" a \"b c\" d", {"a", "b c", "d"}, string(" a\0\"b c\0 d", 10)},
      {"\"\"", {""}, string("\"\0", 2)},
      {"\"\" x", {"", "x"}, string("\"\0 x", 4)},
      // Only the one character that ends a token changes; further whitespace stays.
      {"a \t\nb ", {"a", "b"}, string("a\0\t\nb\0", 6)},
      // Every whitespace code separates; other control and high bytes do not.
      {"a\tb\nc\vd\fe\rf g",
       {"a", "b", "c", "d", "e", "f", "g"},
       string("a\0b\0c\0d\0e\0f\0g", 13)},
      {"a\x01"
       "b\x7F\xA0"
       "c",
       {"a\x01"
        "b\x7F\xA0"
        "c"},
       "a\x01"
       "b\x7F\xA0"
       "c"},
      // A quote inside a plain token is an ordinary character.
      {"a\"b c\"", {"a\"b", "c\""}, string("a\"b\0c\"", 6)},
      // A token may follow a closing quote directly.
      {"\"ab\"cd", {"ab", "cd"}, string("\"ab\0cd", 6)},
      {"\"a\"\"b\"", {"a", "b"}, string("\"a\0\"b\0", 6)},
      // A missing closing quote: the rest of the text is the last token.
      {"x \"b c ", {"x", "b c "}, string("x\0\"b c ", 7)},
      {"\"", {""}, "\""},
  };
  return cases;
}

TEST(Tokenizer, CountsTokens) {
  EXPECT_EQ(getTokenCount(nullptr), 0u);
  for (const tTokenCase& c : tokenCases()) {
    EXPECT_EQ(getTokenCount(exactCopy(c.text).get()), c.tokens.size()) << c.text;
  }
}

TEST(Tokenizer, SplitsInPlace) {
  char sentinel = 0;
  for (const tTokenCase& c : tokenCases()) {
    const std::unique_ptr<char[]> text = exactCopy(c.text);
    const u32 count = getTokenCount(text.get());
    // One entry more than the count, which must stay untouched.
    std::vector<char*> tokens(count + 1, &sentinel);
    tokenizeString(count, text.get(), tokens.data());
    std::vector<std::string> split;
    for (u32 i = 0; i < count; ++i) {
      ASSERT_GE(tokens[i], text.get()) << c.text;
      ASSERT_LE(tokens[i], text.get() + c.text.size()) << c.text;
      split.push_back(tokens[i]);
    }
    EXPECT_EQ(split, c.tokens) << c.text;
    EXPECT_EQ(tokens[count], &sentinel) << c.text;
    EXPECT_EQ(std::string(text.get(), c.text.size() + 1), c.textAfter + '\0') << c.text;
  }
}

TEST(Tokenizer, StoresNoMoreEntriesThanGiven) {
  char sentinel = 0;
  const std::unique_ptr<char[]> text = exactCopy("a b \"c d\" e");
  std::vector<char*> tokens(3, &sentinel);
  tokenizeString(2, text.get(), tokens.data());
  EXPECT_STREQ(tokens[0], "a");
  // The last stored token is ended too; the text behind it is left as it was.
  EXPECT_STREQ(tokens[1], "b");
  EXPECT_EQ(tokens[2], &sentinel);
  EXPECT_EQ(std::string(text.get(), 12), std::string("a\0b\0\"c d\" e\0", 12));
}

TEST(Tokenizer, DoesNothingWithoutTextEntriesOrCount) {
  char sentinel = 0;
  char* tokens[1] = {&sentinel};
  const std::unique_ptr<char[]> text = exactCopy("a b");
  tokenizeString(0, text.get(), tokens);
  tokenizeString(1, text.get(), nullptr);
  tokenizeString(1, nullptr, tokens);
  EXPECT_EQ(tokens[0], &sentinel);
  EXPECT_EQ(std::string(text.get(), 4), std::string("a b\0", 4));
}

}  // namespace
