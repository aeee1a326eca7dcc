#include "qel/halt.h"

#include <cstdio>
#include <cstdlib>

void ssHalt(const char* message) {
  std::fprintf(stderr, "ssHalt: %s\n", message != nullptr ? message : "(no message)");
  std::fflush(stderr);
  std::abort();
}
