// The opening of an object in a broker byte stream, as writeObject writes it: the begin tag, the
// name's length as a little-endian u32, and the name's bytes. Tests build hostile streams on it.
#ifndef ZUDIROD_TESTS_OBJECT_HEADER_H_
#define ZUDIROD_TESTS_OBJECT_HEADER_H_

#include <algorithm>
#include <string>
#include <vector>

#include "kaplo/byte_stream.h"

namespace zudirodTest {

inline std::vector<u8> objectHeader(const std::string& name) {
  const u32 length = static_cast<u32>(name.size());
  std::vector<u8> header(5 + name.size());
  header[0] = nKAPLO100::kTagObjectBegin;
  for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<u8>(length >> (8 * i));
  std::copy(name.begin(), name.end(), header.begin() + 5);
  return header;
}

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_OBJECT_HEADER_H_
