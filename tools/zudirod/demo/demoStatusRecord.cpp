/*
 * Walks one status record with an attached description from sender to receiver and checks each
 * stage in the report. A heap copy of the caller's description goes into the record `sent`, which
 * is written to a byte stream and read back into `received`. The description that comes out is
 * then compared with the caller's original and searched by usage code. Two failed checks end the
 * step early, because what follows them would use a null or wrong description.
 */
#include "tools/zudirod/demo/demoStatusRecord.h"

#include <string>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "tools/zudirod/statusNames.h"
#include "zudirod/objectCast.h"
#include "zudirod/stringUtilities.h"
#include "zudirod/tRecordedEntries.h"

namespace zudirodTool {

using namespace nVELDRA100;
using nHALVEK100::tStatus2;

namespace {

// A driver's own error code, raised where the demo reports it.
constexpr i32 kDriverCode = -200100;
const tUsageType kMessageUsage = static_cast<tUsageType>(6);
const tUsageType kReadingsUsage = static_cast<tUsageType>(4);

}  // namespace

void stepSendStatusRecord(tDemoReport& report, const tGenericStatusDescriptionWithF64& generic) {
  report.step("Send a status record with the generic description attached");
  // The original stays untouched with the caller, since it is the reference that the received
  // description is compared with further down.
  auto* attached = new tGenericStatusDescriptionWithF64(generic);
  if (!report.check(attached != nullptr, "a copy of the generic description made to attach")) {
    return;
  }
  tStatus2 sent;
  sent._allocateImplementationObject(kDriverCode, "driver", "acquire", 12, attached);
  // This compares pointers, not contents: the record must hold this very object.
  report.check(sent.getDescription() == attached,
               "the status record holds the description (_allocateImplementationObject)");
  nKAPLO100::tByteStreamWriter writer;
  // One status variable goes through both the write and the read and is looked at only after both.
  i32 status = 0;
  sent.writeExternal(writer, status);
  report.say("The record's stream form, the description inside: " + std::to_string(writer.size()) +
             " bytes");

  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  tStatus2 received;
  received.readExternal(reader, status);
  // No bytes remaining shows that the read consumed exactly what the write produced.
  report.check(status == 0 && reader.remaining() == 0,
               "a record that held no description read it (status " + statusWithName(status) + ")");
  report.check(received.getCode() == kDriverCode,
               "the code read back: " + std::to_string(received.getCode()));
  const auto* got = objectCast<tGenericStatusDescriptionWithF64>(received.getDescription());
  if (!report.check(got != nullptr && *got == generic,
                    "its description is of its class and == the one recorded")) {
    return;
  }
  const tWideString* message = firstValueOf<tWideString>(*got, kMessageUsage);
  const f64* reading = firstValueOf<f64>(*got, kReadingsUsage);
  if (message != nullptr)
    report.say("Message (usage 6): " + std::string(convertToUTF8(*message).c_str()));
  // Exact comparison works here because an f64 travels as its bit pattern, so 0.1 comes back as
  // the same double. The caller's description must have 0.1 as its first usage 4 value, or this
  // check fails.
  report.check(message != nullptr && reading != nullptr && *reading == 0.1,
               "firstValueOf finds the message and the first reading (usage 4) by usage code");
  tStatus2 copy;
  copy.mergeFrom(received);
  // Equal pointers show that mergeFrom shared the description and did not clone it.
  report.check(copy.getDescription() == received.getDescription(),
               "a copy of the record shares the description");
  report.say("The records give the descriptions back when they go, at the end of this step");
}

}  // namespace zudirodTool
