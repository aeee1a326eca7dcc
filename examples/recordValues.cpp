// A client of zudirod, built against the installed package: records typed values in a generic
// status description, sends the description through the object broker's byte stream, reads it
// back under an owner and finds a value in it by its usage code, names a status code, and
// checks that the installed component suits the versions the client was written for.
//
// The lines between "// README:" and "// README end" are the README's usage section, word for
// word.
// README: headers
#include <cstdio>

#include "kaplo/byte_stream.h"                  // the broker's byte streams
#include "qel/version.h"                        // tSSVersion
#include "zudirod/statusCodeText.h"             // names and texts of status codes
#include "zudirod/tGenericStatusDescription.h"  // each class of the component has its header
#include "zudirod/tOwned.h"                     // the owner of what the broker hands out
#include "zudirod/tRecordedEntries.h"           // what a generic description recorded
#include "zudirod/version.h"                    // the version identity and compareVersion
#include "zudirod/zudirodVersion.h"             // the version the client is built against

using namespace nVELDRA100;
// README end

int main() {
  // README: recording values
  // Usage codes are the client's own; the description stores them unexamined.
  const tUsageType kChannel = static_cast<tUsageType>(1);
  const tUsageType kSampleRate = static_cast<tUsageType>(2);
  const tUsageType kMessage = static_cast<tUsageType>(3);

  tGenericStatusDescription description;
  description.set(kChannel, static_cast<i32>(-5));
  description.set(kSampleRate, static_cast<u32>(48000));
  description.set(kMessage, tNarrowString("input\tout of range"));  // the tab becomes a space
  description.setAttributeAndCorrespondingValue(0x1150, u64(1ULL << 40));
  if (!description.isValid()) return 1;  // a failure lands in the description's own status
  // README end

  // README: sending a description through a stream
  // The broker writes the class name, then the description's own stream form.
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  writer.writeObject(description, status);
  if (status < 0) return 1;
  // README end
  std::printf("sent %u bytes\n", static_cast<unsigned>(writer.size()));

  // README: reading it back
  // The broker makes the object through the class registered under the name it reads. The
  // owner takes it as the class asked for, checked by its identity (an object of any other
  // class goes straight back and leaves the owner empty), and gives it back to its class when
  // the owner goes, with a status of its own: nothing stays behind, whatever `status` holds then.
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  tOwned<tGenericStatusDescription> received(reader.readObject(status));
  const bool same = received && *received == description;
  // README end
  std::printf("read back: %s\n", same ? "equal to the description sent" : "DIFFERENT");

  // README: finding a value by its usage code
  // The entries recorded under one usage code, in recording order, each with its values read in
  // place from the description (an invalid description has none).
  u32 sampleRate = 0;
  if (received) {
    for (const tRecordedEntry& entry : tRecordedEntries(*received, kSampleRate)) {
      if (!entry.u32s().empty()) sampleRate = entry.u32s()[0];
    }
  }
  // README end
  std::printf("sample rate read back: %u\n", static_cast<unsigned>(sampleRate));

  // README: naming a status code
  // Every code the component and the libraries it uses raise has a name and a one-line text,
  // for instance kStatusStreamTruncated, "a read from a stream needs more bytes than remain".
  const _tStatusCodeText named = getStatusCodeText(status);
  std::printf("reading ended with %d (%s): %s\n", static_cast<int>(status), named.name, named.text);
  // README end

  // README: checking versions
  // The range of zudirod versions this client works with, newest first: here from 1.0.0a3072
  // up to the version it was built against. A misfit is an error in versionStatus
  // (kStatusVersionRangeReversed, kStatusVersionTooOld, kStatusVersionTooNew) and is traced.
  i32 versionStatus = 0;
  compareVersion(tSSVersion(ZUDIROD_VERSION_PACKED), tSSVersion(0x01004C00), versionStatus,
                 "example");
  char installed[kSSVersionTextSize];
  getCurrentVersion(versionStatus).toString(installed);
  // README end
  std::printf("installed zudirod %s, version check status %d\n", installed,
              static_cast<int>(versionStatus));

  return same && sampleRate == 48000 && status == 0 && versionStatus == 0 ? 0 : 1;
}
