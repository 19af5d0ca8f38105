/*
 * Checks how the rider's outfit and scarf follow the choices in the player store. The flight tests
 * load the shipped rider with those choices already stored and look at which parts are active,
 * drawn and in which material. The component tests build small objects in code over a store in
 * memory, which lets them try scarf numbers and outfit indices outside the normal range. Materials
 * are compared by identity, so a renderer must hold the very material the asset hands out, not an
 * equal copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/core/Constants.h"
#include "game/rider/OutfitChanger.h"
#include "game/rider/ScarfMaterialChanger.h"
#include "game/rider/TolvaneClothes.h"
#include "tests/game/rider/RiderFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace rider_test {
namespace {

using engine::PlayerStore;
using game::Constants;

// Gives null when the object is null, has no renderer or has fewer slots than asked for, so a
// missing piece shows as a failed comparison and not as a crash of the test.
std::shared_ptr<engine::Material> MaterialOf(const engine::SceneObject* object, int slot = 0) {
  const engine::MeshRenderer* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
  return renderer && slot < renderer->MaterialCount() ? renderer->SharedMaterials()[static_cast<size_t>(slot)]
                                                      : nullptr;
}

// The flight's rider from the shipped content, dressed from what the store holds when the scene starts.
class FlightOutfitTest : public RiderFixture {
 protected:
  bool WithWorld() const override { return false; }
  // The choices have to be stored before the scene starts, because the rider is dressed from them
  // then. A negative value writes nothing, which leaves the key absent as it is for a new player.
  void BeforeBuild() override {
    if (outfit >= 0) PlayerStore::SetInt(Constants::KEY_CUSTOMIZATION_OUTFIT, outfit);
    if (scarf >= 0) PlayerStore::SetInt(Constants::KEY_CUSTOMIZATION_SCARF, scarf);
    PlayerStore::Flush();
  }
  engine::SceneObject& Part(const std::string& path) {
    engine::Transform* found = riderComponent->GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    // The function returns a reference, so it cannot carry on without an object. The expectation
    // above records the path and the exception ends the test.
    if (!found) throw std::runtime_error("no object " + path);
    return found->GetSceneObject();
  }
  // Being active is not enough to be visible: the renderer must also be enabled and every parent
  // active. The outfit B test relies on this difference for the hair.
  bool Drawn(const engine::SceneObject* object) const {
    const engine::MeshRenderer* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer && renderer->Enabled() && object->ActiveInHierarchy();
  }
  std::shared_ptr<engine::Material> Scarf(const char* name) const {
    return registry.Find<engine::MaterialAsset>(std::string("materials/rider/") + name)->Get();
  }
  static constexpr const char* NECK = "Armature/hips/lower_body/spine/neck";

  // -1 means that no choice is stored. A derived fixture sets these before the base SetUp runs.
  int outfit = -1;
  int scarf = -1;
};

class FlightOutfitBTest : public FlightOutfitTest {
 protected:
  void SetUp() override {
    // These must come before the base SetUp, since BeforeBuild copies them into the store while
    // the scene is being prepared.
    outfit = 1;
    scarf = 2;
    FlightOutfitTest::SetUp();
  }
};

TEST_F(FlightOutfitTest, ANewPlayerRidesInOutfitAWithCapAndTheRedScarf) {
  Frames(2);
  EXPECT_TRUE(Part("Outfits/OutfitA").ActiveSelf());
  EXPECT_FALSE(Part("Outfits/OutfitB").ActiveSelf());
  EXPECT_TRUE(Drawn(riderComponent->flatCap.Get()));
  EXPECT_EQ(MaterialOf(&Part(std::string(NECK) + "/ScarfKnot")), Scarf("ScarfRed"));
}

TEST_F(FlightOutfitBTest, OutfitBHidesCapAndHairEvenAfterTheCrashAndTheScarfPiecesShareItsMaterial) {
  Frames(2);
  EXPECT_FALSE(Part("Outfits/OutfitA").ActiveSelf());
  EXPECT_TRUE(Part("Outfits/OutfitB").ActiveSelf());
  EXPECT_FALSE(Drawn(riderComponent->flatCap.Get()));
  const auto blue = Scarf("ScarfBlue");
  EXPECT_EQ(MaterialOf(&Part(std::string(NECK) + "/ScarfKnot")), blue);
  // Segment2 hangs below Segment1, so the material has to reach nested pieces as well as the knot.
  EXPECT_EQ(MaterialOf(&Part(std::string(NECK) + "/ScarfAlign/Scarf/Segment1")), blue);
  EXPECT_EQ(MaterialOf(&Part(std::string(NECK) + "/ScarfAlign/Scarf/Segment1/Segment2")), blue);

  // The helmet stays on its bone.
  const engine::Transform& helmet = Part("Outfits/OutfitB/Helmet").GetTransform();
  const engine::Transform& head = Part(std::string(NECK) + "/head").GetTransform();
  // The two transforms were looked up before the crash and are read again after 20 steps, so the
  // distance below is measured once the ragdoll has moved. The helmet may be at most 2 cm from the
  // head.
  CrashAt(8.0f);
  Steps(20);
  // The crash switches the hair object itself on, yet the next line expects it not to be drawn.
  // Hiding it for outfit B therefore cannot rest on this object's own active flag.
  EXPECT_TRUE(riderComponent->hair->ActiveSelf());  // the hat came off
  EXPECT_FALSE(Drawn(riderComponent->hair.Get()));
  EXPECT_FALSE(Drawn(riderComponent->flatCap.Get()));
  EXPECT_LT(glm::distance(helmet.Position(), head.Position()), 0.02f);
}

// The three components on objects made in code, with a store in memory.
class OutfitComponentsTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
    for (const char* name : {"Default", "Completed", "ScarfC", "Slot1", "Slot2"}) {
      auto asset = std::make_unique<engine::MaterialAsset>();
      // The red value comes from the number of materials made so far: Default gets 0.0, Completed
      // 0.1, ScarfC 0.2, Slot1 0.3 and Slot2 0.4, so no two look alike.
      asset->color = engine::Color(static_cast<float>(materials.size()) * 0.1f, 0.0f, 0.0f, 1.0f);
      materials.push_back(std::move(asset));
      names.emplace_back(name);
    }
  }
  void TearDown() override {
    // The base teardown goes first, while the store is still open, and the store is closed after
    // it.
    HeadlessFixture::TearDown();
    PlayerStore::Close();
  }
  // Looks the name up in names and returns the material at the same index, so the two vectors must
  // grow together. A misspelt name throws and ends the test.
  engine::MaterialAsset& Material(const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return *materials[i];
    throw std::runtime_error(name);
  }
  // A renderer with three slots, authored as Slot1 (slot 0) and Slot2 (slots 1 and 2).
  engine::MeshRenderer& ThreeSlotRenderer(engine::SceneObject& object) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials({Material("Slot1").Get(), Material("Slot2").Get(), Material("Slot2").Get()});
    return renderer;
  }

  // Held by pointer so that each asset keeps its address when the vector grows; the components
  // under test are given plain addresses of them.
  std::vector<std::unique_ptr<engine::MaterialAsset>> materials;
  std::vector<std::string> names;
};

TEST_F(OutfitComponentsTest, ScarfMaterialsFollowTheNumberAndTheCompletedGame) {
  struct Case {
    bool completed;
    int scarf;
    const char* expected;
  };
  // Scarf 1 gives the Completed material only once the game is completed, and Default before that.
  // Scarf 2 gives ScarfC either way, and the other numbers, 0, 7 and -1, fall back to Default.
  const Case cases[] = {{false, 0, "Default"}, {false, 1, "Default"},  {false, 2, "ScarfC"}, {false, 7, "Default"},
                        {true, 0, "Default"},  {true, 1, "Completed"}, {true, 2, "ScarfC"},  {true, -1, "Default"}};
  for (const Case& c : cases) {
    // Written for each row, and before ChangeScarf, so that the call sees this row's state and not
    // that of the row before.
    PlayerStore::SetInt(Constants::KEY_GAME_COMPLETED, c.completed ? 1 : 0);
    engine::SceneObject& object = Create("Scarf");
    engine::MeshRenderer& renderer = ThreeSlotRenderer(object);
    engine::SceneObject& tail = Create("Tail");
    engine::MeshRenderer& tailRenderer = ThreeSlotRenderer(tail);
    auto& changer = object.AddComponent<game::ScarfMaterialChanger>();
    changer.defaultMats = {&Material("Default")};
    changer.gameCompletedMats = {&Material("Completed")};
    changer.scarfCMats = {&Material("ScarfC"), &Material("ScarfC")};
    changer.otherRenderers = {&tailRenderer};
    changer.ChangeScarf(c.scarf);
    const std::string label = std::to_string(c.scarf) + (c.completed ? " completed" : "");
    EXPECT_EQ(renderer.SharedMaterials()[0], Material(c.expected).Get()) << label;
    EXPECT_EQ(tailRenderer.SharedMaterials()[0], Material(c.expected).Get()) << label;
    // A source shorter than the slots leaves the rest as they were.
    const bool two = std::string(c.expected) == "ScarfC";
    // The ScarfC list has two entries, so slots 0 and 1 change and slot 2 stays Slot2. The other
    // lists have one entry, so only slot 0 changes and slot 1 is still Slot2.
    EXPECT_EQ(renderer.SharedMaterials()[1], two ? Material("ScarfC").Get() : Material("Slot2").Get()) << label;
    EXPECT_EQ(renderer.SharedMaterials()[2], Material("Slot2").Get()) << label;
    engine::Destroy(object);
    engine::Destroy(tail);
    StepFrames(1);
  }
}

TEST_F(OutfitComponentsTest, StoredChoiceDressesAtStartAndAnUnknownScarfStaysAsAuthored) {
  PlayerStore::SetInt(Constants::KEY_CUSTOMIZATION_OUTFIT, 1);
  // Only three scarf materials are assigned below, so 5 matches none of them and slot 0 must still
  // hold Slot1 after the start.
  PlayerStore::SetInt(Constants::KEY_CUSTOMIZATION_SCARF, 5);
  engine::SceneObject& rider = Create("Rider");
  engine::SceneObject& a = Create("A", &rider);
  // B begins switched off and A on, the opposite of the stored choice, so the start has to change
  // both.
  engine::SceneObject& b = Create("B", &rider, false);
  engine::SceneObject& scarf = Create("Scarf", &rider);
  engine::MeshRenderer& scarfRenderer = ThreeSlotRenderer(scarf);
  auto& clothes = rider.AddComponent<game::TolvaneClothes>();
  clothes.OutfitA = &a;
  clothes.OutfitB = &b;
  clothes.scarfRenderer = &scarfRenderer;
  clothes.ScarfAMaterial = &Material("Default");
  clothes.ScarfBMaterial = &Material("Completed");
  clothes.ScarfCMaterial = &Material("ScarfC");
  auto& changer = rider.AddComponent<game::OutfitChanger>();
  // Both components get the same two outfits, so after the first frame they must agree on showing
  // B. The fields are filled in before that frame because the stored choice is applied during it.
  changer.outfits = {&a, &b};
  StepFrames(1);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_EQ(scarfRenderer.SharedMaterials()[0], Material("Slot1").Get());

  changer.SwitchOutfit(2);  // out of range: nothing shows
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
  // An index out of range must not leave the changer stuck: with both outfits hidden, a valid
  // index brings its own outfit back.
  changer.SwitchOutfit(0);
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
}

}  // namespace
}  // namespace rider_test
