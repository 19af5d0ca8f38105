/*
 * Checks how the bench turns stored progress into lists of available parts, and the fitted parts
 * into sketched models. Unlock indexes and fitted ids are stored first, the data manager then fits
 * them, and the bench builds its lists in its first frame. Models appear in the wrappers when the
 * visuals are refreshed, and BecomeSketchy swaps their materials a frame later. The remaining
 * tests cover a missing data manager and the two helpers, material replacement and layer setting,
 * by themselves.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/shed/BecomeSketchy.h"
#include "game/shed/BuildManager.h"
#include "tests/game/shed/BuildFixture.h"

namespace {

using game::BuildManager;
using game::SO_BicycleComponent;

// Keeps the list's order, so comparing the ids checks the order of the parts as well as which ones
// are there.
std::vector<std::string> Ids(const BuildManager::ComponentList& list) {
  std::vector<std::string> ids;
  for (const auto& component : list) ids.push_back(component->id);
  return ids;
}

using BuildManagerTest = shed_test::BuildFixture;

// The numbers are the highest unlocked index per kind, so each expected list has one entry more
// than its number: propeller 2 gives PropellerT1 to PropellerT3.
struct UnlockCase {
  const char* name;
  int propeller, wings, chain;
  std::vector<std::string> propellers, wings_, chains;
};
// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const UnlockCase& unlocked, std::ostream* out) { *out << unlocked.name; }

class BuildManagerUnlockTest : public BuildManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(BuildManagerUnlockTest, ListsTheUnlockedTiersOfEachKindInCatalogOrderBeforeTheFirstFrame) {
  const UnlockCase& unlocked = GetParam();
  StoreUnlocked(unlocked.propeller, unlocked.wings, unlocked.chain);
  StartDataManager();
  StartBench();
  // Starting the bench is not enough; the lists are made in the first frame, so nothing may read
  // them before then.
  EXPECT_FALSE(manager->IsInitialize());
  StepFrames(1);
  ASSERT_TRUE(manager->IsInitialize());
  EXPECT_EQ(Ids(manager->AvailablePropellers()), unlocked.propellers);
  EXPECT_EQ(Ids(manager->AvailableWings()), unlocked.wings_);
  EXPECT_EQ(Ids(manager->AvailableChainWheels()), unlocked.chains);
  EXPECT_TRUE(log.Entries().empty());
}

// The last argument names each case in the test output. GoogleTest accepts only letters, digits
// and underscores there, which the case names keep to.
INSTANTIATE_TEST_SUITE_P(
    Unlocks, BuildManagerUnlockTest,
    ::testing::Values(UnlockCase{"NothingUnlocked", 0, 0, 0, {"PropellerT1"}, {"WingsT1"}, {"ChainT1"}},
                      UnlockCase{"SomeUnlocked",
                                 2,
                                 3,
                                 1,
                                 {"PropellerT1", "PropellerT2", "PropellerT3"},
                                 {"WingsT1", "WingsT2", "WingsT3", "WingsT4"},
                                 {"ChainT1", "ChainT2"}}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

// The bench reports the missing data and stays uninitialised, which is what code waiting on
// IsInitialize sees.
TEST_F(BuildManagerTest, WithoutADataManagerTheListsStayUnsetWithAnError) {
  StartBench();
  StepFrames(1);
  EXPECT_FALSE(manager->IsInitialize());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "BuildManager cannot list the unlocked components without a DataManager and its catalog"));
}

TEST_F(BuildManagerTest, SketchesOneModelOfTheFittedComponentPerWrapperWithTheRightWingsMirrored) {
  StoreUnlocked(3, 3, 3);
  // Only the wings have a stored choice. The propeller and chain wheel stay at their first tier
  // although all tiers are unlocked, since unlocking a part does not fit it.
  engine::PlayerStore::SetString(game::Constants::KEY_WINGS, "WingsT3");
  StartDataManager();
  StartBench();
  StepFrames(1);
  manager->RefreshConfigurationVisuals();
  ASSERT_EQ(manager->ModelInstances().size(), 4u);

  const struct {
    engine::SceneObject* wrapper;
    const char* model;
    // The model's own scale: 1.5 on z, or -1.5 for the right wing. Only z changes sign, which
    // mirrors the wing instead of turning it.
    float zScale;
  } expected[] = {{propellerWrapper, "PropellerT1", WRAPPER_SCALE},
                  {leftWingWrapper, "WingsT3", WRAPPER_SCALE},
                  {rightWingWrapper, "WingsT3", -WRAPPER_SCALE},
                  {chainWrapper, "ChainT1", WRAPPER_SCALE}};
  for (const auto& slot : expected) {
    SCOPED_TRACE(slot.wrapper->Name());
    engine::SceneObject* model = ModelIn(*slot.wrapper);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), slot.model);
    const engine::Transform& transform = model->GetTransform();
    EXPECT_NEAR(glm::length(transform.LocalPosition()), 0.0f, 1e-6f);
    // (0, -90, -90): the axes the bicycle places its component models with.
    const engine::Vector3 euler = transform.LocalEulerAngles();
    // Angles are read back from 0 to 360, so -90 appears as 270.
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 270.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 270.0f, 1e-3f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, WRAPPER_SCALE);
    EXPECT_FLOAT_EQ(transform.LocalScale().z, slot.zScale);
    // The argument includes inactive renderers. One left on another layer would be missed by the
    // picture camera, which draws the sketch layer alone.
    for (engine::MeshRenderer* renderer : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      EXPECT_EQ(renderer->GetSceneObject().Layer(), BuildManager::SKETCH_LAYER) << renderer->GetSceneObject().Path();
    }
    EXPECT_NE(model->GetComponent<game::BecomeSketchy>(), nullptr);
  }

  // Before its first frame every slot of the copies draws in pencil.
  StepFrames(1);
  const std::shared_ptr<engine::Material> sketch = manager->sketchMaterial->Get();
  int renderers = 0;
  for (const auto& instance : manager->ModelInstances()) {
    for (engine::MeshRenderer* renderer : instance->GetComponentsInChildren<engine::MeshRenderer>()) {
      ++renderers;
      // A renderer without slots would pass the loop below without checking anything.
      ASSERT_GE(renderer->MaterialCount(), 1);
      // Compares pointers: the slots share the one sketch material and do not hold copies of it.
      for (const auto& material : renderer->SharedMaterials()) EXPECT_EQ(material, sketch);
    }
  }
  EXPECT_GE(renderers, 4);
  EXPECT_EQ(sketch->shaderName, "sketch");

  // A change rebuilds them from scratch: the old copies are gone at once.
  const engine::Ref<engine::SceneObject> oldPropeller = ModelIn(*propellerWrapper);
  configuration->SetPropeller(catalog->propellers[2].Get());
  manager->RefreshConfigurationVisuals();
  EXPECT_EQ(oldPropeller.Get(), nullptr);
  ASSERT_NE(ModelIn(*propellerWrapper), nullptr);
  EXPECT_EQ(ModelIn(*propellerWrapper)->Name(), "PropellerT3");
  EXPECT_EQ(manager->ModelInstances().size(), 4u);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BuildManagerTest, BecomeSketchyReplacesEverySlotOfItsActiveRenderersOnly) {
  // Built while inactive, so the component first runs with its children and its sketch material in
  // place.
  engine::SceneObject& model = Create("Model", nullptr, false);
  auto& twoSlots = Create("TwoSlots", &model).AddComponent<engine::MeshRenderer>();
  twoSlots.materialSlotSettings = {engine::MaterialSettings{}, engine::MaterialSettings{}};
  engine::SceneObject& hidden = Create("Hidden", &model);
  hidden.SetActive(false);
  auto& inactive = hidden.AddComponent<engine::MeshRenderer>();
  auto& sketchy = model.AddComponent<game::BecomeSketchy>();
  sketchy.sketchMaterial = registry.Load<engine::MaterialAsset>("materials/Sketch");
  model.SetActive(true);
  StepFrames(1);
  const std::shared_ptr<engine::Material> sketch = sketchy.sketchMaterial->Get();
  EXPECT_EQ(twoSlots.SharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{sketch, sketch}));
  // The hidden renderer began without materials and must still have none.
  EXPECT_EQ(inactive.MaterialCount(), 0);
}

TEST_F(BuildManagerTest, SetLayerRecursivelyReachesInactiveDescendants) {
  engine::SceneObject& root = Create("Root");
  engine::SceneObject& hidden = Create("Hidden", &root);
  hidden.SetActive(false);
  // Active itself but under an inactive parent, so a walk that stopped at inactive objects would
  // miss it.
  engine::SceneObject& below = Create("Below", &hidden);
  BuildManager::SetLayerRecursively(root, BuildManager::SKETCH_LAYER);
  for (const engine::SceneObject* object : {&root, &hidden, &below})
    EXPECT_EQ(object->Layer(), BuildManager::SKETCH_LAYER);
}

}  // namespace
