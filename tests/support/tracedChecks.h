// Reads the status library's captured calls (halvek/testing_trace.h) back as failed checks. A
// failed check of the component is exactly seven calls: evalCheck, notificationAction and
// continuationAction with the same five arguments ("warning", "zudirod", version 0, the line, the
// file "version"), then getInstance(null), putPrefix("zudirod", 0, the line, "version", 105, 0),
// one putf and endl. Anything else fails the test.
#ifndef ZUDIROD_TESTS_TRACED_CHECKS_H_
#define ZUDIROD_TESTS_TRACED_CHECKS_H_

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/testing_trace.h"

namespace zudirodTest {

struct tTracedCheck {
  u32 line;
  std::string checkText;
  std::string traceText;
};

inline void expectCheckArguments(const tHalvekTestCall& call, tHalvekTestCallKind kind, u32 line) {
  EXPECT_EQ(call.kind, kind);
  EXPECT_STREQ(call.severity, "warning");
  EXPECT_STREQ(call.component, "zudirod");
  EXPECT_EQ(call.version, 0u);
  EXPECT_EQ(call.line, line);
  EXPECT_STREQ(call.file, "version");
}

// The captured calls as failed checks, in order.
inline std::vector<tTracedCheck> tracedChecks() {
  constexpr u32 kCallsPerCheck = 7;
  const u32 count = halvekTestCallCount();
  EXPECT_EQ(count % kCallsPerCheck, 0u) << "a check sequence was cut short or had extra calls";
  std::vector<tTracedCheck> checks;
  for (u32 first = 0; first + kCallsPerCheck <= count; first += kCallsPerCheck) {
    const u32 line = halvekTestCall(first).line;
    EXPECT_NE(line, 0u);
    expectCheckArguments(halvekTestCall(first), kHalvekTestEvalCheck, line);
    const tHalvekTestCall notification = halvekTestCall(first + 1);
    expectCheckArguments(notification, kHalvekTestNotificationAction, line);
    expectCheckArguments(halvekTestCall(first + 2), kHalvekTestContinuationAction, line);

    const tHalvekTestCall instance = halvekTestCall(first + 3);
    EXPECT_EQ(instance.kind, kHalvekTestGetInstance);
    EXPECT_TRUE(instance.nullChannel);

    const tHalvekTestCall prefix = halvekTestCall(first + 4);
    EXPECT_EQ(prefix.kind, kHalvekTestPutPrefix);
    EXPECT_STREQ(prefix.component, "zudirod");
    EXPECT_EQ(prefix.version, 0u);
    EXPECT_EQ(prefix.line, line);
    EXPECT_STREQ(prefix.file, "version");
    EXPECT_EQ(prefix.level, 105u);
    EXPECT_EQ(prefix.traceType, 0);

    const tHalvekTestCall text = halvekTestCall(first + 5);
    EXPECT_EQ(text.kind, kHalvekTestPutf);
    const tHalvekTestCall end = halvekTestCall(first + 6);
    EXPECT_EQ(end.kind, kHalvekTestEndl);
    EXPECT_STREQ(end.text, text.text) << "the line holds more than the one putf";

    checks.push_back({line, notification.text, text.text});
  }
  return checks;
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_TRACED_CHECKS_H_
