// The streams of peer builds: every class's filled object (peerStreams.h) writes exactly the bytes
// of its file in tests/streams/, which the Microsoft C++ ABI build (tests/msvc/) compares its
// own writes with too; and each file reads back as an equal object. A build whose stream form
// drifts from the others' fails here.
//
// ZUDIROD_PEER_STREAMS_WRITE=<folder> writes this build's streams into <folder> instead, for a
// deliberate change of the stream form (then review the files' difference).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/componentClasses.h"
#include "tests/support/leakCheckedTest.h"
#include "tests/support/peerStreams.h"
#include "tests/support/streamBytes.h"
#include "zudirod/objectCast.h"

namespace zudirodTest {
namespace {

std::vector<u8> fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << "cannot read " << path;
  return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

template <class X>
void expectPeerStream() {
  const char* name = peerStreamFile<X>();
  SCOPED_TRACE(name);
  i32 status = 0;
  X* object = nVELDRA100::objectCast<X>(X::staticGetClass(status).newInstance(status));
  ASSERT_NE(object, nullptr);
  fillPeer(*object);
  const std::vector<u8> written = objectBytesOf(*object);
  if (const char* folder = std::getenv("ZUDIROD_PEER_STREAMS_WRITE")) {
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()),
               static_cast<std::streamsize>(written.size()));
  } else {
    const std::vector<u8> peer = fileBytes(std::string(ZUDIROD_PEER_STREAMS_DIR) + "/" + name);
    EXPECT_EQ(written, peer);
    nKAPLO100::iExternalizable* read = readWholeObject(peer);
    X* back = nVELDRA100::objectCast<X>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back == *object, 1u);
    back->getClass(status).deleteInstance(back, status);
  }
  object->getClass(status).deleteInstance(object, status);
  EXPECT_EQ(status, 0);
}

template <class... tClasses>
void expectEach(std::tuple<tClasses...>*) {
  (expectPeerStream<tClasses>(), ...);
}

class PeerStreamsTest : public tLeakCheckedTest {};

TEST_F(PeerStreamsTest, EveryClassWritesThePeersBytesAndReadsThemBack) {
  expectEach(static_cast<tConcreteClasses*>(nullptr));
}

}  // namespace
}  // namespace zudirodTest
