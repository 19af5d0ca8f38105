/*
 * Exercises how a chunk instance turns the definitions under a cached chunk copy into props, and
 * how it removes them again. Each test builds an inactive copy, makes an instance and calls
 * SpawnProps, whose flag chooses between a fill spread over frames and one done at once. Spread
 * work handles up to 30 props in the call itself and up to 30 more in each later frame, so the
 * tests step frames, finish the work or reset a bicycle to reach its end. The last two tests look
 * at what finished props hold: height, rotation, models, river range and colliders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/bicycle/Bicycle.h"
#include "game/world/AlignToGround.h"
#include "game/world/Bridge.h"
#include "game/world/BridgeEnd.h"
#include "game/world/ChunkInstance.h"
#include "game/world/ChunkPrefab.h"
#include "game/world/EnvironmentPrefabDefinition.h"
#include "game/world/PrefabInstance.h"
#include "game/world/River.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {
using engine::LogLevel;
using engine::Vector3;
using game::ChunkInstance;
using game::ChunkPrefab;

class ChunkInstanceTest : public WorldFixture {
 protected:
  void SetUp() override {
    // Pine1 has a local height of 0.5 in its file, which lets a test see that the model keeps its
    // own offset below a prop.
    Load({{"prefabs/env/Pine1.json", R"({"prefab": {"name": "Pine1", "transform": {"position": [0, 0.5, 0]}}})"}});
    game::EnvironmentPrefabDefinition pine;
    pine._identifier = "Pine";
    pine._prefab = {&Asset<engine::Prefab>("prefabs/env/Pine1")};
    environment.PrefabDefinitions = {pine};
    CreateData(nullptr, &environment);
    MainCamera(0.0f);
    terrain = &CreateTerrain();
    chunks = &CreateChunks(nullptr);
    // Drops what the setup logged, because the tests compare the complete list of messages.
    log.Clear();
  }

  // An inactive copy, as the chunk manager caches it, with `count` empty definitions along x.
  ChunkPrefab& Copy(int count, const std::string& name = "Meadow") {
    engine::SceneObject& copy = Create(name, nullptr, false);
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& definition = Create("Prop" + std::to_string(i), &copy);
      definition.GetTransform().SetLocalPosition(Vector3(static_cast<float>(i) * 5.0f - 140.0f, 0.0f, 50.0f));
    }
    return copy.AddComponent<ChunkPrefab>();
  }
  engine::SceneObject& Definition(ChunkPrefab& copy, const std::string& name, const Vector3& localPosition) {
    engine::SceneObject& definition = Create(name, &copy.GetSceneObject());
    definition.GetTransform().SetLocalPosition(localPosition);
    return definition;
  }
  ChunkInstance& Instance(const ChunkPrefab& copy) {
    engine::SceneObject& object = Create(copy.GetSceneObject().Name() + "_ChunkInstance");
    auto& instance = object.AddComponent<ChunkInstance>();
    // Set by hand, as no chunk manager creates this instance. The river test later finds its river
    // registered with this manager.
    instance.manager = chunks;
    return instance;
  }
  static int Alive(const ChunkInstance& instance) {
    int alive = 0;
    // A removed prop may still be referenced but marked destroyed, or its reference may already be
    // empty. Both count as gone, which the size of the list alone would not show.
    for (const auto& prop : instance.PropInstances()) alive += prop && !prop->IsDestroyed();
    return alive;
  }

  game::SO_EnvironmentPrefabs environment;
  game::TerrainManager* terrain = nullptr;
  game::ChunkManager* chunks = nullptr;
};

TEST_F(ChunkInstanceTest, WhileRidingThirtyPropsAreCreatedAndDestroyedPerFrameWithTheProgressText) {
  // The cases sit around the batch of 30. With 29 props everything ends within the call; with 30
  // all props exist, but the full batch still waits for a frame before the fill counts as done.
  // The percentages fit the zero-based index of the thirtieth prop over the total, cut to a whole
  // number: 29 of 30 is 96.7, shown as 96, and 29 of 31 is 93.5, shown as 93.
  const struct {
    int props;
    int createdAtOnce;
    std::string statusAtOnce;
    std::string destroyStatusAtOnce;
  } cases[] = {{0, 0, "Loaded", "Destroyed"},
               {29, 29, "Loaded", "Destroyed"},
               {30, 30, "Loading: 96%", "Destroying: 96%"},
               {31, 30, "Loading: 93%", "Destroying: 93%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.props);
    ChunkPrefab& copy = Copy(c.props);
    ChunkInstance& instance = Instance(copy);
    instance.SpawnProps(copy, true);
    EXPECT_EQ(static_cast<int>(instance.PropInstances().size()), c.createdAtOnce);
    EXPECT_EQ(instance.ProcessingStatus(), c.statusAtOnce);
    EXPECT_EQ(instance.Initialized(), c.props < 30);
    EXPECT_EQ(copy.UsedForChunkInitialization(), c.props >= 30) << "the copy is in use until the fill ends";
    StepFrames(1);
    EXPECT_EQ(static_cast<int>(instance.PropInstances().size()), c.props);
    EXPECT_EQ(instance.ProcessingStatus(), "Loaded");
    EXPECT_TRUE(instance.Initialized());
    EXPECT_FALSE(copy.UsedForChunkInitialization());
    if (c.props > 0) {
      EXPECT_EQ(instance.PropInstances().front()->Name(), "Meadow_Prop0");
    }

    // The reference follows the object through its end. Below 30 props it is marked destroyed
    // within the call but can still be read; after the next frame the reference is empty in every
    // case.
    engine::Ref<engine::SceneObject> object(&instance.GetSceneObject());
    instance.DestroyProps(true);
    // With 31 props one is left after the call. With 30 none is left, yet the object itself stays
    // until the next frame.
    EXPECT_EQ(Alive(instance), c.props - c.createdAtOnce);
    EXPECT_EQ(instance.ProcessingStatus(), c.destroyStatusAtOnce);
    EXPECT_EQ(object->IsDestroyed(), c.props < 30);
    StepFrames(1);
    EXPECT_FALSE(object) << "emptied, then gone with its props";
    engine->DestroyImmediate(copy.GetSceneObject());
  }
}

TEST_F(ChunkInstanceTest, ABusyInstanceRefusesASecondFillAndFinishingRunsTheRestAtOnce) {
  ChunkPrefab& copy = Copy(75);
  ChunkInstance& instance = Instance(copy);
  instance.SpawnProps(copy, true);
  // Neither refused call may disturb the running fill: each logs its own error, and the count
  // stays at the first batch of 30.
  instance.SpawnProps(copy, true);
  instance.SpawnProps(copy, false);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Async chunk init call blocked, chunk is already processing.",
                                      "Sync chunk init call blocked, chunk is already processing."}));
  EXPECT_EQ(instance.PropInstances().size(), 30u);

  // No frame passes in this test. The call creates the missing 45 props itself, and its second use
  // below removes the 45 that the first destroy batch left.
  instance.FinishCurrentCoroutine();
  EXPECT_EQ(instance.PropInstances().size(), 75u);
  EXPECT_EQ(instance.ProcessingStatus(), "Loaded");
  EXPECT_FALSE(instance.ProcessingInProgress());

  instance.DestroyProps(true);
  EXPECT_EQ(Alive(instance), 45);
  instance.FinishCurrentCoroutine();
  EXPECT_EQ(Alive(instance), 0);
  EXPECT_EQ(instance.ProcessingStatus(), "Destroyed");
  EXPECT_TRUE(instance.GetSceneObject().IsDestroyed());
}

TEST_F(ChunkInstanceTest, ABicycleResetFinishesWhatAnInstanceStillHasToDo) {
  engine::SceneObject& bike = Create("Bicycle");
  auto& bicycle = bike.AddComponent<game::Bicycle>();
  ChunkPrefab& copy = Copy(75);
  ChunkInstance& instance = Instance(copy);
  instance.SpawnProps(copy, true);
  StepFrames(1);  // the instance starts, listening from now on, and spawns its next 30
  ASSERT_EQ(instance.PropInstances().size(), 60u);
  // The fill stands at 60 of 75, so the reset has to bring in the last 15 without another frame.
  bicycle.onBikeReset.Invoke();
  EXPECT_EQ(instance.PropInstances().size(), 75u);
  EXPECT_EQ(instance.ProcessingStatus(), "Loaded");

  instance.DestroyProps(true);
  // Of the 75 props 30 go in the call, 30 in the first frame and 15 in the second, which also ends
  // the instance. Its subscription has to go with it, or the event would keep a listener that no
  // longer exists.
  StepFrames(2);
  bicycle.onBikeReset.Invoke();  // the destroyed instance is no longer called
  EXPECT_EQ(bicycle.onBikeReset.SubscriberCount(), 0u);
}

TEST_F(ChunkInstanceTest, PropsSitOnTheGroundWithTheirLibraryModelOrAWarningRiversAndBridgesTakeTheirPlaces) {
  ChunkPrefab& copy = Copy(0);
  // World x is 600 plus the local x, so the tree at -40 ends up at 560. The heights given here,
  // -120 for the chunk and 7 for the tree, must not survive, as props take the terrain's height at
  // their x and z.
  copy.GetSceneObject().GetTransform().SetPosition(Vector3(600.0f, -120.0f, 0.0f));
  engine::SceneObject& tree = Definition(copy, "Tree", Vector3(-40.0f, 7.0f, 20.0f));
  tree.AddComponent<game::PrefabInstance>().prefabName = "Pine";
  engine::SceneObject& typo = Definition(copy, "Typo", Vector3(10.0f, 0.0f, 80.0f));
  // The lookup is case-sensitive, so "pine" misses the entry "Pine". The prop is still created and
  // turned to the ground, only without a model, and the miss is a warning rather than an error.
  typo.AddComponent<game::PrefabInstance>().prefabName = "pine";
  typo.AddComponent<game::AlignToGround>();
  engine::SceneObject& river = Definition(copy, "River", Vector3(60.0f, 0.0f, 0.0f));
  river.GetTransform().SetLocalScale(Vector3(1000.0f, 1.0f, 1.0f));
  river.AddComponent<game::River>();
  Definition(copy, "FarBank", Vector3(80.0f, 0.0f, 50.0f)).AddComponent<game::BridgeEnd>();
  Definition(copy, "Bridge", Vector3(45.0f, 0.0f, 50.0f)).AddComponent<game::Bridge>();

  ChunkInstance& instance = Instance(copy);
  instance.SpawnProps(copy, false);
  ASSERT_EQ(instance.PropInstances().size(), 5u);
  EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"Prefab \"pine\" was not found."}));
  for (const auto& prop : instance.PropInstances()) {
    const Vector3 p = prop->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, terrain->GetHeightAtPosition(p.x, p.z)) << prop->Name();
  }
  engine::SceneObject& treeProp = *instance.PropInstances()[0];
  EXPECT_EQ(treeProp.Name(), "Meadow_Tree");
  EXPECT_EQ(treeProp.GetTransform().Position().x, 560.0f);
  ASSERT_EQ(treeProp.Children().size(), 1u);
  EXPECT_EQ(treeProp.Children()[0]->Name(), "Pine1");
  EXPECT_EQ(treeProp.Children()[0]->GetTransform().LocalPosition(), Vector3(0.0f, 0.5f, 0.0f));

  engine::SceneObject& typoProp = *instance.PropInstances()[1];
  EXPECT_TRUE(typoProp.Children().empty());
  const Vector3 t = typoProp.GetTransform().Position();
  EXPECT_LT(engine::Rotation::Angle(typoProp.GetTransform().Rotation(), terrain->GetRotationAtPosition(t.x, t.z)),
            1e-3f);

  const auto* bed = instance.PropInstances()[2]->GetComponent<game::River>();
  ASSERT_NE(bed, nullptr);
  // The river's centre is 600 + 60 = 660, and its x scale of 1000 gives it 10 to either side.
  EXPECT_FLOAT_EQ(bed->xMin, 650.0f);
  EXPECT_FLOAT_EQ(bed->xMax, 670.0f);
  ASSERT_EQ(chunks->Rivers.size(), 1u);
  EXPECT_EQ(chunks->Rivers[0].Get(), bed);

  StepFrames(1);  // the bridge turns when it starts
  const engine::Transform& bridge = instance.PropInstances()[4]->GetTransform();
  // Both ends have the same z, so the span rises or falls in the x-y plane. A dot product near 1
  // puts the bridge's right axis along it, and an up axis without z shows that it has not rolled
  // sideways.
  const Vector3 span = glm::normalize(instance.PropInstances()[3]->GetTransform().Position() - bridge.Position());
  EXPECT_GT(glm::dot(bridge.Right(), span), 0.9999f);
  EXPECT_NEAR(bridge.Up().z, 0.0f, 1e-4f) << "it tilts along its span only";

  // A bridge alone in its chunk keeps its template orientation.
  ChunkPrefab& lonely = Copy(0, "Lonely");
  Definition(lonely, "Bridge", Vector3(0.0f)).AddComponent<game::Bridge>();
  ChunkInstance& alone = Instance(lonely);
  alone.SpawnProps(lonely, false);
  // Cleared after the spawn, so that the error below is known to come from the frame in which the
  // bridge starts.
  log.Clear();
  StepFrames(1);
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Bridge end not found!"}));
  EXPECT_EQ(alone.PropInstances()[0]->GetTransform().Rotation(), engine::Rotation::Identity());
}

TEST_F(ChunkInstanceTest, ADrawnDefinitionIsClonedBesideItsLibraryModelAndBareCollidersAreCopiedOnce) {
  ChunkPrefab& copy = Copy(0);
  engine::SceneObject& well = Definition(copy, "Well", Vector3(0.0f, 0.0f, 90.0f));
  well.GetTransform().SetLocalScale(Vector3(2.0f));
  well.AddComponent<engine::MeshRenderer>();
  well.AddComponent<engine::BoxCollider>().SetSize(Vector3(3.0f));
  well.AddComponent<game::PrefabInstance>().prefabName = "Pine";
  // A definition nested in the clone gets its library model too, as a child of the cloned bucket.
  Create("Bucket", &well).AddComponent<game::PrefabInstance>().prefabName = "Pine";
  // Collider geometry without a model of its own, over several children: one copy of its box.
  engine::SceneObject& wall = Definition(copy, "Wall", Vector3(20.0f, 0.0f, 120.0f));
  auto& box = wall.AddComponent<engine::BoxCollider>();
  box.SetSize(Vector3(4.0f, 2.0f, 1.0f));
  box.SetCenter(Vector3(0.0f, 1.0f, 0.0f));
  for (int i = 0; i < 3; ++i) Create("Stone" + std::to_string(i), &wall);

  ChunkInstance& instance = Instance(copy);
  instance.SpawnProps(copy, false);
  ASSERT_EQ(instance.PropInstances().size(), 2u);

  const engine::SceneObject& wellProp = *instance.PropInstances()[0];
  ASSERT_EQ(wellProp.Children().size(), 2u) << "the library's model and the definition's own clone";
  EXPECT_EQ(wellProp.Children()[0]->Name(), "Pine1");
  const engine::SceneObject& clone = *wellProp.Children()[1];
  EXPECT_EQ(clone.Name(), "Well");
  // The prop already stands at the definition's place, so the clone sits at its origin; the
  // definition's scale of 2 is kept on the clone.
  EXPECT_EQ(clone.GetTransform().LocalPosition(), Vector3(0.0f));
  EXPECT_EQ(clone.GetTransform().LocalScale(), Vector3(2.0f));
  EXPECT_EQ(clone.GetComponents<engine::BoxCollider>().size(), 1u);
  const engine::SceneObject& bucket = *clone.Children().at(0);
  ASSERT_EQ(bucket.Children().size(), 1u);
  // Pine1's file sets neither rotation nor scale, so the quarter turn about x and the factor 0.01
  // come from the way a model is placed under a nested definition.
  const engine::Transform& placed = bucket.Children()[0]->GetTransform();
  EXPECT_LT(
      engine::Rotation::Angle(placed.LocalRotation(), engine::Rotation::AngleAxis(90.0f, Vector3(1.0f, 0.0f, 0.0f))),
      1e-3f);
  EXPECT_EQ(placed.LocalScale(), Vector3(0.01f));

  const engine::SceneObject& wallProp = *instance.PropInstances()[1];
  std::vector<engine::BoxCollider*> boxes = wallProp.GetComponentsInChildren<engine::BoxCollider>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->Size(), Vector3(4.0f, 2.0f, 1.0f));
  EXPECT_EQ(boxes[0]->Center(), Vector3(0.0f, 1.0f, 0.0f));
  // The copied box keeps its size and centre, so its object has to stand exactly at the prop; any
  // offset would move the collider away from the wall.
  EXPECT_EQ(boxes[0]->GetTransform().Position(), wallProp.GetTransform().Position());
}

}  // namespace
}  // namespace world_test
