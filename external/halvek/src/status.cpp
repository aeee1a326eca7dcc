#include "halvek/status.h"

#include <cstring>

#include "entry_counts.h"
#include "kaplo/status_codes.h"
#include "kaplo/stream.h"
#include "qel/memory.h"

namespace nHALVEK100 {

namespace {

// Largest field of tStatus2Implementation, in characters with its terminator.
constexpr u32 kLongestField = sizeof(tStatus2Implementation::file);
static_assert(sizeof(tStatus2Implementation::component) <= kLongestField, "file is longest");

// The status merge rule: whether `code` replaces `current`.
bool replaces(i32 current, i32 code) {
  return code != 0 && (current == 0 || (current > 0 && code < 0));
}

// Copies `name` into `field`, cut to `size` - 1 characters and terminated; null counts as "".
void copyName(char* field, u32 size, const char* name) {
  std::memset(field, 0, size);
  if (name == nullptr) return;
  for (u32 i = 0; i + 1 < size && name[i] != '\0'; ++i) field[i] = name[i];
}

void writeName(nKAPLO100::iObjectWriter& writer, const char* field, u32 size, i32& status) {
  char16_t units[kLongestField];
  u32 length = 0;
  for (; length < size && field[length] != '\0'; ++length) {
    units[length] = static_cast<unsigned char>(field[length]);
  }
  writer.writeWideString(units, length, status);
}

// Receives a name read from a stream. Names that fit the longest field land in a buffer of its
// size; a longer one is read into temporary storage, and only its beginning is kept.
class tNameSink : public nKAPLO100::iWideStringSink {
 public:
  tNameSink() = default;
  tNameSink(const tNameSink&) = delete;
  tNameSink& operator=(const tNameSink&) = delete;
  ~tNameSink() { _memDelete(spill_); }

  char16_t* prepareUnits(u32 length) override {
    _memDelete(spill_);
    spill_ = nullptr;
    length_ = length;
    if (length <= kLongestField) return fixed_;
    if (length <= 0x7FFFFFFFu) {
      spill_ = static_cast<char16_t*>(_memNewUsingCRT(2 * length, 0, nullptr));
    }
    if (spill_ == nullptr) {
      length_ = 0;
      failed_ = true;
    }
    return spill_;
  }

  // Whether a long name found no storage.
  bool failed() const { return failed_; }

  // Narrows the name into `field` (each unit above 0xFF becomes '?'), cut to `size` - 1.
  void copyTo(char* field, u32 size) const {
    const char16_t* units = spill_ != nullptr ? spill_ : fixed_;
    std::memset(field, 0, size);
    for (u32 i = 0; i + 1 < size && i < length_; ++i) {
      field[i] = units[i] <= 0xFF ? static_cast<char>(units[i]) : '?';
    }
  }

 private:
  char16_t fixed_[kLongestField] = {};
  char16_t* spill_ = nullptr;
  u32 length_ = 0;
  bool failed_ = false;
};

}  // namespace

void tStatus2::setCode(i32 code, const char* component, const char* file, u32 line) {
  const tEntry counted;
  if (replaces(code_, code)) _allocateImplementationObject(code, component, file, line, nullptr);
}

void tStatus2::mergeFrom(const tStatus2& other) {
  const tEntry counted;
  if (replaces(code_, other.code_)) _assign(other);
}

void tStatus2::reset() {
  const tEntry counted;
  _memDelete(implementation_);
  implementation_ = nullptr;
  code_ = 0;
}

void tStatus2::_allocateImplementationObject(i32 code, const char* component, const char* file,
                                             u32 line, iStatus2Description* /*description*/) {
  const tEntry counted;
  if (code == 0) {
    reset();
    return;
  }
  code_ = code;
  if (implementation_ == nullptr) {
    implementation_ = static_cast<tStatus2Implementation*>(
        _memNewUsingCRT(sizeof(tStatus2Implementation), 0, nullptr));
  }
  // Without storage the code stays on its own: the failure itself is never lost.
  if (implementation_ == nullptr) return;
  implementation_->code = code;
  implementation_->line = line;
  copyName(implementation_->component, sizeof implementation_->component, component);
  copyName(implementation_->file, sizeof implementation_->file, file);
}

void tStatus2::_assign(const tStatus2& other) {
  const tEntry counted;
  if (this == &other) return;
  if (other.implementation_ == nullptr) {
    reset();
    code_ = other.code_;
    return;
  }
  const tStatus2Implementation& source = *other.implementation_;
  _allocateImplementationObject(other.code_, source.component, source.file, source.line, nullptr);
}

void tStatus2::writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const {
  const tEntry counted;
  if (status < 0) return;
  writer.writeI32(code_, status);
  if (implementation_ == nullptr) {
    writer.writeU32(0, status);
    return;
  }
  writer.writeU32(1, status);
  writeName(writer, implementation_->component, sizeof implementation_->component, status);
  writeName(writer, implementation_->file, sizeof implementation_->file, status);
  writer.writeU32(implementation_->line, status);
}

void tStatus2::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  const tEntry counted;
  if (status < 0) return;
  const i32 code = reader.readI32(status);
  const u32 hasPlace = reader.readU32(status);
  tNameSink component;
  tNameSink file;
  u32 line = 0;
  if (hasPlace == 1) {
    reader.readWideString(component, status);
    reader.readWideString(file, status);
    line = reader.readU32(status);
  } else if (hasPlace != 0) {
    nKAPLO100::mergeStatus(status, kStatusBadRecordForm);
  }
  if (component.failed() || file.failed()) nKAPLO100::mergeStatus(status, kQelStatusOutOfMemory);
  if (status < 0) return;

  if (hasPlace == 0 || code == 0) {
    reset();
    code_ = code;
    return;
  }
  tStatus2Implementation place;
  component.copyTo(place.component, sizeof place.component);
  file.copyTo(place.file, sizeof place.file);
  _allocateImplementationObject(code, place.component, place.file, line, nullptr);
}

}  // namespace nHALVEK100
