/*
 * Defines the stream interfaces' destructors, each holding an entry guard.
 */
#include "kaplo/stream.h"

#include "external/kaplo/src/entry_counts.h"

namespace nKAPLO100 {

iObjectWriter::~iObjectWriter() { const tEntry counted; }

iObjectReader::~iObjectReader() { const tEntry counted; }

}  // namespace nKAPLO100
