// Every class of zudirod through the object broker's stream and back, in a client of the
// installed package: the module registered its classes when the loader loaded it, as it does for
// any client, with no test control anywhere. Each object is written with writeObject and read
// back with readObject, which makes it through the class registered under its name; it must come
// back as the same class (objectCast), under the same name, and equal to the one sent. The
// abstract iVariantData is registered too, and makes no instance.
//
// All the objects go into one stream as well, written to the file given, for the tool's dump.
//
//   zudirod_round_trip STREAM_FILE
#include <cstdio>
#include <cstring>

#include "kaplo/byte_stream.h"
#include "kaplo/class.h"
#include "kaplo/guid.h"
#include "zudirod/objectCast.h"
#include "zudirod/statusCodes.h"
#include "zudirod/tConflictingAttributesStatusDescription.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tVariantAttributeData.h"

using namespace nVELDRA100;

namespace {

const char16_t kUnits[] = u"Dev1/ai0";
const tWideString kWide(kUnits, 8);
const nKAPLO100::tGUID kDevice(0x12345678u, 0x9ABCDEF0u, 0x0F1E2D3Cu, 0x4B5A6978u);

// The objects written so far, one after another: the stream the dump reads.
nKAPLO100::tByteStreamWriter gAll;
int gFailures = 0;

void fail(const char* name, const char* what) {
  std::printf("FAIL %s: %s\n", name, what);
  ++gFailures;
}

// Sends `object`, of the class registered as `name`, through a stream of its own and reads it
// back as a T.
template <class T>
void roundTrip(const char* name, const T& object) {
  i32 status = 0;
  nKAPLO100::tByteStreamWriter writer;
  writer.writeObject(object, status);
  gAll.writeObject(object, status);
  if (status < 0) return fail(name, "writeObject failed");

  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  nKAPLO100::iExternalizable* read = reader.readObject(status);
  if (read == nullptr || status < 0) return fail(name, "readObject made no object");
  const nKAPLO100::tClass readClass = read->getClass(status);
  const T* back = objectCast<T>(read);
  if (back == nullptr) {
    fail(name, "read back as another class");
  } else if (std::strcmp(readClass.getName(status), name) != 0) {
    fail(name, "read back under another registered name");
  } else if (!(*back == object)) {
    fail(name, "read back different");
  } else {
    std::printf("ok   %s: %u bytes\n", name, static_cast<unsigned>(writer.size()));
  }
  readClass.deleteInstance(read, status);
  if (status < 0) fail(name, "deleteInstance failed");
}

template <class T>
void roundTripVariant(const char* name, T value) {
  tVariantAttributeData<T> variant;
  variant.initialize(value);
  roundTrip(name, variant);
}

// The abstract class is registered under its name and refuses to make an instance.
void checkAbstract() {
  const char* name = "nVELDRA100::iVariantData";
  i32 status = 0;
  const nKAPLO100::tClass abstractClass = nKAPLO100::tClass::forName(name, status);
  if (status < 0) return fail(name, "not registered");
  nKAPLO100::tObject* made = abstractClass.newInstance(status);
  if (made != nullptr || status != kStatusAbstractClass) {
    return fail(name, "the abstract class made an instance");
  }
  std::printf("ok   %s: registered, makes no instance\n", name);
}

bool writeFile(const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(gAll.data(), 1, gAll.size(), file) == gAll.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zudirod_round_trip STREAM_FILE\n");
    return 2;
  }
  const tUsageType kUsage = static_cast<tUsageType>(7);

  tGenericStatusDescription generic;
  generic.set(kUsage, static_cast<i32>(-5));
  generic.set(kUsage, static_cast<u32>(48000));
  generic.set(kUsage, u64(1ULL << 40));
  generic.set(kUsage, kDevice);
  generic.set(kUsage, kWide);
  generic.setWithEnumAttrValue(kUsage, 0x1150, 10348);
  roundTrip("nVELDRA100::tGenericStatusDescription", generic);

  tGenericStatusDescriptionWithF64 withF64;
  withF64.set(kUsage, static_cast<u32>(3));
  withF64.set(kUsage, 0.1);
  withF64.setAttributeAndCorrespondingValue(0x1151, -2.5e-300);
  roundTrip("nVELDRA100::tGenericStatusDescriptionWithF64", withF64);

  tConflictingAttributesStatusDescription conflicting;
  conflicting.set(0x1150, static_cast<i32>(-1));
  conflicting.set(0x1151, static_cast<u32>(2));
  conflicting.set(0x1152, u64(3));
  conflicting.set(0x1153, 4.5);
  conflicting.set(0x1154, kWide);
  roundTrip("nVELDRA100::tConflictingAttributesStatusDescription", conflicting);

  roundTrip("nVELDRA100::tDeviceGUIDStatusDescription", tDeviceGUIDStatusDescription(kDevice));

  roundTripVariant("nVELDRA100::tVariantAttributeData<i32>", static_cast<i32>(-7));
  roundTripVariant("nVELDRA100::tVariantAttributeData<u32>", static_cast<u32>(7));
  roundTripVariant("nVELDRA100::tVariantAttributeData<u64>", u64(0xFFFFFFFFFFFFFFFFULL));
  roundTripVariant("nVELDRA100::tVariantAttributeData<f64>", 1.0 / 3.0);
  roundTripVariant("nVELDRA100::tVariantAttributeData<_STL::wstring>", kWide);
  checkAbstract();

  if (!writeFile(argv[1])) {
    std::printf("FAIL cannot write %s\n", argv[1]);
    return 3;
  }
  std::printf("%d failure(s); the stream of all of them is %u bytes\n", gFailures,
              static_cast<unsigned>(gAll.size()));
  return gFailures == 0 ? 0 : 1;
}
