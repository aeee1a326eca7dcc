// Checks that hold for tGenericStatusDescription and tGenericStatusDescriptionWithF64 alike:
// assignment, round trips through the broker's byte streams, truncated streams and reads under a
// negative status. tDescription names the class under test; `contents` turns a description into
// plain values that gtest compares and prints.
#ifndef ZUDIROD_TESTS_DESCRIPTION_CHECKS_H_
#define ZUDIROD_TESTS_DESCRIPTION_CHECKS_H_

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "tests/support/descriptionFixtures.h"
#include "tests/support/recordingStreams.h"
#include "zudirod/statusCodes.h"

namespace zudirodTest {

// The writer calls of a description's stream form.
inline std::vector<tStreamCall> callsOf(const tGenericStatusDescription& d) {
  tRecordingWriter writer;
  i32 status = 0;
  d.writeExternal(writer, status);
  EXPECT_EQ(status, 0);
  return writer.calls;
}

// The writer calls of a status record's own stream form.
inline std::vector<tStreamCall> statusCalls(const nHALVEK100::tStatus2& record) {
  tRecordingWriter writer;
  i32 status = 0;
  record.writeExternal(writer, status);
  return writer.calls;
}

// A case of assignment: the status codes the target and the source hold, whether the target
// takes the source's values, and the code it holds afterwards.
struct tAssignmentCase {
  i32 targetHeld, sourceHeld;
  bool takesValues;
  i32 code;
};

// Assigns `source` to `target`: the target then holds the source's content when `takesValues`
// and its own otherwise, and the status `code`; the source is left as it was.
template <class tDescription, class tContents>
void expectAssignment(tDescription& target, const tDescription& source, bool takesValues, i32 code,
                      const tContents& contents) {
  const auto targetBefore = contents(target);
  const auto sourceBefore = contents(source);
  target = source;
  EXPECT_EQ(contents(target), takesValues ? sourceBefore : targetBefore);
  EXPECT_EQ(target.getStatus().getCode(), code);
  EXPECT_EQ(contents(source), sourceBefore);
}

// Reads `source`'s bytes into `target`, which holds other content: the read takes the whole
// stream, and `target` then equals `source`, holds `code` and writes the same bytes.
template <class tDescription, class tContents>
void expectReadsBack(const tDescription& source, tDescription& target, i32 code,
                     const tContents& contents) {
  const std::vector<u8> bytes = streamBytesOf(source);
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 status = 0;
  target.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(target == source, 1u);
  EXPECT_EQ(contents(target), contents(source));
  EXPECT_EQ(target.getStatus().getCode(), code);
  EXPECT_EQ(streamBytesOf(target), bytes);
}

// A read of `source`'s writer calls under a negative status takes nothing from the stream and
// leaves `target` as it was, holding `code`.
template <class tDescription, class tContents>
void expectNegativeStatusReadsNothing(const tGenericStatusDescription& source, tDescription& target,
                                      i32 code, const tContents& contents) {
  const auto before = contents(target);
  tScriptedReader reader(callsOf(source));
  const std::size_t entries = reader.remaining();
  i32 status = -9;
  target.readExternal(reader, status);
  EXPECT_EQ(status, -9);
  EXPECT_EQ(reader.remaining(), entries);
  EXPECT_EQ(contents(target), before);
  EXPECT_EQ(target.getStatus().getCode(), code);
}

// Every proper prefix of `bytes` read into a new tDescription fails.
template <class tDescription>
void expectEveryTruncationFails(const std::vector<u8>& bytes) {
  for (u32 length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    tDescription d;
    nKAPLO100::tByteStreamReader reader(bytes.data(), length);
    i32 status = 0;
    d.readExternal(reader, status);
    EXPECT_LT(status, 0);
  }
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_DESCRIPTION_CHECKS_H_
