// A client of zudirod, built against the installed package: records typed values in a generic
// status description, sends the description through the object broker's byte stream, reads it
// back, and checks that the installed component suits the versions the client was written for.
//
// The lines between "// README:" and "// README end" are the README's usage section, word for
// word.
#include <cstdio>

// README: headers
#include "kaplo/byte_stream.h"                  // the broker's byte streams
#include "qel/version.h"                        // tSSVersion
#include "zudirod/tGenericStatusDescription.h"  // each class of the component has its header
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
  // The broker makes the object through the class registered under the name it reads; the
  // caller checks the class by its identity (objectCast is null for any other class) and gives
  // the object back to its class.
  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  nKAPLO100::iExternalizable* object = reader.readObject(status);
  const auto* received = objectCast<tGenericStatusDescription>(object);
  const bool same = received != nullptr && *received == description;
  if (object != nullptr) object->getClass(status).deleteInstance(object, status);
  // README end
  std::printf("read back: %s\n", same ? "equal to the description sent" : "DIFFERENT");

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

  return same && status == 0 && versionStatus == 0 ? 0 : 1;
}
