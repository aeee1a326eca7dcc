// A status report's whole road: a driver attaches a description to its status record, the record
// travels through the broker's byte stream, and the receiver, holding no description before,
// gets it back of its class with every value; copies of the record share it, and a description's
// own record may carry one in turn, all read back byte for byte.
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "halvek/status.h"
#include "kaplo/byte_stream.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/streamBytes.h"
#include "zudirod/objectCast.h"
#include "zudirod/tDeviceGUIDStatusDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"
#include "zudirod/tRecordedEntries.h"

namespace {

using nHALVEK100::tStatus2;
using nVELDRA100::tDeviceGUIDStatusDescription;
using nVELDRA100::tGenericStatusDescription;
using nVELDRA100::tGenericStatusDescriptionWithF64;
using nVELDRA100::tRecordedEntries;
using nVELDRA100::tRecordedEntry;
using nVELDRA100::tUsageType;
using nVELDRA100::tWideString;
using zudirodTest::streamBytesOf;

class StatusRecordFlowTest : public zudirodTest::tLeakCheckedTest {};

const tUsageType kChannel = static_cast<tUsageType>(1);
const tUsageType kLimit = static_cast<tUsageType>(2);
const tUsageType kMessage = static_cast<tUsageType>(3);

// A description of every value type, made as the broker's factory makes one.
tGenericStatusDescriptionWithF64* newReport() {
  auto* description = new tGenericStatusDescriptionWithF64;
  if (description == nullptr) return nullptr;
  description->set(kChannel, static_cast<i32>(-5));
  description->set(kChannel, static_cast<u32>(7));
  description->set(kChannel, u64(1ULL << 40));
  description->set(kChannel, nKAPLO100::tGUID(0x6B29FC40, 0x1067CA47, 0xDD001DB3, 0xDA620601));
  description->set(kMessage, tWideString(u"input out of range"));
  description->set(kLimit, 2.5);
  description->set(kLimit, -0.125);
  description->setWithEnumAttrValue(kChannel, 0x1150, 3);
  return description;
}

TEST_F(StatusRecordFlowTest, TheReceiverGetsTheAttachedDescriptionBack) {
  tGenericStatusDescriptionWithF64* sent = newReport();
  ASSERT_NE(sent, nullptr);
  ASSERT_TRUE(sent->isValid());
  const tGenericStatusDescriptionWithF64 kept(*sent);
  tStatus2 report;
  report._allocateImplementationObject(-50352, "driver", "acquire", 12, sent);

  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  report.writeExternal(writer, status);
  ASSERT_EQ(status, 0);
  report.reset();

  nKAPLO100::tByteStreamReader reader(writer.data(), writer.size());
  tStatus2 received;
  received.readExternal(reader, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(received.getCode(), -50352);
  EXPECT_EQ(received.getImplementationObject()->line, 12u);
  EXPECT_EQ(nVELDRA100::objectCast<tDeviceGUIDStatusDescription>(received.getDescription()),
            nullptr);
  const auto* description =
      nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(received.getDescription());
  ASSERT_NE(description, nullptr);
  EXPECT_TRUE(*description == kept);

  std::vector<f64> limits;
  for (const tRecordedEntry& entry : tRecordedEntries(*description, kLimit)) {
    limits.insert(limits.end(), entry.f64s().begin(), entry.f64s().end());
  }
  EXPECT_EQ(limits, (std::vector<f64>{2.5, -0.125}));
  u32 found = 0;
  for (const tRecordedEntry& entry : tRecordedEntries(*description, kMessage)) {
    ASSERT_EQ(entry.wideStrings().size(), 1u);
    EXPECT_TRUE(entry.wideStrings()[0] == tWideString(u"input out of range"));
    ++found;
  }
  EXPECT_EQ(found, 1u);

  // A copy of the record holds the same description; both write the same bytes.
  tStatus2 copy;
  copy.mergeFrom(received);
  EXPECT_EQ(copy.getDescription(), received.getDescription());
  EXPECT_EQ(streamBytesOf(copy), streamBytesOf(received));
}

TEST_F(StatusRecordFlowTest, ADescriptionsOwnRecordCarriesOneInTurn) {
  // The inner description's stream, as the status record of an outer one: the bytes of a
  // description whose record holds a description, made by writing the record by hand.
  tGenericStatusDescriptionWithF64* inner = newReport();
  ASSERT_NE(inner, nullptr);
  tStatus2 record;
  record._allocateImplementationObject(-89000, "driver", "inner", 3, inner);
  tGenericStatusDescription outer;
  outer.set(kChannel, static_cast<i32>(9));
  const std::vector<u8> outerBytes = streamBytesOf(outer);
  const std::vector<u8> ownRecord = streamBytesOf(outer.getStatus());
  ASSERT_GT(outerBytes.size(), ownRecord.size());
  std::vector<u8> bytes(
      outerBytes.begin(),
      outerBytes.begin() + static_cast<std::ptrdiff_t>(outerBytes.size() - ownRecord.size()));
  const std::vector<u8> recordBytes = streamBytesOf(record);
  bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());

  nKAPLO100::tByteStreamReader reader(bytes.data(), static_cast<u32>(bytes.size()));
  tGenericStatusDescription read;
  i32 status = 0;
  read.readExternal(reader, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(read.getStatus().getCode(), -89000);
  const auto* carried =
      nVELDRA100::objectCast<tGenericStatusDescriptionWithF64>(read.getStatus().getDescription());
  ASSERT_NE(carried, nullptr);
  EXPECT_TRUE(*carried == *inner);
  EXPECT_EQ(streamBytesOf(read), bytes);
}

}  // namespace
