// Names and texts of status codes (statusCodeText.h), held against the headers that declare the
// codes and against their table in docs/status-codes.md, both ways: every status constant that
// the component's headers or the outside libraries' headers declare has an entry with its name
// and a one-line text, and the table holds nothing else; the docs show every entry as it is,
// and nothing else; getStatusCodeText answers with the entry, and with the fallbacks for 0 and
// for codes that nothing declares. A new code without a text fails here.
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "source/statusCodeTable.h"
#include "zudirod/statusCodeText.h"

namespace {

using nVELDRA100::_tStatusCodeEntry;
using nVELDRA100::_tStatusCodeText;
using nVELDRA100::getStatusCodeText;
using nVELDRA100::kStatusCodeTable;

namespace fs = std::filesystem;

const fs::path kRoot = ZUDIROD_SOURCE_DIR;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in.is_open()) << file;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names and headers under which one code is declared.
struct tDeclared {
  std::set<std::string> names;
  std::set<std::string> headers;  // as a client includes them
  bool byComponent = false;
};

// The status codes a header declares, by code: in a header of status codes alone
// (statusCodes.h, status_codes.h) every `constexpr i32 k... = <number>;`, whatever its name; in
// any other, those whose names say they are one (`k...Status...`).
void collect(const fs::path& header, const std::string& included,
             std::map<i32, tDeclared>& declared) {
  static const std::regex kAnyConstant(R"(constexpr\s+i32\s+(k\w*)\s*=\s*(-?\d+)\s*;)");
  static const std::regex kConstant(R"(constexpr\s+i32\s+(k\w*Status\w*)\s*=\s*(-?\d+)\s*;)");
  const std::string file = header.filename().string();
  const bool onlyCodes = file == "statusCodes.h" || file == "status_codes.h";
  const std::string text = contentOf(header);
  for (std::sregex_iterator m(text.begin(), text.end(), onlyCodes ? kAnyConstant : kConstant), end;
       m != end; ++m) {
    tDeclared& entry = declared[static_cast<i32>(std::stol((*m)[2]))];
    entry.names.insert((*m)[1]);
    entry.headers.insert(included);
    entry.byComponent = entry.byComponent || included.rfind("zudirod/", 0) == 0;
  }
}

// Every header of an include folder, named as a client includes it.
void collectFolder(const fs::path& include, std::map<i32, tDeclared>& declared) {
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(include)) {
    if (file.path().extension() != ".h") continue;
    collect(file.path(), file.path().lexically_relative(include).generic_string(), declared);
  }
}

// The component's headers (include/, and the internal ones of source/ and
// objects/codegen/veldra/) and every header of the outside libraries (external/<library>/include/).
std::map<i32, tDeclared> declaredCodes() {
  std::map<i32, tDeclared> declared;
  collectFolder(kRoot / "include", declared);
  for (const char* folder : {"source", "objects/codegen/veldra"}) {
    for (const fs::directory_entry& file : fs::directory_iterator(kRoot / folder)) {
      if (file.path().extension() != ".h") continue;
      collect(file.path(), "zudirod/" + file.path().filename().string(), declared);
    }
  }
  for (const fs::directory_entry& library : fs::directory_iterator(kRoot / "external")) {
    const fs::path include = library.path() / "include";
    if (fs::is_directory(include)) collectFolder(include, declared);
  }
  return declared;
}

std::set<std::string> quoted(const std::string& cell) {
  static const std::regex kQuoted("`([^`]+)`");
  std::set<std::string> names;
  for (std::sregex_iterator m(cell.begin(), cell.end(), kQuoted), end; m != end; ++m) {
    names.insert((*m)[1]);
  }
  return names;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// One row of the docs' table: | code | `names` | `headers` | text |
struct tRow {
  std::set<std::string> names;
  std::set<std::string> headers;
  std::string text;
};

std::map<i32, tRow> docsRows() {
  static const std::regex kRow(R"(^\|\s*(-?\d+)\s*\|([^|]*)\|([^|]*)\|([^|]*)\|\s*$)");
  std::map<i32, tRow> rows;
  std::istringstream lines(contentOf(kRoot / "docs" / "status-codes.md"));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kRow)) continue;
    const i32 code = static_cast<i32>(std::stol(m[1]));
    EXPECT_EQ(rows.count(code), 0u) << "two rows for " << code;
    rows[code] = {quoted(m[2]), quoted(m[3]), trimmed(m[4])};
  }
  return rows;
}

const _tStatusCodeEntry* entryOf(i32 code) {
  for (const _tStatusCodeEntry& entry : kStatusCodeTable) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

TEST(StatusCodeTextTest, EveryDeclaredCodeHasAnEntryUnderItsName) {
  const std::map<i32, tDeclared> declared = declaredCodes();
  // The headers were read: codes of each of them are among those found.
  for (const i32 code : {-50352, -50353, 50002, -89000, -88401, -88411, -52001, -88501}) {
    EXPECT_EQ(declared.count(code), 1u) << code;
  }
  for (const auto& [code, names] : declared) {
    SCOPED_TRACE(*names.names.begin());
    const _tStatusCodeEntry* entry = entryOf(code);
    ASSERT_NE(entry, nullptr) << code << " has no name and text";
    EXPECT_EQ(names.names.count(entry->text.name), 1u) << entry->text.name;
    if (names.byComponent) {
      EXPECT_EQ(names.headers.count("zudirod/statusCodes.h"), 1u) << "the component's codes";
      EXPECT_EQ(std::string(entry->text.name).rfind("kQel", 0), std::string::npos)
          << "a shared code is named as the component names it";
    }
  }
}

TEST(StatusCodeTextTest, EveryEntryIsADeclaredCodeWithOneLineOfText) {
  const std::map<i32, tDeclared> declared = declaredCodes();
  std::set<i32> seen;
  for (const _tStatusCodeEntry& entry : kStatusCodeTable) {
    SCOPED_TRACE(entry.text.name);
    EXPECT_TRUE(seen.insert(entry.code).second) << "two entries for " << entry.code;
    const auto found = declared.find(entry.code);
    ASSERT_NE(found, declared.end()) << entry.code << " is declared in no header";
    EXPECT_EQ(found->second.names.count(entry.text.name), 1u);
    const std::string text = entry.text.text;
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    for (const char c : text) EXPECT_TRUE(c >= ' ' && c <= '~') << "not one line of ASCII";
  }
}

TEST(StatusCodeTextTest, TheLookupAnswersWithTheEntryOrAFallback) {
  for (const _tStatusCodeEntry& entry : kStatusCodeTable) {
    const _tStatusCodeText answer = getStatusCodeText(entry.code);
    EXPECT_STREQ(answer.name, entry.text.name);
    EXPECT_STREQ(answer.text, entry.text.text);
  }
  EXPECT_STREQ(getStatusCodeText(nVELDRA100::kStatusInconsistentContent).name,
               "kStatusInconsistentContent");
  EXPECT_STREQ(getStatusCodeText(0).name, "success");
  const struct {
    i32 code;
    const char* name;
  } unknown[] = {{-1, "unknown error"},  {-50351, "unknown error"},  {INT_MIN, "unknown error"},
                 {1, "unknown warning"}, {50352, "unknown warning"}, {INT_MAX, "unknown warning"}};
  const std::string fallback = getStatusCodeText(-1).text;
  EXPECT_NE(fallback.find("neither zudirod nor"), std::string::npos) << fallback;
  for (const auto& u : unknown) {
    SCOPED_TRACE(u.code);
    EXPECT_STREQ(getStatusCodeText(u.code).name, u.name);
    EXPECT_EQ(getStatusCodeText(u.code).text, fallback);
  }
}

TEST(StatusCodeTextTest, TheDocsTableShowsEveryDeclaredCodeAndNothingElse) {
  const std::map<i32, tDeclared> declared = declaredCodes();
  const std::map<i32, tRow> rows = docsRows();
  for (const auto& [code, names] : declared) {
    SCOPED_TRACE(code);
    const auto row = rows.find(code);
    ASSERT_NE(row, rows.end()) << "docs/status-codes.md has no row for " << code;
    EXPECT_EQ(row->second.names, names.names);
    EXPECT_EQ(row->second.headers, names.headers);
    const _tStatusCodeEntry* entry = entryOf(code);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(row->second.text, entry->text.text);
  }
  for (const auto& row : rows) {
    EXPECT_EQ(declared.count(row.first), 1u) << "a row for the undeclared code " << row.first;
  }
}

}  // namespace
