#pragma once
#include <cstddef>

namespace engine {

// Blocks of LARGE_BLOCK_BYTES or more get pages of their own from the system, which go back to it when the
// block is freed. glibc's malloc otherwise raises that threshold to the size of each large block freed (up to
// 32 MB), after which such blocks come from the heap, and freed heap below its top is never returned: a
// software GL's render targets, reallocated at every window size, left about 100 MB of freed heap resident
// after a hundred resizes while the bytes in use stayed the same.
class HeapPolicy {
 public:
  // A render target's pixels, a terrain piece's vertices or a synthesised sound are far larger; the many
  // small allocations of a frame far smaller.
  static constexpr size_t LARGE_BLOCK_BYTES = size_t{1} << 20;

  // Once, first thing in main. False where the C library has no such setting (nothing changes then).
  static bool Install();
};

}  // namespace engine
