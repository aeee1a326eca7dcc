// The dump's decoder as the renderer library exports it to the tool (tools/zudirod/dump/
// streamDecoder.h): memory that runs out while it decodes is a failure that says so, never an
// exception, since on win32 none would unwind out of the library into the tool.
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "tools/zudirod/dump/dumpSink.h"
#include "tools/zudirod/dump/streamDecoder.h"

namespace {

using zudirodTool::tDecodedValue;
using zudirodTool::tDecodeError;
using zudirodTool::tMeaning;

// A sink whose every scalar finds no memory.
class tNoMemorySink : public zudirodTool::tDumpSink {
 public:
  void scalar(std::string_view, const tDecodedValue&, const tMeaning&) override {
    throw std::bad_alloc();
  }
};

// An object of an unknown class "o" holding the i32 5, without its end tag when `cut`.
std::string objectStream(bool cut) {
  std::string stream("\x06\x01\x00\x00\x00o\x01\x05\x00\x00\x00", 11);
  if (!cut) stream += '\x07';
  return stream;
}

const u8* bytesOf(const std::string& stream) { return reinterpret_cast<const u8*>(stream.data()); }

TEST(DumpDecoder, MemoryThatRunsOutIsAFailureThatSaysSo) {
  const std::string whole = objectStream(false);
  const auto size = static_cast<u32>(whole.size());
  u32 values = 0;
  tDecodeError error;
  ASSERT_TRUE(zudirodTool::checkStream(bytesOf(whole), size, values, error));
  EXPECT_FALSE(error.outOfMemory);
  tNoMemorySink sink;
  EXPECT_FALSE(zudirodTool::writeStream(bytesOf(whole), size, values, sink, error));
  EXPECT_TRUE(error.outOfMemory);

  const std::string cut = objectStream(true);
  tDecodeError found;
  ASSERT_FALSE(zudirodTool::checkStream(bytesOf(cut), static_cast<u32>(cut.size()), values, found));
  EXPECT_FALSE(found.outOfMemory);
  tDecodeError stopped;
  EXPECT_FALSE(zudirodTool::writeCorruptStream(bytesOf(cut), static_cast<u32>(cut.size()), found,
                                               sink, stopped));
  EXPECT_TRUE(stopped.outOfMemory);
}

}  // namespace
