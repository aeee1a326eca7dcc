// The root of the broker's object model and its three interfaces.
//
// Every broker object has exactly one tObject part; iCloneable and iExternalizable derive from
// it virtually and iCloneableExternalizable derives virtually from both. A class is identified
// by the address of its static ___classID word; ___ZERAZACast(object, identity) answers with
// the part of `object` that the identity names, or null.
#ifndef KAPLO_OBJECT_H_
#define KAPLO_OBJECT_H_

#include "kaplo/class.h"
#include "kaplo/export.h"
#include "qel/types.h"

namespace nKAPLO100 {

class iObjectWriter;
class iObjectReader;

class KAPLO_EXPORT tObject {
 public:
  static u32 ___classID;

  tObject() = default;
  tObject(const tObject& other) : class_(other.class_) {}

  // The part of the complete object that `classIdentity` names, or null.
  virtual const void* ___ZERAZADynamicCast(const u32* classIdentity) const;
  virtual void* ___ZERAZADynamicCast(const u32* classIdentity);
  // The class recorded in this object.
  virtual tClass getClass(i32& status) const;
  virtual tObject& ___ORBGetTObject();
  virtual ~tObject();
  // Copies the recorded class when this object is of the class `other` names (getClass): both
  // name one class, or this one names none and answers to the identity of other's class (or that
  // class has none). Otherwise, across classes or from an object that names no class, the target
  // keeps its record. Only the objects' own getClass and casts are asked: a client's class needs
  // no run-time type information.
  virtual tObject& operator=(const tObject& other);

  // The recorded class, possibly empty, whatever `status` holds.
  tClass getTObjectClass(i32& /*status*/) const { return class_; }
  // Records `objectClass`; does nothing when `status` is negative.
  void setTObjectClass(const tClass& objectClass, i32& status) {
    if (status >= 0) class_ = objectClass;
  }

  static const void* ___ZERAZACast(const tObject* object, const u32* classIdentity);
  static void* ___ZERAZACast(tObject* object, const u32* classIdentity);

 private:
  mutable tClass class_;
};

class KAPLO_EXPORT iCloneable : public virtual tObject {
 public:
  static u32 ___classID;
  virtual iCloneable* clone(i32& status) const = 0;
  ~iCloneable() override;

  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override;
  void* ___ZERAZADynamicCast(const u32* classIdentity) override;
  static const void* ___ZERAZACast(const iCloneable* object, const u32* classIdentity);
  static void* ___ZERAZACast(iCloneable* object, const u32* classIdentity);
};

class KAPLO_EXPORT iExternalizable : public virtual tObject {
 public:
  static u32 ___classID;
  virtual void writeExternal(iObjectWriter& writer, i32& status) const = 0;
  virtual void readExternal(iObjectReader& reader, i32& status) = 0;
  ~iExternalizable() override;

  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override;
  void* ___ZERAZADynamicCast(const u32* classIdentity) override;
  static const void* ___ZERAZACast(const iExternalizable* object, const u32* classIdentity);
  static void* ___ZERAZACast(iExternalizable* object, const u32* classIdentity);
};

class KAPLO_EXPORT iCloneableExternalizable : public virtual iCloneable,
                                              public virtual iExternalizable {
 public:
  static u32 ___classID;
  ~iCloneableExternalizable() override;

  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override;
  void* ___ZERAZADynamicCast(const u32* classIdentity) override;
  static const void* ___ZERAZACast(const iCloneableExternalizable* object,
                                   const u32* classIdentity);
  static void* ___ZERAZACast(iCloneableExternalizable* object, const u32* classIdentity);
};

// The low 32 bits of an identity word's own address: the value every ___classID holds.
inline u32 classIdentityValue(const u32* classIdentity) {
  return static_cast<u32>(reinterpret_cast<std::uintptr_t>(classIdentity));
}

}  // namespace nKAPLO100

#endif  // KAPLO_OBJECT_H_
