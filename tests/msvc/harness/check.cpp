/*
 * Keeps the test cases in a linked list that static constructors build before main, then walks it
 * to run them. A failed check ends up in fail, which counts and prints but does not stop the case,
 * so the verdict comes from comparing the failure count before and after the body.
 */
#include "tests/msvc/harness/check.h"

#include <cstring>

namespace zudirodCheck {

namespace {

// The cases in their order of registration, and the state of the run.
tCase* gFirst = nullptr;
// Both ends are constant-initialized to null, so the list is ready before a case's constructor in
// another source file runs.
tCase* gLast = nullptr;
const char* gRunning = "";
unsigned gFailures = 0;

}  // namespace

// Links the object itself, not a copy, so a case must stay alive and in place until runCases
// returns.
tCase::tCase(const char* caseName, tCaseBody caseBody) : name(caseName), body(caseBody) {
  if (gLast != nullptr) {
    gLast->next = this;
  } else {
    gFirst = this;
  }
  gLast = this;
}

void fail(const char* file, int line, const char* expression, const char* values) {
  ++gFailures;
  std::printf("%s:%d: %s: check failed: %s%s%s\n", file, line, gRunning, expression,
              values != nullptr ? ": " : "", values != nullptr ? values : "");
  std::fflush(stdout);
}

void describe(char* text, unsigned size, long long value) {
  std::snprintf(text, size, "%lld", value);
}
void describe(char* text, unsigned size, unsigned long long value) {
  std::snprintf(text, size, "%llu (0x%llx)", value, value);
}
void describe(char* text, unsigned size, double value) {
  // Seventeen significant digits tell any two different finite doubles apart: 0.1 prints as
  // 0.10000000000000001.
  std::snprintf(text, size, "%.17g", value);
}
void describe(char* text, unsigned size, const char* value) {
  std::snprintf(text, size, "\"%s\"", value != nullptr ? value : "(null)");
}
void describe(char* text, unsigned size, const void* value) {
  std::snprintf(text, size, "%p", value);
}

bool checkSameText(const char* actual, const char* expected, const char* file, int line,
                   const char* expression) {
  // A null on either side fails the check, even when both are null.
  if (actual != nullptr && expected != nullptr && std::strcmp(actual, expected) == 0) return true;
  char values[600];
  // Long texts are cut to fit the buffer; the comparison above has already used them whole.
  std::snprintf(values, sizeof values, "\"%s\" != \"%s\"", actual != nullptr ? actual : "(null)",
                expected != nullptr ? expected : "(null)");
  fail(file, line, expression, values);
  return false;
}

int runCases(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : "";
  unsigned ran = 0;
  unsigned failedCases = 0;
  for (tCase* entry = gFirst; entry != nullptr; entry = entry->next) {
    // An empty filter is found in every name, so without an argument every case runs.
    if (std::strstr(entry->name, filter) == nullptr) continue;
    gRunning = entry->name;
    const unsigned before = gFailures;
    std::printf("[ RUN  ] %s\n", entry->name);
    std::fflush(stdout);
    entry->body();
    const bool passed = gFailures == before;
    if (!passed) ++failedCases;
    std::printf("[ %s ] %s\n", passed ? " OK " : "FAIL", entry->name);
    ++ran;
  }
  std::printf("%u case(s) ran, %u failed\n", ran, failedCases);
  std::fflush(stdout);
  return ran > 0 && failedCases == 0 ? 0 : 1;
}

}  // namespace zudirodCheck
