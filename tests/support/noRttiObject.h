// A class of another module that takes part in the broker's object model and is built without
// run-time type information: its source is compiled with -fno-rtti
// (tests/support/CMakeLists.txt), so its vtables carry no type information. Every virtual
// function is defined there, so those vtables are the class's only ones. It has its own class
// identity and casts, is registered with the broker as "zudirodTest::tNoRttiObject" while the
// program runs, and writes one u32.
#ifndef ZUDIROD_TESTS_NO_RTTI_OBJECT_H_
#define ZUDIROD_TESTS_NO_RTTI_OBJECT_H_

#include "kaplo/class.h"
#include "kaplo/object.h"
#include "kaplo/stream.h"
#include "qel/types.h"

namespace zudirodTest {

class tNoRttiObject : public virtual nKAPLO100::iCloneableExternalizable {
 public:
  static u32 ___classID;
  static nKAPLO100::tClassImplementation* ___myClassImplementation;
  static nKAPLO100::tClass staticGetClass(i32& status);

  tNoRttiObject();
  ~tNoRttiObject() override;

  nKAPLO100::iCloneable* clone(i32& status) const override;
  void writeExternal(nKAPLO100::iObjectWriter& writer, i32& status) const override;
  void readExternal(nKAPLO100::iObjectReader& reader, i32& status) override;
  const void* ___ZERAZADynamicCast(const u32* classIdentity) const override;
  void* ___ZERAZADynamicCast(const u32* classIdentity) override;

  u32 value = 0;
};

}  // namespace zudirodTest

#endif  // ZUDIROD_TESTS_NO_RTTI_OBJECT_H_
