#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/anim/AnimationTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/Instantiate.h"
#include "game/core/ContentTypes.h"
#include "game/world/ChunkInstance.h"
#include "game/world/TerrainChunk.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/SourceTree.h"

namespace world_test {
namespace {

using testing_support::ContentDirectory;

// The authored world ridden headless, the camera standing in for the bicycle: 5 km downhill at a top speed
// of 60 m/s, 30 frames a second.
class WorldRunTest : public WorldFixture {
 protected:
  static constexpr float TOP_SPEED = 60.0f;
  static constexpr float RUN_LENGTH = 5000.0f;
  static constexpr int32_t SEED = 7;

  void SetUp() override {
    // Everything the game registers, as the app does: the content folder holds every subsystem's files.
    engine::RegisterAnimationTypes();
    engine::RegisterPlatformTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    CreateData(&Asset<game::SO_LevelData>("data/world/LevelData"),
               &Asset<game::SO_EnvironmentPrefabs>("data/world/EnvironmentPrefabs"));
    MainCamera(0.0f);
    engine::SceneObject* world = engine::Instantiate(Asset<engine::Prefab>("prefabs/world/World"));
    ASSERT_NE(world, nullptr);
    terrain = game::TerrainManager::Instance();
    chunks = game::ChunkManager::Instance();
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(chunks, nullptr);
  }
  // What the bicycle's reset does to the world, with the draws fixed.
  void ResetAtStart() {
    MoveCamera(0.0f);
    engine::Random::InitState(SEED);
    terrain->ResetTerrainManager();
    chunks->ResetChunkManager();
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      engine->CompleteWorkerTasks();
      StepFrames(1);
    }
  }
  size_t Count(bool terrainChunks) const {
    return terrainChunks ? engine::FindObjectsOfType<game::TerrainChunk>(true).size()
                         : engine::FindObjectsOfType<game::ChunkInstance>(true).size();
  }

  game::TerrainManager* terrain = nullptr;
  game::ChunkManager* chunks = nullptr;
};

TEST_F(WorldRunTest, FiveKilometresDownhillKeepThreeChunksOfEachKindAndLeaveNothingBehind) {
  ResetAtStart();
  EXPECT_EQ(Count(true), 3u);
  EXPECT_EQ(Count(false), 3u);
  const size_t objectsAtStart = ActiveScene().ObjectCount();
  const size_t riversAtStart = chunks->Rivers.size();
  log.Clear();

  const float step = TOP_SPEED * FRAME;
  int frame = 0;
  size_t mostTerrainChunks = 0, mostInstances = 0;
  for (float x = 0.0f; x < RUN_LENGTH; x += step, ++frame) {
    MoveCamera(x);
    StepFrames(1);
    // A real frame lasts far longer than a chunk's grid takes: its result is ready by the next one.
    engine->Tasks().WaitIdle();
    ASSERT_EQ(chunks->ChunkInstances().size(), 3u) << "at x " << x;
    for (int slot = 0; slot < 3; ++slot)
      ASSERT_NE(terrain->ChunkInSlot(slot), nullptr) << "slot " << slot << " at x " << x;
    if (frame % 10 == 0) {
      // Replaced chunks go when their successors arrive, released instances when they have emptied.
      mostTerrainChunks = std::max(mostTerrainChunks, Count(true));
      mostInstances = std::max(mostInstances, Count(false));
    }
  }
  EXPECT_EQ(chunks->GetCurrentChunkIndex(), static_cast<int>(std::floor((RUN_LENGTH + 150.0f) / 300.0f)));
  EXPECT_LE(mostTerrainChunks, 6u);
  EXPECT_LE(mostInstances, 6u);
  Settle();
  EXPECT_EQ(Count(true), 3u);
  EXPECT_EQ(Count(false), 3u);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning).front();

  // The same draws at the start again: every object the ride made is gone.
  ResetAtStart();
  EXPECT_EQ(ActiveScene().ObjectCount(), objectsAtStart);
  EXPECT_EQ(chunks->Rivers.size(), riversAtStart);
}

}  // namespace
}  // namespace world_test
