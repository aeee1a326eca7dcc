// A small test harness for the programs that run without a compiled C++ library (the Microsoft
// C++ ABI build): cases registered by name, run in their order of registration, and checks that
// report the file, the line, the expression and, for comparisons, both values, then let the case
// go on. A program's main is zudirodRunCases(argc, argv): it runs every case, or those whose name
// holds argv[1], prints each failure and a summary, and returns non-zero when a check failed or
// no case ran.
//
//   ZCASE(StreamsMatch) { ZCHECK(ok); ZCHECK_EQ(count, 3u); }
#ifndef ZUDIROD_TESTS_MSVC_HARNESS_CHECK_H_
#define ZUDIROD_TESTS_MSVC_HARNESS_CHECK_H_

#include <cstdio>

namespace zudirodCheck {

typedef void (*tCaseBody)();

// Registers a case; ZCASE's static registration calls it.
struct tCase {
  tCase(const char* name, tCaseBody body);
  const char* name;
  tCaseBody body;
  tCase* next = nullptr;
};

// Records a failed check of the running case and prints it.
void fail(const char* file, int line, const char* expression, const char* values);

// A value as text, for the report of a failed comparison.
void describe(char* text, unsigned size, long long value);
void describe(char* text, unsigned size, unsigned long long value);
void describe(char* text, unsigned size, double value);
void describe(char* text, unsigned size, const char* value);
void describe(char* text, unsigned size, const void* value);
inline void describe(char* text, unsigned size, int value) {
  describe(text, size, static_cast<long long>(value));
}
inline void describe(char* text, unsigned size, long value) {
  describe(text, size, static_cast<long long>(value));
}
inline void describe(char* text, unsigned size, unsigned value) {
  describe(text, size, static_cast<unsigned long long>(value));
}
inline void describe(char* text, unsigned size, unsigned long value) {
  describe(text, size, static_cast<unsigned long long>(value));
}
inline void describe(char* text, unsigned size, bool value) {
  describe(text, size, value ? "true" : "false");
}

template <class A, class B>
bool checkEqual(const A& actual, const B& expected, const char* file, int line,
                const char* expression) {
  if (actual == expected) return true;
  char left[128];
  char right[128];
  char values[300];
  describe(left, sizeof left, actual);
  describe(right, sizeof right, expected);
  std::snprintf(values, sizeof values, "%s != %s", left, right);
  fail(file, line, expression, values);
  return false;
}

// Compares two C strings by content.
bool checkSameText(const char* actual, const char* expected, const char* file, int line,
                   const char* expression);

// Runs the cases; see the header comment.
int runCases(int argc, char** argv);

}  // namespace zudirodCheck

#define ZCASE(name)                                                                 \
  static void zudirodCase_##name();                                                 \
  static ::zudirodCheck::tCase zudirodCaseEntry_##name(#name, &zudirodCase_##name); \
  static void zudirodCase_##name()

// Each evaluates to whether the check held.
#define ZCHECK(condition) \
  ((condition) ? true : (::zudirodCheck::fail(__FILE__, __LINE__, #condition, nullptr), false))
#define ZCHECK_EQ(actual, expected) \
  ::zudirodCheck::checkEqual((actual), (expected), __FILE__, __LINE__, #actual " == " #expected)
#define ZCHECK_TEXT(actual, expected) \
  ::zudirodCheck::checkSameText((actual), (expected), __FILE__, __LINE__, #actual " == " #expected)

#endif  // ZUDIROD_TESTS_MSVC_HARNESS_CHECK_H_
