// The DLL in the Microsoft C++ ABI through its interface, linked against it: the compiler's
// helpers this build brings; every class made, filled, written, read, compared, copied, cloned
// and destroyed through the broker stand-in, its stream byte for byte the one the mingw build
// writes (tests/streams/); the utilities' outputs, the f64 text in this C run-time's form, the
// UTF-8 form of wide strings; and the record-write-read path with every allocation failing in
// turn, leaving nothing behind.
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

#include "kaplo/byte_stream.h"
#include "qel/testing.h"
#include "qel/testing_devices.h"
#include "tests/msvc/harness/check.h"
#include "tests/support/componentClasses.h"
#include "tests/support/peerStreams.h"
#include "zudirod/_utilities.h"
#include "zudirod/objectCast.h"
#include "zudirod/qelDevGuidUtils.h"
#include "zudirod/statusCodes.h"
#include "zudirod/stringUtilities.h"

namespace {

using nKAPLO100::tObject;

typedef std::vector<u8> tBytes;

// ---- The compiler's helpers ----

// 64-bit division on i386 goes through the helpers cmake/msvc/compilerSupport.cpp provides;
// volatile operands keep the compiler from folding the quotients.
ZCASE(CompilerSupportDividesSixtyFourBitIntegers) {
  struct tUnsignedRow {
    unsigned long long dividend, divisor, quotient, remainder;
  };
  static const tUnsignedRow kUnsigned[] = {
      {0, 7, 0, 0},
      {100, 7, 14, 2},
      {0xFFFFFFFFFFFFFFFFull, 10, 0x1999999999999999ull, 5},
      {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFull, 0x100000001ull, 0},
      {0x123456789ABCDEF0ull, 0x100000000ull, 0x12345678ull, 0x9ABCDEF0ull},
      {0x123456789ABCDEF0ull, 0x123456789ull, 0x10000000ull, 0xABCDEF0ull},
      {5, 0x100000000ull, 0, 5},
  };
  for (const tUnsignedRow& row : kUnsigned) {
    volatile unsigned long long dividend = row.dividend;
    volatile unsigned long long divisor = row.divisor;
    ZCHECK_EQ(dividend / divisor, row.quotient);
    ZCHECK_EQ(dividend % divisor, row.remainder);
  }
  struct tSignedRow {
    long long dividend, divisor, quotient, remainder;
  };
  static const tSignedRow kSigned[] = {
      {-100, 7, -14, -2},
      {100, -7, -14, 2},
      {-100, -7, 14, -2},
      {-9223372036854775807ll - 1, 10, -922337203685477580ll, -8},
      {-0x123456789ABCDEFll, 0x100000000ll, -0x1234567ll, -0x89ABCDEFll},
  };
  for (const tSignedRow& row : kSigned) {
    volatile long long dividend = row.dividend;
    volatile long long divisor = row.divisor;
    ZCHECK_EQ(dividend / divisor, row.quotient);
    ZCHECK_EQ(dividend % divisor, row.remainder);
  }
}

// ---- Every class through the broker, and the peers' streams ----

tBytes readFile(const char* name) {
  char path[512];
  std::snprintf(path, sizeof path, "%s/%s", ZUDIROD_PEER_STREAMS_DIR, name);
  tBytes bytes;
  std::FILE* file = std::fopen(path, "rb");
  if (!ZCHECK(file != nullptr)) return bytes;
  u8 chunk[1024];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  return bytes;
}

tBytes objectBytesOf(const nKAPLO100::iExternalizable& object, i32& status) {
  nKAPLO100::tByteStreamWriter writer;
  writer.writeObject(object, status);
  return tBytes(writer.data(), writer.data() + writer.size());
}

template <class X>
X* makeByBroker(i32& status) {
  return nVELDRA100::objectCast<X>(X::staticGetClass(status).newInstance(status));
}

template <class X>
X* madeByBroker() {
  i32 status = 0;
  X* made = makeByBroker<X>(status);
  ZCHECK_EQ(status, 0);
  return made;
}

void destroyThroughClass(tObject* object) {
  i32 status = 0;
  object->getClass(status).deleteInstance(object, status);
  ZCHECK_EQ(status, 0);
}

// The stream of `object`, which must be the expected bytes.
bool writesExactly(const nKAPLO100::iExternalizable& object, const tBytes& expected) {
  i32 status = 0;
  const tBytes written = objectBytesOf(object, status);
  return ZCHECK_EQ(status, 0) && ZCHECK_EQ(written.size(), expected.size()) &&
         ZCHECK(written == expected);
}

template <class X>
void roundTripThroughTheBroker() {
  std::printf("  %s\n", zudirodTest::peerStreamFile<X>());
  X* original = madeByBroker<X>();
  if (!ZCHECK(original != nullptr)) return;
  zudirodTest::fillPeer(*original);
  const tBytes peer = readFile(zudirodTest::peerStreamFile<X>());
  writesExactly(*original, peer);

  nKAPLO100::tByteStreamReader reader(peer.data(), static_cast<u32>(peer.size()));
  i32 status = 0;
  nKAPLO100::iExternalizable* read = reader.readObject(status);
  ZCHECK_EQ(status, 0);
  ZCHECK_EQ(reader.remaining(), 0u);
  X* back = nVELDRA100::objectCast<X>(read);
  if (ZCHECK(back != nullptr)) {
    ZCHECK_EQ(*back == *original, 1u);
    writesExactly(*back, peer);
  }

  // Copied by its copy constructor, or assigned where it has none.
  if constexpr (std::is_copy_constructible_v<X>) {
    const X copy(*original);
    ZCHECK_EQ(copy == *original, 1u);
    writesExactly(copy, peer);
  } else {
    X* assigned = madeByBroker<X>();
    if (ZCHECK(assigned != nullptr)) {
      *assigned = *original;
      ZCHECK_EQ(*assigned == *original, 1u);
      writesExactly(*assigned, peer);
      destroyThroughClass(assigned);
    }
  }

  X* clone = nVELDRA100::objectCast<X>(original->clone(status));
  ZCHECK_EQ(status, 0);
  if (ZCHECK(clone != nullptr)) {
    ZCHECK_EQ(*clone == *original, 1u);
    writesExactly(*clone, peer);
    destroyThroughClass(clone);
  }
  if (read != nullptr) destroyThroughClass(read);
  destroyThroughClass(original);
}

template <class... tClasses>
void roundTripEach(std::tuple<tClasses...>*) {
  (roundTripThroughTheBroker<tClasses>(), ...);
}

ZCASE(EveryClassRoundTripsThroughTheBrokerAndWritesThePeersStream) {
  const i32 liveBefore = qelTestLiveAllocations();
  roundTripEach(static_cast<zudirodTest::tConcreteClasses*>(nullptr));
  ZCHECK_EQ(qelTestLiveAllocations(), liveBefore);
}

// ---- The utilities ----

// The text of a wide string whose units are all ASCII, for comparison.
void narrowed(const nVELDRA100::tWideString& text, char* out, u32 size) {
  u32 i = 0;
  for (; i < text.size() && i + 1 < size; ++i) out[i] = static_cast<char>(text.data()[i]);
  out[i] = '\0';
}

ZCASE(UtilitiesWriteIntegerAndFloatingPointText) {
  char text[80];
  nVELDRA100::itoa(text, u32{4294967295u}, 10);
  ZCHECK_TEXT(text, "4294967295");
  nVELDRA100::itoa(text, u64(0xFFFFFFFFFFFFFFFFull), 10);
  ZCHECK_TEXT(text, "18446744073709551615");
  nVELDRA100::itoa(text, i64(-9223372036854775807ll - 1), 10);
  ZCHECK_TEXT(text, "-9223372036854775808");
  nVELDRA100::xitoa(text, u64(0x123456789ABCDEF0ull), 16);
  ZCHECK_TEXT(text, "0x123456789ABCDEF0");
  nVELDRA100::xitoa(text, i64(-255), 8);
  ZCHECK_TEXT(text, "-8#377");
  nVELDRA100::paditoa(text, 42, 6, 10);
  ZCHECK_TEXT(text, "000042");

  struct tRow {
    f64 value;
    const char* text;
  };
  // msvcrt.dll writes at least three exponent digits ("%.16le" gives e-001 where glibc and
  // mingw-w64's own printf give e-01): the utilities leave the f64 text to the C run-time.
  static const tRow kF64[] = {
      {1.0 / 3, "3.3333333333333331e-001"},
      {-2.5, "-2.5000000000000000e+000"},
      {1e300, "1.0000000000000001e+300"},
      {0.0, "0.0000000000000000e+000"},
  };
  for (const tRow& row : kF64) {
    nHALVEK100::tStatus2 status;
    narrowed(nVELDRA100::convertToWideString(row.value, status), text, sizeof text);
    ZCHECK_TEXT(text, row.text);
    ZCHECK_EQ(status.getCode(), 0);
  }
  nHALVEK100::tStatus2 status;
  narrowed(nVELDRA100::convertToWideString(i32{-2147483647 - 1}, status), text, sizeof text);
  ZCHECK_TEXT(text, "-2147483648");
  narrowed(nVELDRA100::convertToWideString(u64(0x8000000000000000ull), status), text, sizeof text);
  ZCHECK_TEXT(text, "9223372036854775808");
}

// The UTF-8 form of each length class of UTF-8, a surrogate pair and a lone surrogate unit.
ZCASE(UtilitiesWriteTheUtf8FormOfWideStrings) {
  struct tRow {
    const char16_t* units;
    u32 unitCount;
    const char* utf8;
  };
  static const tRow kRows[] = {
      {u"", 0, ""},
      {u"a~\x7F", 3, "a~\x7F"},
      {u"\x80\u07FF", 2, "\xC2\x80\xDF\xBF"},
      {u"\u0800\uFFFF", 2, "\xE0\xA0\x80\xEF\xBF\xBF"},
      {u"\U0010FFFF", 2, "\xF4\x8F\xBF\xBF"},
      {u"a\xD800", 2, "a\xEF\xBF\xBD"},
  };
  for (const tRow& row : kRows) {
    const nVELDRA100::tNarrowString utf8 =
        nVELDRA100::convertToUTF8(nVELDRA100::tWideString(row.units, row.unitCount));
    ZCHECK(!utf8.failed());
    ZCHECK_EQ(utf8.size(), static_cast<u32>(std::strlen(row.utf8)));
    ZCHECK_TEXT(utf8.c_str(), row.utf8);
  }
}

void convertGuidFormsAndFindTheDevice() {
  _GUID guid = {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
  tSSGUID words = {};
  nHALVEK100::tStatus2 status;
  nVELDRA100::convertGUIDToSSGUID(guid, words, status);
  ZCHECK_EQ(words.word[0], 0x00112233u);
  ZCHECK_EQ(words.word[1], 0x66774455u);
  ZCHECK_EQ(words.word[2], 0xBBAA9988u);
  ZCHECK_EQ(words.word[3], 0xFFEEDDCCu);
  _GUID back = {};
  nVELDRA100::convertSSGUIDToGUID(words, back, status);
  ZCHECK(std::memcmp(&back, &guid, sizeof guid) == 0);
  ZCHECK_EQ(status.getCode(), 0);

  qelTestResetDevices();
  iDevice* other = qelTestAddDevice(nVELDRA100::kDeviceKindDaq);
  iDevice* user = qelTestAddDevice(nVELDRA100::kDeviceKindUser);
  nVELDRA100::setGuidForDevice(other, nVELDRA100::kGuidSelectorUser, tSSGUID{{1, 2, 3, 4}}, 7,
                               status);
  nVELDRA100::setGuidForDevice(user, nVELDRA100::kGuidSelectorUser, words, 7, status);
  ZCHECK_EQ(status.getCode(), 0);
  iDevice* found = nullptr;
  nVELDRA100::getQelDeviceFromGuid(words, nVELDRA100::kGuidSelectorUser, found, status);
  ZCHECK(found == user);
  ZCHECK_EQ(status.getCode(), 0);
  nKAPLO100::tGUID brokerGuid;
  nVELDRA100::getGuidFromQelDevice(found, nVELDRA100::kGuidSelectorUser, brokerGuid, status);
  ZCHECK(brokerGuid.value[0] == words.word[0] && brokerGuid.value[3] == words.word[3]);
  nVELDRA100::getQelDeviceFromGuid(tSSGUID{{9, 9, 9, 9}}, nVELDRA100::kGuidSelectorUser, found,
                                   status);
  ZCHECK(found == nullptr);
  ZCHECK_EQ(status.getCode(), nVELDRA100::kStatusNoDeviceWithGuid);
  qelTestResetDevices();
}

ZCASE(UtilitiesConvertGuidFormsAndFindTheDevice) {
  const i32 liveBefore = qelTestLiveAllocations();
  convertGuidFormsAndFindTheDevice();
  ZCHECK_EQ(qelTestLiveAllocations(), liveBefore);
}

// ---- Every allocation failing in turn ----

// Records a description, writes it through the broker and reads it back: true when every step
// reported success (and the read-back writes the same bytes), false when one reported a failure.
// Whatever it made it destroys.
bool recordWriteRead() {
  i32 status = 0;
  auto* description = makeByBroker<nVELDRA100::tGenericStatusDescriptionWithF64>(status);
  if (description == nullptr) return false;
  zudirodTest::fillPeer(*description);
  bool succeeded = status == 0 && description->isValid() != 0;
  const tBytes bytes = objectBytesOf(*description, status);
  succeeded = succeeded && status == 0;
  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  i32 readStatus = 0;
  nKAPLO100::iExternalizable* read = reader.readObject(readStatus);
  if (read != nullptr) {
    auto* back = nVELDRA100::objectCast<nVELDRA100::tGenericStatusDescriptionWithF64>(read);
    succeeded = succeeded && readStatus == 0 && back != nullptr && back->isValid() != 0 &&
                *back == *description;
    destroyThroughClass(read);
  } else {
    succeeded = false;
  }
  destroyThroughClass(description);
  return succeeded;
}

ZCASE(RecordWriteReadWithEveryAllocationFailingInTurnLeavesNothing) {
  const i32 liveBefore = qelTestLiveAllocations();
  ZCHECK(recordWriteRead());
  ZCHECK_EQ(qelTestLiveAllocations(), liveBefore);
  u32 failures = 0;
  for (bool andEveryLater : {false, true}) {
    for (u32 nth = 1; nth < 100000; ++nth) {
      qelTestFailAllocation(nth, andEveryLater);
      const bool succeeded = recordWriteRead();
      const bool reached = qelTestInjectedFailureReached();
      qelTestStopFailingAllocations();
      if (!ZCHECK_EQ(qelTestLiveAllocations(), liveBefore)) {
        std::printf("  allocation %u failing%s left allocations behind\n", nth,
                    andEveryLater ? " with every later one" : "");
        return;
      }
      if (!reached) break;
      ++failures;
      // A failed allocation is never a silent success.
      if (!ZCHECK(!succeeded)) {
        std::printf("  allocation %u failing%s went unreported\n", nth,
                    andEveryLater ? " with every later one" : "");
      }
    }
  }
  std::printf("  %u runs with an allocation failing\n", failures);
  ZCHECK(failures > 2);
}

}  // namespace

int main(int argc, char** argv) { return zudirodCheck::runCases(argc, argv); }
