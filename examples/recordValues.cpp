// A zudirod client: its lines from "// README:" to "// README end" are the README's, verbatim.
// README: headers
#include <cstdio>

#include "kaplo/byte_stream.h"                         // the broker's byte streams
#include "zudirod/objectCast.h"                        // the typed cast of broker objects
#include "zudirod/qelDevGuidUtils.h"                   // the GUID forms
#include "zudirod/renderDescription.h"                 // a description as a log line
#include "zudirod/statusCodeText.h"                    // names and texts of status codes
#include "zudirod/stringUtilities.h"                   // convertToUTF8
#include "zudirod/tGenericStatusDescriptionWithF64.h"  // each class has its header
#include "zudirod/tRecordedEntries.h"                  // firstValueOf
#include "zudirod/version.h"                           // compareVersion

using namespace nVELDRA100;
// README end
int main() {
  // README: the whole road
  const tUsageType kChannel = tUsageType(1), kRate = tUsageType(2), kDevice = tUsageType(3),
                   kMessage = tUsageType(4), kLimit = tUsageType(5), kMode = tUsageType(6);
  auto* description = new tGenericStatusDescriptionWithF64;  // null when out of memory
  if (description == nullptr) return 1;
  nHALVEK100::tStatus2 report;
  tSSGUID device;  // {6B29FC40-CA47-1067-B31D-00DD010662DA}
  convertGUIDToSSGUID(
      {0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}}, device,
      report);
  description->set(kChannel, i32(-5));
  description->set(kRate, u32(48000));
  description->set(kRate, u64(1ULL << 40));
  description->set(
      kDevice, nKAPLO100::tGUID(device.word[0], device.word[1], device.word[2], device.word[3]));
  description->set(kMessage, tWideString(u"input out of range: 5 \u00b5V"));
  description->set(kLimit, 2.5);
  description->setWithEnumAttrValue(kMode, 0x1150, 3);
  report._allocateImplementationObject(-200100, "example", __FILE__, __LINE__, description);
  if (!description->isValid()) return 1;  // the record owns the description now: no delete
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  report.writeExternal(writer, status);
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());  // the receiving side
  nHALVEK100::tStatus2 received;  // holds no description until it reads one
  received.readExternal(reader, status);
  const auto* got = objectCast<tGenericStatusDescriptionWithF64>(received.getDescription());
  const f64* limit = got != nullptr ? firstValueOf<f64>(*got, kLimit) : nullptr;
  const tWideString* message = got != nullptr ? firstValueOf<tWideString>(*got, kMessage) : nullptr;
  std::printf("read: %d (%s)\n", status, getStatusCodeText(status).name);
  if (limit == nullptr || message == nullptr || !(*got == *description)) return 1;
  std::printf("received %d: %s, limit %g\n", received.getCode(), convertToUTF8(*message).c_str(),
              *limit);
  char line[4096];  // the log line: the description as `zudirod dump` shows it
  u32 length = 0;
  if (renderDescription(*got, {}, line, sizeof line, length) == 0) std::fputs(line, stdout);
  compareVersion(tSSVersion(kCurrentVersion), tSSVersion(kOldestCompatibleVersion), status, "x");
  char installed[kSSVersionTextSize];
  getCurrentVersion(status).toString(installed);
  std::printf("installed zudirod %s, version check status %d\n", installed, status);
  return status == 0 ? 0 : 1;
  // README end
}
