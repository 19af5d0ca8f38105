#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/terrain/TerrainData.h"
#include "game/world/River.h"
#include "game/world/TerrainChunk.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {
using engine::Vector3;
using game::TerrainChunk;

class TerrainWindowTest : public WorldFixture {
 protected:
  void SetUp() override { Load({}); }

  std::vector<TerrainChunk*> Chunks() const {
    return manager->GetSceneObject().GetComponentsInChildren<TerrainChunk>(true);
  }
  // Location index of the chunk in each slot, from its x.
  std::vector<int> SlotLocations() const {
    std::vector<int> locations;
    for (int slot = 0; slot < 3; ++slot) {
      const TerrainChunk* chunk = manager->ChunkInSlot(slot);
      locations.push_back(chunk ? static_cast<int>(std::lround(chunk->GetTransform().Position().x / 100.0f)) : -999);
    }
    return locations;
  }
  // One frame starts what a move asks for; draining applies every finished generation.
  void FrameAndDrain() {
    StepFrames(1);
    engine->CompleteWorkerTasks();
    StepFrames(1);  // replaced chunks and removed colliders go at the end of a frame
  }

  game::TerrainManager* manager = nullptr;
};

TEST_F(TerrainWindowTest, TheFirstFrameBuildsThreeChunksEdgeToEdgeWithTheColliderUnderTheCamera) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-3, 0, 3}));
  ASSERT_EQ(Chunks().size(), 3u);
  for (int slot = 0; slot < 3; ++slot) {
    const TerrainChunk& chunk = *manager->ChunkInSlot(slot);
    const int location = SlotLocations()[static_cast<size_t>(slot)];
    EXPECT_FLOAT_EQ(chunk.GetTransform().Position().y, (60.0f / -3.0f) * location - 0.5f * 160.0f + 1.0f);
    ASSERT_NE(chunk.GetTerrain()->GetTerrainData(), nullptr);
    EXPECT_EQ(chunk.GetTerrain()->GetTerrainData()->HeightmapResolution(), manager->Segments());
    EXPECT_EQ(chunk.GetTerrain()->GetTerrainData()->Size(), Vector3(300.0f, 160.0f, 300.0f));
    const auto* collider = chunk.GetSceneObject().GetComponent<engine::TerrainCollider>();
    if (slot == 1) {
      ASSERT_NE(collider, nullptr);
      EXPECT_EQ(collider->GetTerrainData(), chunk.GetTerrain()->GetTerrainData()) << "one data for drawing and physics";
    } else {
      EXPECT_EQ(collider, nullptr) << "slot " << slot << " is only drawn";
    }
  }
}

TEST_F(TerrainWindowTest, OnlyCrossingACellForwardsOrBackwardsRebuildsAllThreeChunks) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  const std::vector<TerrainChunk*> first = Chunks();

  for (const float x : {160.0f, 199.9f, 100.0f}) {
    MoveCamera(x);
    FrameAndDrain();
  }
  EXPECT_EQ(Chunks(), first) << "inside one cell nothing is generated";

  MoveCamera(200.0f);
  FrameAndDrain();
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-2, 1, 4}));
  std::vector<TerrainChunk*> second = Chunks();
  ASSERT_EQ(second.size(), 3u);
  for (TerrainChunk* chunk : second) EXPECT_EQ(std::count(first.begin(), first.end(), chunk), 0) << "nothing is reused";

  MoveCamera(199.0f);
  FrameAndDrain();
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-3, 0, 3}));
  for (TerrainChunk* chunk : Chunks()) EXPECT_EQ(std::count(second.begin(), second.end(), chunk), 0);
}

TEST_F(TerrainWindowTest, AChunkDestroyedMidGenerationWarnsAndLeavesItsSlotAlone) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  TerrainChunk* oldMiddle = manager->ChunkInSlot(1);

  MoveCamera(250.0f);
  StepFrames(1);  // three generations are running
  std::vector<TerrainChunk*> pending;
  for (TerrainChunk* chunk : Chunks())
    if (chunk->GenerationPending()) pending.push_back(chunk);
  ASSERT_EQ(pending.size(), 3u);
  // The new middle chunk (location 1, x 100) is lost, say to a scene change.
  const auto middle = std::find_if(pending.begin(), pending.end(),
                                   [](TerrainChunk* c) { return c->GetTransform().Position().x == 100.0f; });
  ASSERT_NE(middle, pending.end());
  engine->DestroyImmediate((*middle)->GetSceneObject());

  log.Clear();
  engine->CompleteWorkerTasks();
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"Terrain generation couldn't finish because the terrain object was destroyed."}));
  EXPECT_EQ(manager->ChunkInSlot(1), oldMiddle);
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-2, 0, 4}));
}

TEST_F(TerrainWindowTest, ARiverRegisteredAfterAGenerationStartedIsCarvedOnlyByLaterOnes) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  engine::SceneObject& chunksObject = Create("ChunkManager", nullptr, false);
  auto& chunks = chunksObject.AddComponent<game::ChunkManager>();
  chunksObject.SetActive(true);
  StepFrames(1);  // generations start with no river registered

  engine::SceneObject& bed = Create("River");
  bed.GetTransform().SetPosition(Vector3(400.0f, 0.0f, 0.0f));
  auto& river = bed.AddComponent<game::River>();
  river.Init(Vector3(30.0f, 0.0f, 0.0f));
  chunks.Rivers.emplace_back(&river);
  engine->CompleteWorkerTasks();

  const auto carvedColumns = [&](const TerrainChunk& chunk) {
    const engine::TerrainData& data = *chunk.GetTerrain()->GetTerrainData();
    int carved = 0;
    for (int x = 0; x < data.HeightmapResolution(); ++x) carved += data.GetNormalizedHeight(x, 8) == 0.0f;
    return carved;
  };
  ASSERT_NE(manager->ChunkInSlot(2), nullptr);
  EXPECT_EQ(carvedColumns(*manager->ChunkInSlot(2)), 0) << "x 300..600 was generated before the river came";

  MoveCamera(250.0f);
  FrameAndDrain();
  // The bed spans x 370..430; samples lie every 18.75 m: 381.25 and 400 in location 1 (x 100..400), 400 and
  // 418.75 in location 4 (x 400..700).
  EXPECT_EQ(carvedColumns(*manager->ChunkInSlot(1)), 2);
  EXPECT_EQ(carvedColumns(*manager->ChunkInSlot(2)), 2);
}

TEST_F(TerrainWindowTest, RaycastPointsFindTheFirstColliderBelowOrFallBackToTheAnalyticGround) {
  MainCamera(150.0f);
  manager = &CreateTerrain(6);
  FrameAndDrain();

  // The collision chunk covers x 0..300.
  const Vector3 onGround = manager->GetRaycastPointAtCoordinates(137.0f, 50.0f);
  EXPECT_NEAR(onGround.y, manager->GetHeightAtPosition(137.0f, 50.0f), 0.3f);
  EXPECT_NE(onGround.y, manager->GetHeightAtPosition(137.0f, 50.0f)) << "the ray met the generated collider";
  EXPECT_EQ(manager->GetRaycastPointAtCoordinates(450.0f, 50.0f), manager->GetTerrainPointAtPosition(450.0f, 50.0f));

  engine::SceneObject& rock = Create("Rock");
  const float ground = manager->GetHeightAtPosition(450.0f, 50.0f);
  rock.GetTransform().SetPosition(Vector3(450.0f, ground + 2.0f, 50.0f));
  rock.AddComponent<engine::BoxCollider>().SetSize(Vector3(4.0f));
  EXPECT_NEAR(manager->GetRaycastPointAtCoordinates(450.0f, 50.0f).y, ground + 4.0f, 1e-3f);

  // A new landscape at once, even without a cell crossing.
  const float before = manager->GetHeightAtPosition(137.0f, 50.0f);
  manager->ResetTerrainManager();
  EXPECT_NE(manager->GetHeightAtPosition(137.0f, 50.0f), before);
  const std::vector<TerrainChunk*> all = Chunks();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](TerrainChunk* c) { return c->GenerationPending(); }), 3);
  engine->CompleteWorkerTasks();
  StepFrames(1);
  EXPECT_EQ(Chunks().size(), 3u);
}

}  // namespace
}  // namespace world_test
