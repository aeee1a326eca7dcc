// The broker's writer and reader. Every operation takes the caller's status last: it records
// its failure there and does nothing once the status is negative (a read then returns zero).
// Callers test the status once before a run of writes or reads and pass it to every call.
#ifndef KAPLO_STREAM_H_
#define KAPLO_STREAM_H_

#include "kaplo/export.h"
#include "kaplo/object.h"
#include "qel/types.h"

namespace nKAPLO100 {

// Where readWideString puts a string: the reader asks for room for exactly `length` units and
// fills it. A sink that has no room returns null; the reader then consumes the units and drops
// them, and the sink records the shortage in its own way.
class KAPLO_EXPORT iWideStringSink {
 public:
  virtual char16_t* prepareUnits(u32 length) = 0;

 protected:
  ~iWideStringSink() = default;
};

class KAPLO_EXPORT iObjectWriter {
 public:
  virtual ~iObjectWriter();
  virtual void writeWideString(const char16_t* units, u32 length, i32& status) = 0;
  virtual void writeI32(i32 value, i32& status) = 0;
  virtual void writeU32(u32 value, i32& status) = 0;
  virtual void writeU64(u64 value, i32& status) = 0;
  virtual void writeF64(f64 value, i32& status) = 0;
  // Writes the object's class name, then lets the object write its body.
  virtual void writeObject(const iExternalizable& object, i32& status) = 0;
};

class KAPLO_EXPORT iObjectReader {
 public:
  virtual ~iObjectReader();
  virtual void readWideString(iWideStringSink& target, i32& status) = 0;
  virtual i32 readI32(i32& status) = 0;
  virtual u32 readU32(i32& status) = 0;
  virtual u64 readU64(i32& status) = 0;
  virtual f64 readF64(i32& status) = 0;
  // Reads an object written by writeObject: makes it through its class's registration and
  // lets it read its body. The object belongs to the caller; null on any failure.
  virtual iExternalizable* readObject(i32& status) = 0;
};

}  // namespace nKAPLO100

#endif  // KAPLO_STREAM_H_
