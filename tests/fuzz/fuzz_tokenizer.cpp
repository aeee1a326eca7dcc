// Fuzz target: getTokenCount and tokenizeString on arbitrary text (the input up to its first
// zero byte), against a plain model of the token rules. The text sits in storage of exactly its
// own size, so that a read or write beyond its terminator is caught by the address checker.
//
// tokenizeString is run with room for every token, for half of them and for none; it must
// store exactly the tokens it has room for, leave the other entries alone, and change only the
// one character that ends each stored token.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/fuzzChecks.h"
#include "zudirod/_utilities.h"

namespace {

struct tToken {
  std::size_t begin;
  std::size_t length;
  bool endsText;  // no character ends it: the text's terminator does
};

bool isWhitespace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Whitespace separates tokens; a token opening with '"' runs to the next '"' (or the end of the
// text) and the next token may follow that quote directly.
std::vector<tToken> modelTokens(const std::string& text) {
  std::vector<tToken> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && isWhitespace(text[at])) ++at;
    if (at == text.size()) return tokens;
    if (text[at] == '"') {
      const std::size_t begin = at + 1;
      const std::size_t quote = text.find('"', begin);
      if (quote == std::string::npos) {
        tokens.push_back({begin, text.size() - begin, true});
        return tokens;
      }
      tokens.push_back({begin, quote - begin, false});
      at = quote + 1;
    } else {
      const std::size_t begin = at;
      while (at < text.size() && !isWhitespace(text[at])) ++at;
      tokens.push_back({begin, at - begin, at == text.size()});
      if (at == text.size()) return tokens;
      ++at;
    }
  }
}

// The text after tokenizeString has stored the first `stored` tokens.
std::string modelSplit(std::string text, const std::vector<tToken>& tokens, std::size_t stored) {
  for (std::size_t i = 0; i < stored; ++i) {
    if (!tokens[i].endsText) text[tokens[i].begin + tokens[i].length] = '\0';
  }
  return text;
}

void checkSplit(const std::string& text, const std::vector<tToken>& tokens, u32 room) {
  std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
  std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
  char sentinel = 0;
  std::vector<char*> entries(room + 1, &sentinel);
  nVELDRA100::tokenizeString(room, buffer.get(), entries.data());

  const std::size_t stored = room < tokens.size() ? room : tokens.size();
  for (std::size_t i = 0; i < stored; ++i) {
    FUZZ_CHECK(entries[i] == buffer.get() + tokens[i].begin);
  }
  for (std::size_t i = stored; i < entries.size(); ++i) FUZZ_CHECK(entries[i] == &sentinel);
  FUZZ_CHECK(std::memcmp(buffer.get(), modelSplit(text, tokens, stored).c_str(), text.size() + 1) ==
             0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string text(bytes, std::find(bytes, bytes + size, '\0'));
  const std::vector<tToken> tokens = modelTokens(text);

  std::unique_ptr<char[]> exact(new char[text.size() + 1]);
  std::memcpy(exact.get(), text.c_str(), text.size() + 1);
  const u32 count = nVELDRA100::getTokenCount(exact.get());
  FUZZ_CHECK(count == tokens.size());
  FUZZ_CHECK(std::memcmp(exact.get(), text.c_str(), text.size() + 1) == 0);

  checkSplit(text, tokens, count);
  checkSplit(text, tokens, count / 2);
  checkSplit(text, tokens, 0);
  return 0;
}
