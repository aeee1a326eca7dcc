#include "halvek/status.h"

#include <atomic>
#include <cstring>
#include <new>

#include "external/halvek/src/entry_counts.h"
#include "halvek/description.h"
#include "kaplo/status_codes.h"
#include "kaplo/stream.h"
#include "qel/memory.h"

namespace nHALVEK100 {

// A description and the number of records that hold it.
struct tSharedDescription {
  std::atomic<u32> holders;
  iStatus2Description* description;
};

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

// The stream form's presence flags.
constexpr u32 kNoPlace = 0;
constexpr u32 kPlace = 1;
constexpr u32 kPlaceAndDescription = 2;

// Deletes a description the record was given, through its own virtual destructor.
void deleteDescription(iStatus2Description* description) {
  if (description == nullptr) return;
  const tCallOut out;
  delete description;
}

// `description` shared by one record, or null when there is none or no storage for the share;
// without storage the description is deleted.
tSharedDescription* share(iStatus2Description* description) {
  if (description == nullptr) return nullptr;
  void* storage = _memNewUsingCRT(sizeof(tSharedDescription), 0, nullptr);
  if (storage == nullptr) {
    deleteDescription(description);
    return nullptr;
  }
  return new (storage) tSharedDescription{{1}, description};
}

tSharedDescription* holdAgain(tSharedDescription* shared) {
  if (shared == nullptr) return nullptr;
  tCounting::countAtomics(1);
  shared->holders.fetch_add(1, std::memory_order_relaxed);
  return shared;
}

// One record lets `shared` go; the last one deletes the description.
void letGo(tSharedDescription* shared) {
  if (shared == nullptr) return;
  tCounting::countAtomics(1);
  if (shared->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  deleteDescription(shared->description);
  shared->~tSharedDescription();
  _memDelete(shared);
}

// Gives a broker object back to its class.
void giveBack(nKAPLO100::iExternalizable* object) {
  if (object == nullptr) return;
  const tCallOut out;
  i32 own = 0;
  object->getClass(own).deleteInstance(object, own);
}

// The description a record's stream form holds, or null with `status` saying why. An object of
// another class goes back to its class.
iStatus2Description* readDescription(nKAPLO100::iObjectReader& reader, i32& status) {
  nKAPLO100::iExternalizable* object = nullptr;
  {
    const tCallOut out;
    object = reader.readObject(status);
  }
  void* description =
      object != nullptr ? object->___ZERAZADynamicCast(&iStatus2Description::___classID) : nullptr;
  if (description == nullptr) nKAPLO100::mergeStatus(status, kStatusNotADescription);
  if (status < 0) {
    giveBack(object);
    return nullptr;
  }
  return static_cast<iStatus2Description*>(description);
}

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
  if (implementation_ != nullptr) letGo(implementation_->description);
  _memDelete(implementation_);
  implementation_ = nullptr;
  code_ = 0;
}

const iStatus2Description* tStatus2::getDescription() const {
  const tEntry counted;
  if (implementation_ == nullptr || implementation_->description == nullptr) return nullptr;
  return implementation_->description->description;
}

void tStatus2::_allocateImplementationObject(i32 code, const char* component, const char* file,
                                             u32 line, iStatus2Description* description) {
  const tEntry counted;
  if (code == 0) {
    reset();
    deleteDescription(description);
    return;
  }
  place(code, component, file, line, share(description));
}

void tStatus2::place(i32 code, const char* component, const char* file, u32 line,
                     tSharedDescription* description) {
  code_ = code;
  // Without storage the code stays on its own: the failure itself is never lost.
  if (!holdImplementation()) {
    letGo(description);
    return;
  }
  letGo(implementation_->description);
  implementation_->description = description;
  implementation_->code = code;
  implementation_->line = line;
  copyName(implementation_->component, sizeof implementation_->component, component);
  copyName(implementation_->file, sizeof implementation_->file, file);
}

bool tStatus2::holdImplementation() {
  if (implementation_ == nullptr) {
    implementation_ = static_cast<tStatus2Implementation*>(
        _memNewUsingCRT(sizeof(tStatus2Implementation), 0, nullptr));
    if (implementation_ != nullptr) implementation_->description = nullptr;
  }
  return implementation_ != nullptr;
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
  place(other.code_, source.component, source.file, source.line, holdAgain(source.description));
}

void tStatus2::writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const {
  const tEntry counted;
  if (status < 0) return;
  writer.writeI32(code_, status);
  if (implementation_ == nullptr) {
    writer.writeU32(kNoPlace, status);
    return;
  }
  const iStatus2Description* description = getDescription();
  writer.writeU32(description != nullptr ? kPlaceAndDescription : kPlace, status);
  writeName(writer, implementation_->component, sizeof implementation_->component, status);
  writeName(writer, implementation_->file, sizeof implementation_->file, status);
  writer.writeU32(implementation_->line, status);
  if (description != nullptr) {
    const tCallOut out;
    writer.writeObject(*description, status);
  }
}

void tStatus2::readExternal(nKAPLO100::iObjectReader& reader, i32& status) {
  const tEntry counted;
  if (status < 0) return;
  const i32 code = reader.readI32(status);
  const u32 flag = reader.readU32(status);
  tNameSink component;
  tNameSink file;
  u32 line = 0;
  if (flag == kPlace || flag == kPlaceAndDescription) {
    reader.readWideString(component, status);
    reader.readWideString(file, status);
    line = reader.readU32(status);
  } else if (flag != kNoPlace) {
    nKAPLO100::mergeStatus(status, kStatusBadRecordForm);
  }
  if (component.failed() || file.failed()) nKAPLO100::mergeStatus(status, kQelStatusOutOfMemory);
  iStatus2Description* description = nullptr;
  if (flag == kPlaceAndDescription) description = readDescription(reader, status);
  if (status < 0) return;

  if (flag == kNoPlace || code == 0) {
    reset();
    code_ = code;
    deleteDescription(description);
    return;
  }
  tStatus2Implementation read;
  component.copyTo(read.component, sizeof read.component);
  file.copyTo(read.file, sizeof read.file);
  if (description == nullptr) {
    place(code, read.component, read.file, line, nullptr);
    return;
  }
  // A description read back is kept whole or reported lost: both storages come first.
  tSharedDescription* shared = share(description);
  if (shared == nullptr || !holdImplementation()) {
    letGo(shared);
    nKAPLO100::mergeStatus(status, kQelStatusOutOfMemory);
    return;
  }
  place(code, read.component, read.file, line, shared);
}

}  // namespace nHALVEK100
