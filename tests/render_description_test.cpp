// renderDescription (include/zudirod/renderDescription.h), the renderer library a client links
// for a log line: the text and JSON forms of `zudirod dump` for a stream holding the description
// alone, the client's usage names beside the codes that stand for nothing of the component's own,
// and snprintf's contract for the buffer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kaplo/byte_stream.h"
#include "zudirod/renderDescription.h"
#include "zudirod/tGenericStatusDescriptionWithF64.h"

namespace {

using nVELDRA100::renderDescription;
using nVELDRA100::tRenderForm;
using nVELDRA100::tRenderOptions;
using nVELDRA100::tUsageName;
using nVELDRA100::tUsageType;

constexpr tUsageType usage(i32 code) { return static_cast<tUsageType>(code); }

// A sample rate, an attribute with an f64 value, and a client's own use of code 43 for an i32.
nVELDRA100::tGenericStatusDescriptionWithF64 sample() {
  nVELDRA100::tGenericStatusDescriptionWithF64 d;
  d.set(usage(5), u32{48000});
  d.setAttributeAndCorrespondingValue(7, 2.5);
  d.set(usage(43), i32{-3});
  return d;
}

u32 streamSize(const nKAPLO100::iExternalizable& object) {
  nKAPLO100::tByteStreamWriter writer;
  i32 status = 0;
  writer.writeObject(object, status);
  EXPECT_EQ(status, 0);
  return writer.size();
}

std::string rendered(const nKAPLO100::iExternalizable& object, const tRenderOptions& options) {
  std::vector<char> buffer(1 << 16, 'x');
  u32 length = 0;
  EXPECT_EQ(
      renderDescription(object, options, buffer.data(), static_cast<u32>(buffer.size()), length),
      0);
  EXPECT_LT(length, buffer.size());
  EXPECT_EQ(buffer[length], '\0');
  return std::string(buffer.data(), length);
}

const tUsageName kNames[] = {
    {usage(5), "sample rate"}, {usage(43), "client's 43\n"}, {usage(5), "second name"}};

TEST(RenderDescription, TextIsTheDumpOfTheStreamWithTheClientsNames) {
  const auto d = sample();
  tRenderOptions options;
  options.usageNames = kNames;
  options.usageNameCount = 3;
  const std::string size = std::to_string(streamSize(d));
  EXPECT_EQ(
      rendered(d, options),
      "stream of " + size +
          " bytes, 1 top-level value\n"
          "[0] object nVELDRA100::tGenericStatusDescriptionWithF64 (offset 0, " +
          size +
          " bytes)\n"
          "  f64Values (1): 2.5\n"
          "  i32Values (2): 7, -3\n"
          "  u32Values (1): 48000\n"
          "  u64Values (0)\n"
          "  guids (0)\n"
          "  wideStrings (0)\n"
          "  controlElements (4):\n"
          "    [0] usage: 5 (sample rate), dataType: 1 (u32), count: 1, values: [48000]\n"
          "    [1] usage: 43 (attribute name), dataType: 8 (attribute name), count: 1, "
          "attributeID: 7\n"
          "    [2] usage: 83 (corresponding value), dataType: 2 (f64), count: 1, values: [2.5]\n"
          "    [3] usage: 43 (client's 43\\x0A), dataType: 0 (i32), count: 1, values: [-3]\n"
          "  status: code: 0 (success), hasOrigin: 0\n"
          "  consistent: yes\n");
  // Without names the codes stand alone.
  EXPECT_NE(rendered(d, {}).find("    [0] usage: 5, dataType: 1 (u32)"), std::string::npos);
}

TEST(RenderDescription, JsonIsTheDumpsDocument) {
  const auto d = sample();
  tRenderOptions options;
  options.form = tRenderForm::kJson;
  options.usageNames = kNames;
  options.usageNameCount = 1;
  const std::string json = rendered(d, options);
  const std::string size = std::to_string(streamSize(d));
  const std::string start =
      "{\n  \"size\": " + size +
      ",\n  \"values\": [\n    {\n      \"type\": \"object\",\n      \"class\": "
      "\"nVELDRA100::tGenericStatusDescriptionWithF64\",\n";
  EXPECT_EQ(json.substr(0, start.size()), start);
  EXPECT_NE(json.find("\"usage\": 5,\n            \"usageMeaning\": \"sample rate\",\n"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"f64Values\": [\n          2.5\n        ]"), std::string::npos) << json;
  EXPECT_EQ(json.substr(json.size() - 6), "  ]\n}\n");
}

// snprintf's contract: the whole length always, as much as fits before the NUL.
TEST(RenderDescription, ShortBuffersHoldTheStartOfTheRendering) {
  const auto d = sample();
  const std::string whole = rendered(d, {});
  const std::vector<u32> capacities = {1, 2, 10, static_cast<u32>(whole.size()),
                                       static_cast<u32>(whole.size()) + 1};
  for (const u32 capacity : capacities) {
    std::vector<char> buffer(capacity + 8, 'x');
    u32 length = 0;
    EXPECT_EQ(renderDescription(d, {}, buffer.data(), capacity, length), 0);
    EXPECT_EQ(length, whole.size()) << capacity;
    const std::string kept = whole.substr(0, capacity - 1);
    EXPECT_EQ(std::string(buffer.data()), kept) << capacity;
    EXPECT_EQ(buffer[capacity], 'x') << capacity;
  }
  u32 length = 0;
  EXPECT_EQ(renderDescription(d, {}, nullptr, 0, length), 0);
  EXPECT_EQ(length, whole.size());
}

}  // namespace
