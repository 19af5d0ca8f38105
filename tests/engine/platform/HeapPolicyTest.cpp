#include "engine/platform/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define PEDALWING_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEDALWING_OWN_ALLOCATOR 1
#endif
#endif

namespace {

// A window resized again and again: the render targets' storage freed at one size and allocated at the next.
TEST(HeapPolicyTest, LargeBlocksFreedAfterALargerOneStillGoBackToTheSystem) {
#if !defined(__GLIBC__) || defined(PEDALWING_OWN_ALLOCATOR)
  GTEST_SKIP() << "glibc's malloc is not the allocator here";
#else
  ASSERT_TRUE(engine::HeapPolicy::Install());
  // Left to itself, glibc would take every later block up to this size from the heap once it was freed.
  constexpr size_t LARGER = 24u << 20;
  void* larger = std::malloc(LARGER);
  ASSERT_NE(larger, nullptr);
  std::memset(larger, 1, LARGER);
  std::free(larger);

  const struct mallinfo2 before = mallinfo2();
  std::vector<void*> blocks;
  size_t total = 0;
  for (size_t megabytes = 2; megabytes <= 9; ++megabytes) {
    const size_t size = megabytes << 20;
    blocks.push_back(std::malloc(size));
    ASSERT_NE(blocks.back(), nullptr);
    std::memset(blocks.back(), 1, size);
    total += size;
    // Something small and long-lived between them, as a driver's bookkeeping is, pins the heap below it.
    blocks.push_back(std::malloc(64));
  }
  const struct mallinfo2 during = mallinfo2();
  EXPECT_GE(during.hblkhd - before.hblkhd, total) << "the large blocks came from the heap";
  for (void* block : blocks) std::free(block);
  const struct mallinfo2 after = mallinfo2();
  EXPECT_LE(after.hblkhd, before.hblkhd) << "freed large blocks are still held";
  EXPECT_LT(after.arena, before.arena + engine::HeapPolicy::LARGE_BLOCK_BYTES) << "the heap kept the large blocks";
#endif
}

}  // namespace
