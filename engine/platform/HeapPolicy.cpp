#include "engine/platform/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool HeapPolicy::Install() {
#if defined(__GLIBC__)
  // A fixed threshold also turns off glibc's raising of it (and of the heap's trim threshold with it).
  return mallopt(M_MMAP_THRESHOLD, static_cast<int>(LARGE_BLOCK_BYTES)) == 1;
#else
  return false;
#endif
}

}  // namespace engine
