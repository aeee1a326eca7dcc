// Checks of the rule that an operation called with a negative status does nothing and leaves
// the status as it is, for the operations that every broker object of the component has.
#ifndef ZUDIROD_TESTS_NEGATIVE_STATUS_H_
#define ZUDIROD_TESTS_NEGATIVE_STATUS_H_

#include <gtest/gtest.h>

#include "kaplo/object.h"
#include "tests/support/recordingStreams.h"

namespace zudirodTest {

// writeExternal under `status` (negative) makes no call on the writer.
inline void expectWritesNothingUnderNegativeStatus(const nKAPLO100::iExternalizable& object,
                                                   i32 status) {
  const i32 entry = status;
  tRecordingWriter writer;
  object.writeExternal(writer, status);
  EXPECT_TRUE(writer.calls.empty());
  EXPECT_EQ(status, entry);
}

// clone under `status` (negative) makes no object.
inline void expectClonesNothingUnderNegativeStatus(const nKAPLO100::iCloneable& object,
                                                   i32 status) {
  const i32 entry = status;
  EXPECT_EQ(object.clone(status), nullptr);
  EXPECT_EQ(status, entry);
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_NEGATIVE_STATUS_H_
