// The status library's trace stream. A trace line is put together in three steps: putPrefix names
// where it comes from, putf appends printf-style text (as often as needed), endl finishes it and
// writes it out, to standard error unless a test captures it (halvek/testing_trace.h).
//
// The stream keeps the line being built in fixed storage (kMaxTraceLineLength bytes; longer text
// is cut short), allocates nothing and is ready before any static constructor runs. Each thread
// builds its lines in a stream of its own, so threads may trace at once; a finished line is
// written out whole.
#ifndef HALVEK_TRACE_H_
#define HALVEK_TRACE_H_

#include <cstdarg>

#include "halvek/export.h"
#include "qel/types.h"

namespace nHALVEK100 {

typedef i32 tTraceType;

constexpr u32 kMaxTraceLineLength = 511;

class HALVEK_EXPORT tTrace {
 public:
  // The calling thread's trace stream of `channel`; null names the default stream, the only one
  // this library has.
  static tTrace& getInstance(const char* channel);

  // Starts a new line from (component, version, line, file) at `level` with `type`; a line left
  // unfinished is dropped. The output starts "component file(line): ".
  tTrace& putPrefix(const char* component, u32 version, u32 line, const char* file, u32 level,
                    tTraceType type);

  // Appends the text `format` yields with the values, as printf would.
  tTrace& putf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Writes the line out and starts afresh.
  tTrace& endl();

 private:
  // Append what `format` yields with the values, cut short at the end of the line storage.
  void append(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void appendList(const char* format, va_list values);

  char text_[kMaxTraceLineLength + 1];  // the line so far, zero-terminated
  u32 length_;
  u32 bodyStart_;  // where the text after the prefix begins
};

}  // namespace nHALVEK100

#endif  // HALVEK_TRACE_H_
