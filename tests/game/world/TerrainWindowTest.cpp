/*
 * Tests the moving window of three terrain chunks that follows the camera: where the chunks lie,
 * when they are rebuilt, and what becomes of generations that finish late, out of order or without
 * their chunk. A test places the camera, creates the manager, then steps a frame to start worker
 * generations and drains them to apply the results. Stepping without draining leaves generations
 * in flight, which is how the tests reach the states in between. Chunks are 300 wide and cells
 * 100, so a camera at x 150 gives locations -3, 0 and 3, the middle chunk covering x 0..300.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Window.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/terrain/TerrainData.h"
#include "game/world/River.h"
#include "game/world/TerrainChunk.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/SourceTree.h"

namespace world_test {
namespace {
using engine::Vector3;
using game::TerrainChunk;

class TerrainWindowTest : public WorldFixture {
 protected:
  // An empty list still loads the terrain chunk prefab, which Load adds itself and CreateTerrain
  // needs.
  void SetUp() override { Load({}); }

  std::vector<TerrainChunk*> Chunks() const {
    // The true includes inactive chunks, and chunks being replaced count until they are destroyed,
    // so the size can exceed three while a rebuild runs.
    return manager->GetSceneObject().GetComponentsInChildren<TerrainChunk>(true);
  }
  // Location index of the chunk in each slot, from its x.
  std::vector<int> SlotLocations() const {
    std::vector<int> locations;
    for (int slot = 0; slot < 3; ++slot) {
      const TerrainChunk* chunk = manager->ChunkInSlot(slot);
      // Rounding keeps a small float error in the position from shifting the index. The -999 for
      // an empty slot makes a comparison fail readably instead of dereferencing null.
      locations.push_back(chunk ? static_cast<int>(std::lround(chunk->GetTransform().Position().x / 100.0f)) : -999);
    }
    return locations;
  }
  // Every fourth sample of the chunk's heights is the current landscape's ground, normalised to its range.
  bool ShowsTheCurrentLandscape(const TerrainChunk& chunk) const {
    const engine::TerrainData& data = *chunk.GetTerrain()->GetTerrainData();
    const Vector3 corner = chunk.GetTransform().Position();
    for (int z = 0; z < data.HeightmapResolution(); z += 4) {
      for (int x = 0; x < data.HeightmapResolution(); x += 4) {
        const float ground =
            manager->GetHeightAtPosition(corner.x + x * data.CellSizeX(), corner.z + z * data.CellSizeZ());
        // Heights are stored as a share of the chunk's vertical range above its corner: with a
        // corner at y -79 and a depth of 160, ground at y 1 gives 80 / 160 = 0.5. The clamp
        // matches ground outside that range, and the tolerance of 1e-4 amounts to 0.016 units of
        // height.
        const float expected = std::clamp((ground - corner.y) / data.Size().y, 0.0f, 1.0f);
        if (std::abs(data.GetNormalizedHeight(x, z) - expected) > 1e-4f) return false;
      }
    }
    return true;
  }
  static int CarvedColumns(const TerrainChunk& chunk) {
    const engine::TerrainData& data = *chunk.GetTerrain()->GetTerrainData();
    int carved = 0;
    // A river shows as heights of exactly 0, and each such sample in row 8 adds one. With the
    // default grid that row lies 8 * 18.75 = 150 in from the chunk's edge.
    for (int x = 0; x < data.HeightmapResolution(); ++x) carved += data.GetNormalizedHeight(x, 8) == 0.0f;
    return carved;
  }
  // One frame starts what a move asks for; draining applies every finished generation.
  void FrameAndDrain() {
    StepFrames(1);
    engine->CompleteWorkerTasks();
    StepFrames(1);  // replaced chunks and removed colliders go at the end of a frame
  }

  // Null until a test assigns it from CreateTerrain; Chunks, SlotLocations and
  // ShowsTheCurrentLandscape dereference it, so they must come after that.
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
    // The ground drops 20 per location, and the corner sits half the depth below it, raised by 1:
    // location 0 gives -79, location -3 gives 60 - 80 + 1 = -19, location 3 gives -139.
    EXPECT_FLOAT_EQ(chunk.GetTransform().Position().y, (60.0f / -3.0f) * location - 0.5f * 160.0f + 1.0f);
    ASSERT_NE(chunk.GetTerrain()->GetTerrainData(), nullptr);
    EXPECT_EQ(chunk.GetTerrain()->GetTerrainData()->HeightmapResolution(), manager->Segments());
    EXPECT_EQ(chunk.GetTerrain()->GetTerrainData()->Size(), Vector3(300.0f, 160.0f, 300.0f));
    const auto* collider = chunk.GetSceneObject().GetComponent<engine::TerrainCollider>();
    // The prefab carries a collider for every chunk, so the outer slots pass only once theirs has
    // been removed, which takes the second frame of FrameAndDrain.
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

  // These stay in the cell from 100 up to, but not including, 200; 100 itself and 199.9 probe its
  // two ends.
  for (const float x : {160.0f, 199.9f, 100.0f}) {
    MoveCamera(x);
    FrameAndDrain();
  }
  EXPECT_EQ(Chunks(), first) << "inside one cell nothing is generated";

  // Exactly 200 already belongs to the next cell, so each location moves up by one.
  MoveCamera(200.0f);
  FrameAndDrain();
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-2, 1, 4}));
  std::vector<TerrainChunk*> second = Chunks();
  ASSERT_EQ(second.size(), 3u);
  // The pointers in first are stale by now and serve only as addresses. They cannot match by
  // chance, because the old chunks still lived when their successors were created.
  for (TerrainChunk* chunk : second) EXPECT_EQ(std::count(first.begin(), first.end(), chunk), 0) << "nothing is reused";

  MoveCamera(199.0f);
  FrameAndDrain();
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-3, 0, 3}));
  // Compared with the second set, not the first: the first chunks are long gone, and their
  // addresses may have been used again.
  for (TerrainChunk* chunk : Chunks()) EXPECT_EQ(std::count(second.begin(), second.end(), chunk), 0);
}

TEST_F(TerrainWindowTest, AChunkDestroyedMidGenerationWarnsAndLeavesItsSlotAlone) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  TerrainChunk* oldMiddle = manager->ChunkInSlot(1);

  // Cell 200..300 asks for locations -2, 1 and 4, so the new chunks stand at x -200, 100 and 400.
  MoveCamera(250.0f);
  StepFrames(1);  // three generations are running
  std::vector<TerrainChunk*> pending;
  // The old chunks still fill the slots at this point, so the pending flag is what tells the new
  // ones apart.
  for (TerrainChunk* chunk : Chunks())
    if (chunk->GenerationPending()) pending.push_back(chunk);
  ASSERT_EQ(pending.size(), 3u);
  // The new middle chunk (location 1, x 100) is lost, say to a scene change.
  const auto middle = std::find_if(pending.begin(), pending.end(),
                                   [](TerrainChunk* c) { return c->GetTransform().Position().x == 100.0f; });
  ASSERT_NE(middle, pending.end());
  engine->DestroyImmediate((*middle)->GetSceneObject());

  // Clearing here limits the check to what applying the results logs: one warning, for the one
  // lost chunk.
  log.Clear();
  engine->CompleteWorkerTasks();
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"Terrain generation couldn't finish because the terrain object was destroyed."}));
  EXPECT_EQ(manager->ChunkInSlot(1), oldMiddle);
  // The outer slots took their new chunks while the middle one kept location 0, so a lost chunk
  // does not hold back its neighbours.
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
  // Finishes the generations begun before the river was registered; no further frame is stepped,
  // so no new ones are asked for.
  engine->CompleteWorkerTasks();

  ASSERT_NE(manager->ChunkInSlot(2), nullptr);
  // Slot 2 has samples at x 375, 393.75 and 412.5 inside the bed, so a late carve would show as
  // three columns.
  EXPECT_EQ(CarvedColumns(*manager->ChunkInSlot(2)), 0) << "x 300..600 was generated before the river came";

  MoveCamera(250.0f);
  FrameAndDrain();
  // The bed spans x 370..430; samples lie every 18.75 m: 381.25 and 400 in location 1 (x 100..400), 400 and
  // 418.75 in location 4 (x 400..700).
  EXPECT_EQ(CarvedColumns(*manager->ChunkInSlot(1)), 2);
  EXPECT_EQ(CarvedColumns(*manager->ChunkInSlot(2)), 2);
}

TEST_F(TerrainWindowTest, RaycastPointsFindTheFirstColliderBelowOrFallBackToTheAnalyticGround) {
  MainCamera(150.0f);
  // A finer grid than the default 4 keeps the collider's flat triangles within 0.3 of the analytic
  // ground.
  manager = &CreateTerrain(6);
  FrameAndDrain();

  // The collision chunk covers x 0..300.
  const Vector3 onGround = manager->GetRaycastPointAtCoordinates(137.0f, 50.0f);
  EXPECT_NEAR(onGround.y, manager->GetHeightAtPosition(137.0f, 50.0f), 0.3f);
  // The point lies between samples, where the collider only approximates the ground; an exactly
  // equal height would mean the ray had missed and the fallback had answered.
  EXPECT_NE(onGround.y, manager->GetHeightAtPosition(137.0f, 50.0f)) << "the ray met the generated collider";
  // x 450 is in slot 2, which is drawn but has no collider, so the analytic point comes back
  // unchanged.
  EXPECT_EQ(manager->GetRaycastPointAtCoordinates(450.0f, 50.0f), manager->GetTerrainPointAtPosition(450.0f, 50.0f));

  engine::SceneObject& rock = Create("Rock");
  const float ground = manager->GetHeightAtPosition(450.0f, 50.0f);
  // A box 4 high centred 2 above the ground reaches from the ground to ground + 4, the height the
  // ray must now report.
  rock.GetTransform().SetPosition(Vector3(450.0f, ground + 2.0f, 50.0f));
  rock.AddComponent<engine::BoxCollider>().SetSize(Vector3(4.0f));
  EXPECT_NEAR(manager->GetRaycastPointAtCoordinates(450.0f, 50.0f).y, ground + 4.0f, 1e-3f);
}

// Two rebuilds of every slot in flight at once (two resets in one frame), their results arriving in either
// order: the newer landscape ends up in every slot, heights and collider alike, and the older one's chunks go.
class TwoRebuildsInFlightTest : public TerrainWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(TwoRebuildsInFlightTest, TheNewerWinsWhicheverFinishesFirst) {
  const bool newerFinishesFirst = GetParam();
  MainCamera(0.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  float older = 0.0f;
  if (newerFinishesFirst) {
    // Runs before the older results in the queue: starts the newer rebuild and applies it at once.
    engine::MainThreadQueue::Post([&] {
      manager->ResetTerrainManager();
      engine->Tasks().WaitIdle();
      engine::MainThreadQueue::Drain();
    });
    // The lambda is already queued, so the results of this older rebuild line up behind it and are
    // still waiting when it runs inside CompleteWorkerTasks.
    manager->ResetTerrainManager();
    // Read straight after the reset, before the newer one draws its own offset, so this identifies
    // the older landscape.
    older = manager->RandomnessOffset();
    engine->Tasks().WaitIdle();
  } else {
    manager->ResetTerrainManager();
    older = manager->RandomnessOffset();
    // Waits for the workers without applying anything: the older results are queued before the
    // newer rebuild even starts, and so are applied first.
    engine->Tasks().WaitIdle();
    manager->ResetTerrainManager();
  }
  log.Clear();
  engine->CompleteWorkerTasks();
  ASSERT_NE(manager->RandomnessOffset(), older) << "the two landscapes must differ for the test to tell them apart";

  EXPECT_EQ(SlotLocations(), (std::vector<int>{-4, -1, 2}));
  for (int slot = 0; slot < 3; ++slot) {
    const TerrainChunk* chunk = manager->ChunkInSlot(slot);
    ASSERT_NE(chunk, nullptr);
    // The expected heights come from the manager's present landscape, so a chunk left over from
    // the older rebuild fails here.
    EXPECT_TRUE(ShowsTheCurrentLandscape(*chunk)) << "slot " << slot;
  }
  const auto* collider = manager->ChunkInSlot(1)->GetSceneObject().GetComponent<engine::TerrainCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->GetTerrainData(), manager->ChunkInSlot(1)->GetTerrain()->GetTerrainData());
  EXPECT_EQ(Chunks().size(), 3u) << "the older rebuild's chunks are gone";
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << "a superseded result is no destroyed chunk";
}

// The name generator makes the two orders readable in test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Orders, TwoRebuildsInFlightTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "NewerFinishesFirst" : "OlderFinishesFirst";
                         });

// An attempt ends far down the slope while the window there is being rebuilt; the reset that follows builds
// the window around the start at once, and the rivers of the scenery being replaced are not carved into it.
TEST_F(TerrainWindowTest, AResetFromFarDownTheSlopeBuildsTheWindowAtTheStartWithoutTheOldRivers) {
  MainCamera(5000.0f);
  manager = &CreateTerrain();
  engine::SceneObject& chunksObject = Create("ChunkManager", nullptr, false);
  auto& chunks = chunksObject.AddComponent<game::ChunkManager>();
  chunksObject.SetActive(true);
  FrameAndDrain();
  // The last attempt's scenery had a river bed across the start.
  engine::SceneObject& bed = Create("River");
  // With a half width of 30 the bed covers x 20..80, inside the start's middle chunk at x
  // -100..200.
  bed.GetTransform().SetPosition(Vector3(50.0f, 0.0f, 0.0f));
  auto& river = bed.AddComponent<game::River>();
  river.Init(Vector3(30.0f, 0.0f, 0.0f));
  chunks.Rivers.emplace_back(&river);
  MoveCamera(5300.0f);
  StepFrames(1);  // the rebuild around x 5300 is in flight

  // The camera is still at 5300 here, so the window at the start must come from the reset itself
  // and not from the camera's position.
  manager->ResetTerrainManager();
  engine->CompleteWorkerTasks();
  EXPECT_EQ(SlotLocations(), (std::vector<int>{-4, -1, 2}));
  ASSERT_NE(manager->ChunkInSlot(1), nullptr);
  EXPECT_TRUE(ShowsTheCurrentLandscape(*manager->ChunkInSlot(1)));
  // Samples at x 31.25, 50 and 68.75 fall in the bed, so carving the old river would give three
  // columns.
  EXPECT_EQ(CarvedColumns(*manager->ChunkInSlot(1)), 0);
  const auto* collider = manager->ChunkInSlot(1)->GetSceneObject().GetComponent<engine::TerrainCollider>();
  ASSERT_NE(collider, nullptr) << "the ground under the start is solid";
  EXPECT_EQ(collider->GetTerrainData(), manager->ChunkInSlot(1)->GetTerrain()->GetTerrainData());
  EXPECT_EQ(Chunks().size(), 3u);

  // The start's camera cell is the window's: the next frame rebuilds nothing.
  MoveCamera(0.0f);
  StepFrames(1);
  for (TerrainChunk* chunk : Chunks()) EXPECT_FALSE(chunk->GenerationPending());
  // Later rebuilds carve what is registered then.
  MoveCamera(150.0f);
  FrameAndDrain();
  // At camera x 150 the middle chunk covers 0..300 and has samples at 37.5, 56.25 and 75 in the
  // bed, which is still registered.
  EXPECT_GT(CarvedColumns(*manager->ChunkInSlot(1)), 0);
}

// No RenderSystem is added to the engine here, unlike in DrawnTerrainWindowTest below, where the
// same steps do produce meshes.
TEST_F(TerrainWindowTest, HeadlessChunksGetHeightsAndTheColliderButNoRenderMesh) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  for (int slot = 0; slot < 3; ++slot) {
    const TerrainChunk& chunk = *manager->ChunkInSlot(slot);
    ASSERT_NE(chunk.GetTerrain()->GetTerrainData(), nullptr);
    EXPECT_TRUE(ShowsTheCurrentLandscape(chunk));
    EXPECT_EQ(chunk.GetTerrain()->GetMesh(), nullptr) << "slot " << slot;
    EXPECT_EQ(chunk.GetSceneObject().GetComponent<engine::MeshRenderer>(), nullptr);
  }
  EXPECT_NE(manager->ChunkInSlot(1)->GetSceneObject().GetComponent<engine::TerrainCollider>(), nullptr);
}

// The world drawn in a window: every chunk arrives with the mesh of its heights, built on the worker.
class DrawnTerrainWindowTest : public TerrainWindowTest {
 protected:
  void SetUp() override {
    TerrainWindowTest::SetUp();
    engine::WindowSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.hidden = true;
    std::string error;
    window = engine::Window::Create(settings, error);
    // Skipping in SetUp keeps the test body from running, but TearDown still follows and then
    // resets a null window.
    if (!window) GTEST_SKIP() << "no GL context here: " << error;
    auto& renderer = engine->AddSystem<engine::RenderSystem>(testing_support::ContentDirectory() / "shaders");
    renderer.SetPresentToScreen(false);
    renderer.SetScreenSize(settings.width, settings.height);
    ASSERT_TRUE(renderer.LoadBuiltinShaders());
  }
  void TearDown() override {
    // The renderer's GL objects go before the context does.
    TerrainWindowTest::TearDown();
    window.reset();
  }
  // Must outlive the engine's renderer, and stays null when no window could be created.
  std::unique_ptr<engine::Window> window;
};

TEST_F(DrawnTerrainWindowTest, EveryChunkDrawsTheMeshOfItsHeights) {
  MainCamera(150.0f);
  manager = &CreateTerrain();
  FrameAndDrain();
  for (int slot = 0; slot < 3; ++slot) {
    const TerrainChunk& chunk = *manager->ChunkInSlot(slot);
    const engine::Terrain& terrain = *chunk.GetTerrain();
    ASSERT_NE(terrain.GetMesh(), nullptr) << "slot " << slot;
    const auto* renderer = chunk.GetSceneObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, terrain.GetMesh());
    const engine::TerrainData& data = *terrain.GetTerrainData();
    const auto& positions = terrain.GetMesh()->Positions();
    // One vertex per height sample, so a 17 by 17 grid has 289; the last vertex is the far corner,
    // sample (last, last).
    ASSERT_EQ(positions.size(), static_cast<size_t>(data.HeightmapResolution() * data.HeightmapResolution()));
    const int last = data.HeightmapResolution() - 1;
    EXPECT_FLOAT_EQ(positions.back().y, data.GetHeight(last, last)) << "the mesh of this chunk's own heights";
  }
}

}  // namespace
}  // namespace world_test
