/*
 * Writes the caller's message, or a placeholder for null, to stderr, then aborts the process.
 */
#include "qel/halt.h"

#include <cstdio>
#include <cstdlib>

#include "external/qel/src/entry_counts.h"

void ssHalt(const char* message) {
  const nQelInternal::tEntry counted;
  std::fprintf(stderr, "ssHalt: %s\n", message != nullptr ? message : "(no message)");
  std::fflush(stderr);
  std::abort();
}
