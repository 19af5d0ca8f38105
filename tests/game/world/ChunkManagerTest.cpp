/*
 * Runs the chunk manager on small worlds built from in-memory JSON and checks which chunks it
 * shows around the camera. World stores a level sequence, then creates the data, camera, terrain
 * and manager; ResetChunkManager draws the sequence and fills the first three chunks at once.
 * After that the tests move the camera and step frames, and the manager fills and empties chunks
 * in batches as the window moves. Level, terrain and log are shared through the fixture, so a test
 * can change the level and reset the same manager.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/RandomStream.h"
#include "game/world/ChunkInstance.h"
#include "game/world/ChunkPrefab.h"
#include "game/world/River.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {
using engine::LogLevel;
using engine::Vector3;
using game::ChunkSequenceItem;
using ItemType = game::Enums::ChunkSequenceItemType;

// A chunk template with `props` definitions spread along it; `extra` is appended to the children.
std::string Template(const std::string& name, int props, const std::string& extra = "") {
  // Definitions stand 6 apart from x -140 on, so P7 lies at 7 * 6 - 140 = -98. Each names the
  // library entry "Pine" and thus gets a model. The children are joined by hand, so the comma
  // before `extra` depends on whether a definition came before it.
  std::string children;
  for (int i = 0; i < props; ++i) {
    if (!children.empty()) children += ",";
    children += R"({"name": "P)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                std::to_string(i * 6 - 140) +
                R"(, 0, 30]}, "components": [{"type": "PrefabInstance", "fields": {"prefabName": "Pine"}}]})";
  }
  if (!extra.empty()) children += (children.empty() ? "" : ",") + extra;
  return R"({"prefab": {"name": ")" + name + R"(", "children": [)" + children + "]}}";
}

std::string GroupFile(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names)
    list += (list.empty() ? "\"" : ", \"") + std::string("prefabs/chunks/") + name + "\"";
  return R"({"asset": "SO_ChunkGroup", "fields": {"Prefabs": [)" + list + "]}}";
}

ChunkSequenceItem Specific(engine::Prefab* prefab, int amount) {
  ChunkSequenceItem item;
  item.definition = ItemType::Specific;
  item.prefab = prefab;
  item.amount = amount;
  return item;
}
ChunkSequenceItem FromGroup(game::SO_ChunkGroup* group, int amount) {
  ChunkSequenceItem item;
  item.definition = ItemType::ChunkGroup;
  item.group = group;
  item.amount = amount;
  return item;
}

class ChunkManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    // Start has 40 definitions, more than one batch of 30, so a fill while riding takes more than
    // one frame. The other templates stay below 30 and finish in a single step.
    Load(
        {{"prefabs/env/Pine1.json", R"({"prefab": {"name": "Pine1"}})"},
         {"data/world/Environment.json",
          R"({"asset": "SO_EnvironmentPrefabs", "fields": {"PrefabDefinitions": [{"_identifier": "Pine", "_prefab": ["prefabs/env/Pine1"]}]}})"},
         {"prefabs/chunks/Start.json", Template("Start", 40)},
         {"prefabs/chunks/B.json", Template("B", 2)},
         {"prefabs/chunks/C.json", Template("C", 2)},
         {"prefabs/chunks/D.json", Template("D", 2)},
         {"prefabs/chunks/Ford.json",
          Template(
              "Ford", 1,
              R"({"name": "Water", "transform": {"position": [20, 0, 0], "scale": [1000, 1, 1]}, "components": [{"type": "River"}]})")},
         {"prefabs/chunks/Wild1.json", Template("Wild1", 3)},
         {"prefabs/chunks/Wild2.json", Template("Wild2", 3)},
         {"data/world/Trio.json", GroupFile({"B", "C", "D"})},
         {"data/world/Single.json", GroupFile({"B"})},
         {"data/world/Empty.json", GroupFile({})},
         {"data/world/OutOfBounds.json", GroupFile({"Wild1", "Wild2"})}});
  }
  engine::Prefab* Chunk(const std::string& name) { return &Asset<engine::Prefab>("prefabs/chunks/" + name); }
  game::SO_ChunkGroup* Group(const std::string& name) { return &Asset<game::SO_ChunkGroup>("data/world/" + name); }

  // The flight scene's world with this level, riding from x.
  game::ChunkManager& World(std::vector<ChunkSequenceItem> items, float x = 0.0f) {
    // The data object receives a pointer to the fixture's level, so a test can later replace the
    // sequence in place and reset the manager to use it.
    level.chunkSequence = std::move(items);
    CreateData(&level, &Asset<game::SO_EnvironmentPrefabs>("data/world/Environment"));
    MainCamera(x);
    terrain = &CreateTerrain();
    game::ChunkManager& manager = CreateChunks(Group("OutOfBounds"));
    log.Clear();
    return manager;
  }
  std::vector<std::string> SequenceNames(const game::ChunkManager& manager) const {
    std::vector<std::string> names;
    for (const auto& prefab : manager.ChunkSequence()) names.push_back(prefab->Name());
    return names;
  }
  static std::map<int, std::string> Shown(const game::ChunkManager& manager) {
    std::map<int, std::string> shown;
    for (const auto& [index, instance] : manager.ChunkInstances())
      shown[index] = instance ? instance->PrefabName() : "gone";
    return shown;
  }
  static bool OutOfBounds(const std::string& name) { return name == "Wild1" || name == "Wild2"; }

  game::SO_LevelData level;
  game::TerrainManager* terrain = nullptr;
};

TEST_F(ChunkManagerTest, TheSequenceIsBuiltFromItemsAndGroupDrawsWithTheMessagesForBadItems) {
  // Two Starts, five draws from Trio and two B are all that remains. The empty group is reported
  // once per item, even for an amount of 0, while an amount of 0 from a filled group and a
  // negative amount add nothing and log nothing. The value 7 is no valid item type and reaches the
  // last error.
  game::ChunkManager& manager = World(
      {Specific(Chunk("Start"), 2), FromGroup(Group("Trio"), 5), Specific(nullptr, 1), FromGroup(Group("Empty"), 3),
       FromGroup(Group("Empty"), 0), FromGroup(Group("Trio"), 0), FromGroup(Group("Single"), 2),
       Specific(Chunk("Start"), -1), ChunkSequenceItem{static_cast<ItemType>(7), nullptr, nullptr, 1}});
  constexpr int32_t SEED = 99;
  // Seeded right before the reset, so the group draws are the first values taken from the shared
  // generator and can be replayed below.
  engine::Random::InitState(SEED);
  manager.ResetChunkManager();

  engine::RandomStream replay(SEED);
  const char* trio[] = {"B", "C", "D"};
  std::vector<std::string> expected{"Start", "Start"};
  // The upper bound is exclusive, giving indices 0 to 2. One value per drawn chunk, in item order,
  // has to match the manager; an extra draw for the item with amount 0 would not show here, as
  // Single offers only B afterwards.
  for (int i = 0; i < 5; ++i) expected.push_back(trio[replay.Range(0, 3)]);
  expected.insert(expected.end(), {"B", "B"});
  EXPECT_EQ(SequenceNames(manager), expected);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Specific chunk asset reference is null.", "Chunk group \"Empty\" is empty.",
                                      "Chunk group \"Empty\" is empty.",
                                      "Unrecognized chunk sequence item definition type."}));
  // One copy per template the sequence or the out-of-bounds group can use.
  std::set<std::string> cached;
  for (const auto& [name, copy] : manager.ChunkPrefabCache()) {
    cached.insert(name);
    EXPECT_FALSE(copy->GetSceneObject().ActiveSelf());
    EXPECT_EQ(copy->GetSceneObject().Parent(), &manager.GetSceneObject());
  }
  // Built from the drawn names rather than from the whole group: a Trio chunk that the draws never
  // picked must not be cached.
  std::set<std::string> usable(expected.begin(), expected.end());
  usable.insert({"Wild1", "Wild2"});
  EXPECT_EQ(cached, usable);

  engine::Random::InitState(SEED);
  manager.ResetChunkManager();
  EXPECT_EQ(SequenceNames(manager), expected) << "the same seed draws the same level";
}

TEST_F(ChunkManagerTest, AResetShowsThreeCompleteChunksAroundTheStartWithTheOneBehindOutOfBounds) {
  game::ChunkManager& manager = World({Specific(Chunk("Start"), 1), FromGroup(Group("Single"), 1)});
  // No frame is stepped in this test. Start's 40 props exceed a batch, so finding them all shows
  // that a reset fills its chunks at once.
  manager.ResetChunkManager();
  const std::map<int, std::string> shown = Shown(manager);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(OutOfBounds(shown.at(-1)));
  EXPECT_EQ(shown.at(0), "Start");
  EXPECT_EQ(shown.at(1), "B");
  for (const auto& [index, instance] : manager.ChunkInstances()) {
    EXPECT_TRUE(instance->Initialized()) << index;
    EXPECT_EQ(instance->ProcessingStatus(), "Loaded");
    EXPECT_EQ(instance->GetSceneObject().Name(), instance->PrefabName() + "_ChunkInstance");
    // Every chunk to the right lies one incline lower: chunk 1 is at x 300 and y -incline, chunk
    // -1 at x -300 and y +incline.
    EXPECT_EQ(instance->GetTransform().Position(), Vector3(300.0f * index, -index * terrain->Incline(), 0.0f));
  }
  const game::ChunkInstance& start = *manager.ChunkInstances().at(0);
  ASSERT_EQ(start.PropInstances().size(), 40u);
  const engine::SceneObject& prop = *start.PropInstances()[7];
  EXPECT_EQ(prop.Name(), "Start_P7");
  EXPECT_EQ(prop.GetTransform().Position().x, 7 * 6 - 140.0f);
  EXPECT_FLOAT_EQ(prop.GetTransform().Position().y, terrain->GetHeightAtPosition(-98.0f, 30.0f));
  EXPECT_EQ(prop.Children().at(0)->Name(), "Pine1");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ChunkManagerTest, ASharedCopyLetsTheEarlierInstanceFinishBeforeItMovesAndBackwardsRebuildsTheChunkBehind) {
  // Starting one chunk before the level puts chunks -2 to 0 in the window, so chunk 1 is not yet
  // there and has to be filled while riding.
  game::ChunkManager& manager = World({Specific(Chunk("Start"), 3)}, -300.0f);
  manager.ResetChunkManager();
  EXPECT_EQ(Shown(manager).count(0), 1u);

  MoveCamera(0.0f);
  StepFrames(1);  // chunk 1 starts filling: 30 of its 40 props
  const game::ChunkInstance& first = *manager.ChunkInstances().at(1);
  EXPECT_EQ(first.PropInstances().size(), 30u);
  MoveCamera(300.0f);
  // All three chunks use the template Start and so one cached copy, whose position decides where
  // props land. If it moved to x 600 with chunk 1 at 30 of 40 props, the last 10 would land 300
  // too far along.
  StepFrames(1);  // chunk 2 needs the same copy at x 600: chunk 1 finishes first, where it belongs
  ASSERT_EQ(first.PropInstances().size(), 40u);
  EXPECT_EQ(first.ProcessingStatus(), "Loaded");
  for (size_t i = 0; i < 40; ++i)
    EXPECT_EQ(first.PropInstances()[i]->GetTransform().Position().x, 300.0f + 6.0f * i - 140.0f);
  StepFrames(2);
  EXPECT_EQ(Shown(manager), (std::map<int, std::string>{{0, "Start"}, {1, "Start"}, {2, "Start"}}));
  // The last of 40 props has index 39 and lies at 600 + 234 - 140 = 694.
  EXPECT_EQ(manager.ChunkInstances().at(2)->PropInstances().back()->GetTransform().Position().x,
            600.0f + 6.0f * 39 - 140.0f);

  // Back over the boundary: chunk -1 is built again (out of bounds, from a fresh draw) and chunk 2 goes.
  engine::Ref<game::ChunkInstance> released = manager.ChunkInstances().at(2);
  MoveCamera(160.0f);
  StepFrames(1);
  EXPECT_EQ(Shown(manager).count(-1), 0u) << "still in chunk 1";
  // Chunks are centred on multiples of 300, so the boundary between 0 and 1 lies at 150: 160 still
  // belongs to chunk 1 and 140 to chunk 0, whose window is -1 to 1.
  MoveCamera(140.0f);
  StepFrames(1);
  const std::map<int, std::string> shown = Shown(manager);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_TRUE(OutOfBounds(shown.at(-1)));
  // The figure is the index of the thirtieth prop over the total: 29 / 40 = 72.5, cut to 72.
  EXPECT_EQ(released->ProcessingStatus(), "Destroying: 72%") << "released: 30 of its 40 props went this frame";
  StepFrames(1);
  EXPECT_FALSE(released) << "emptied and destroyed";
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ChunkManagerTest, AnEmptyLevelIsOutOfBoundsEverywhereAndARiverLeavesTheRegistryTheFrameAfterItsChunk) {
  game::ChunkManager& manager = World({});
  manager.ResetChunkManager();
  for (const auto& [index, name] : Shown(manager)) EXPECT_TRUE(OutOfBounds(name)) << index;

  // Replaces the sequence in the level that the manager already uses; the reset rebuilds from it.
  // The ford's river has its centre at x 20 and reaches 10 to either side.
  level.chunkSequence = {Specific(Chunk("Ford"), 1)};
  manager.ResetChunkManager();
  StepFrames(1);
  ASSERT_EQ(manager.Rivers.size(), 1u);
  EXPECT_FLOAT_EQ(manager.Rivers[0]->xMin, 10.0f);
  EXPECT_FLOAT_EQ(manager.Rivers[0]->xMax, 30.0f);

  // At x 1500 the camera is in chunk 5, so the window is 4 to 6 and chunk 0 leaves. Its two
  // definitions fit in one batch, so it is emptied within this frame.
  MoveCamera(1500.0f);
  StepFrames(1);  // chunk 0 is emptied and destroyed at the end of this frame
  ASSERT_EQ(manager.Rivers.size(), 1u);
  // The entry outlives its river by one frame as an empty reference, so code that walks the
  // registry has to expect one.
  EXPECT_FALSE(manager.Rivers[0]);
  StepFrames(1);
  EXPECT_TRUE(manager.Rivers.empty());
}

TEST_F(ChunkManagerTest, MissingLevelDataOrOutOfBoundsChunksAreReportedBeforeTheFirstFrame) {
  CreateData(nullptr, nullptr);
  MainCamera(0.0f);
  // A group with no prefabs, as opposed to the null group in the case before; the two have
  // separate messages.
  game::SO_ChunkGroup none;
  const struct {
    game::SO_ChunkGroup* outOfBounds;
    bool withLevel;
    std::string error;
  } cases[] = {{Group("OutOfBounds"), false, "ChunkManager Error: No level data supplied."},
               {nullptr, true, "ChunkManager Error: OutOfBoundsChunks chunk group not assigned."},
               {&none, true, "ChunkManager Error: OutOfBoundsChunks chunk group cannot be empty."}};
  for (const auto& c : cases) {
    game::DataManager::Instance()->LevelData = c.withLevel ? &level : nullptr;
    game::ChunkManager& manager = CreateChunks(c.outOfBounds);
    log.Clear();
    StepFrames(1);
    ASSERT_FALSE(log.Texts(LogLevel::Error).empty());
    // Just the first error is compared, since an incomplete setup may cause others after it.
    EXPECT_EQ(log.Texts(LogLevel::Error).front(), c.error);
    // Removed at once, so the next case runs with a single manager.
    engine->DestroyImmediate(manager.GetSceneObject());
  }
}

}  // namespace
}  // namespace world_test
