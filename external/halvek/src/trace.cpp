/*
 * Builds trace lines in a per-thread buffer and writes each to standard error when it ends. The
 * expected order is getInstance, putPrefix, any number of putf calls, then endl, which empties the
 * buffer for the next line. Each of these calls is also offered to the test record, and while a
 * test captures, endl prints nothing.
 */
#include "halvek/trace.h"

#include <cstdio>

#include "external/halvek/src/entry_counts.h"
#include "external/halvek/src/trace_capture.h"

namespace nHALVEK100 {

namespace {

// The default stream, one per thread, so that lines built on different threads at once never
// mix. Zero-initialised: an empty line.
thread_local tTrace gTrace;

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

tTrace& tTrace::getInstance(const char* channel) {
  const tEntry counted;
  recordCall(kHalvekTestGetInstance, [&](tHalvekTestCall& call) {
    call.nullChannel = channel == nullptr;
    copyText(call.text, sizeof call.text, channel);
  });
  // The channel is only recorded; whatever it names, a thread gets the same stream.
  return gTrace;
}

tTrace& tTrace::putPrefix(const char* component, u32 version, u32 line, const char* file, u32 level,
                          tTraceType type) {
  const tEntry counted;
  recordCall(kHalvekTestPutPrefix, [&](tHalvekTestCall& call) {
    copyText(call.component, sizeof call.component, component);
    call.version = version;
    call.line = line;
    copyText(call.file, sizeof call.file, file);
    call.level = level;
    call.traceType = type;
  });
  // Text left by a line that never reached endl is dropped here.
  length_ = 0;
  text_[0] = '\0';
  append("%s %s(%u): ", orEmpty(component), orEmpty(file), static_cast<unsigned>(line));
  // Lets endl record the body without its prefix: after "QE a.cpp(12): " the body starts at 14.
  bodyStart_ = length_;
  return *this;
}

tTrace& tTrace::putf(const char* format, ...) {
  const tEntry counted;
  // Marks where this piece begins, so the record holds the piece as formatted and cut, not the
  // whole line.
  const u32 start = length_;
  va_list values;
  va_start(values, format);
  appendList(format, values);
  va_end(values);
  recordCall(kHalvekTestPutf,
             [&](tHalvekTestCall& call) { copyText(call.text, sizeof call.text, text_ + start); });
  return *this;
}

tTrace& tTrace::endl() {
  const tEntry counted;
  recordCall(kHalvekTestEndl, [&](tHalvekTestCall& call) {
    copyText(call.text, sizeof call.text, text_ + bodyStart_);
  });
  if (!isCapturing()) {
    std::fprintf(stderr, "%s\n", text_);
    std::fflush(stderr);
  }
  length_ = 0;
  bodyStart_ = 0;
  text_[0] = '\0';
  return *this;
}

void tTrace::append(const char* format, ...) {
  va_list values;
  va_start(values, format);
  appendList(format, values);
  va_end(values);
}

void tTrace::appendList(const char* format, va_list values) {
  const int wanted = std::vsnprintf(text_ + length_, sizeof text_ - length_, format, values);
  if (wanted <= 0) return;
  // vsnprintf returns the length the full text would have had, so the growth is capped: with room
  // for 10, a text of 25 adds 10.
  const u32 room = kMaxTraceLineLength - length_;
  length_ += static_cast<u32>(wanted) < room ? static_cast<u32>(wanted) : room;
}

}  // namespace nHALVEK100
