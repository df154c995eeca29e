/*
 * Reports a bad table index on stderr and aborts, so callers never resume.
 */
#include "common/arrays.h"

#include <cstdio>
#include <cstdlib>

namespace tavix {

void IndexOutOfRange(long index, long upper, const char* what) {
  std::fprintf(stderr, "table index %ld outside 0..%ld in %s\n", index, upper, what);
  std::abort();
}

}  // namespace tavix
