// renderDescription: a description as `zudirod dump` shows it, text or JSON, made in the client's
// own process, for a log line. It lives in a library of its own beside the component, not in it
// (libzudirodrender.so, zudirodrender.dll; CMake target zudirod::render, pkg-config
// zudirod-render), the renderer the tool itself uses:
//
//   char line[2048];
//   u32 length = 0;
//   if (nVELDRA100::renderDescription(description, {}, line, sizeof line, length) == 0) log(line);
//
// The description is written through the object broker's byte stream and the bytes are decoded
// as the dump decodes a stream: the rendering is, byte for byte, what `zudirod dump` (or `zudirod
// dump --json`) prints for a stream that holds the description alone, usage names included, with
// `--usage-names` for the tool. It is ASCII: outside text (class names, wide strings, usage
// names) is escaped as the dump escapes it.
//
// Nothing throws. The rendering never writes past `capacity` bytes and always ends the buffer
// with a NUL when capacity > 0: `length` receives the length of the whole rendering (without the
// NUL), so that a length of `capacity` or more says the buffer holds only its first
// `capacity - 1` bytes, as snprintf does. Returns 0, or a negative status code with nothing
// rendered: the broker's or the description's code when it cannot be written to a stream,
// kStatusContainerFailure when memory ran out.
#ifndef ZUDIROD_RENDERDESCRIPTION_H_
#define ZUDIROD_RENDERDESCRIPTION_H_

#include "kaplo/object.h"
#include "qel/types.h"
#include "zudirod/tGenericStatusDescription.h"

#if defined(_WIN32)
#if defined(ZUDIROD_RENDER_BUILDING)
#define ZUDIROD_RENDER_EXPORT
#else
#define ZUDIROD_RENDER_EXPORT __declspec(dllimport)
#endif
#else
#define ZUDIROD_RENDER_EXPORT __attribute__((visibility("default")))
#endif

namespace nVELDRA100 {

enum class tRenderForm : i32 {
  kText = 0,  // the dump's indented text
  kJson = 1,  // the dump's JSON document (`zudirod dump --json`)
};

// A client's name for one of its usage codes. The rendering shows it beside the code, where the
// code does not stand for something of the component's own (kUsageAttributeName on an
// attribute-name element, kUsageCorrespondingValue on the element after one). `name` is
// NUL-terminated text; a code named twice keeps its first name.
struct tUsageName {
  tUsageType usage;
  const char* name;
};

struct tRenderOptions {
  tRenderForm form = tRenderForm::kText;
  const tUsageName* usageNames = nullptr;  // usageNameCount names, or none
  u32 usageNameCount = 0;
};

// Renders `description` into `buffer`, as the header says.
ZUDIROD_RENDER_EXPORT i32 renderDescription(const nKAPLO100::iExternalizable& description,
                                            const tRenderOptions& options, char* buffer,
                                            u32 capacity, u32& length);

}  // namespace nVELDRA100

#endif  // ZUDIROD_RENDERDESCRIPTION_H_
