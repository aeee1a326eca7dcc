// The bytes of the dump's input, in one piece of memory that grows in place.
//
// Address space for the most the input may hold is reserved before reading starts, and memory is
// committed only as the bytes arrive, so that growing never moves or copies what was read: an
// input whose size is not known before reading (a pipe) is held once, as a file is, rather than
// twice while a buffer doubles. A platform that cannot reserve as much in one range (a 32-bit
// process) grants the largest range it has, and an input that outgrows it does not fit. No range
// is larger than PTRDIFF_MAX bytes, the most that pointer arithmetic spans.
#ifndef ZUDIROD_TOOL_INPUTBYTES_H_
#define ZUDIROD_TOOL_INPUTBYTES_H_

#include <cstddef>
#include <cstdint>

#include "qel/types.h"

namespace zudirodTool {

class tInputBytes {
 public:
  tInputBytes() = default;
  ~tInputBytes();
  tInputBytes(const tInputBytes&) = delete;
  tInputBytes& operator=(const tInputBytes&) = delete;

  // Reserves room for `most` bytes or, where the platform grants less in one range, for as
  // many as it grants, to within a MiB; false when that is fewer than `least`. Once only.
  bool reserve(std::uint64_t most, std::uint64_t least);

  // Makes the first `size` bytes usable, keeping those held (the others are not set); false
  // when `size` is beyond the room reserved or no memory is left for it.
  bool resize(std::size_t size);

  u8* data() { return data_; }
  const u8* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  u8* data_ = nullptr;
  std::size_t room_ = 0;       // bytes reserved
  std::size_t committed_ = 0;  // bytes backed by memory, the first of the room
  std::size_t size_ = 0;
};

}  // namespace zudirodTool

#endif  // ZUDIROD_TOOL_INPUTBYTES_H_
