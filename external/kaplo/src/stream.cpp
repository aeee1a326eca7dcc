#include "kaplo/stream.h"

namespace nKAPLO100 {

iObjectWriter::~iObjectWriter() = default;

iObjectReader::~iObjectReader() = default;

}  // namespace nKAPLO100
