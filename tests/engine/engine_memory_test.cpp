#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/engine.h"

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
std::size_t mappedBytes() { return mallinfo2().hblkhd; }

// A large block freed and asked for again (a level's music decoded on every visit) must be
// mapped afresh each time, so that freeing it returns the memory; glibc's default would
// serve the second one from the heap and keep it there.
TEST(EngineMemory, LargeBlocksStayMappedAfterOneIsFreed) {
  engine::Engine engine;
  constexpr std::size_t kBlock = 8 << 20;
  for (int round = 1; round <= 2; ++round) {
    const std::size_t before = mappedBytes();
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(mappedBytes(), before + kBlock) << "round " << round;
    std::free(block);
    EXPECT_LT(mappedBytes(), before + kBlock) << "round " << round;
  }
}
#endif

}  // namespace
