/*
 * Drives the build screen through its buttons and checks what each press changes: the index, the
 * gameplay configuration, the stored key, the label, the sketched model, the arrow tint and the
 * sounds. Most tests store unlocks first, then call OpenBench, because the lists of parts are made
 * from the stored indexes when the bench starts. The tests that need another order call
 * StartDataManager, StartBench and CreateScreen themselves. The last tests check the static
 * stepping helpers without a scene, and the layout at several screen sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/shed/BuildCanvas.h"
#include "game/shed/Interactable.h"
#include "game/ui/common/LocalizedText.h"
#include "tests/game/shed/BuildFixture.h"

namespace {

using engine::PlayerStore;
using game::BuildCanvas;
using game::Constants;
using ButtonRef = engine::Ref<engine::Button>;

// The shipped build screen over the bench's sketched bicycle, on the shipped catalog.
class BuildCanvasTest : public shed_test::BuildFixture {
 protected:
  // Starts the data, the bench and its screen (as the shed scene holds them), and runs until the screen is
  // set up.
  void OpenBench() {
    // The data manager comes first because it fits the stored components and holds the catalog
    // that the bench lists from. The screen in turn waits for the bench, and the frames let both
    // get through their setup.
    StartDataManager();
    StartBench();
    CreateScreen();
    StepFrames(2);
    ASSERT_EQ(screen->progressBars.size(), 6u);
  }
  // Steps no frame, so a caller can still replace references on the screen, such as its picture
  // camera, before the first one runs.
  void CreateScreen() {
    const auto* prefab = registry.Load<engine::Prefab>("prefabs/shed/BuildCanvas");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab);
    ASSERT_NE(object, nullptr);
    screen = object->GetComponent<BuildCanvas>();
    ASSERT_NE(screen, nullptr);
  }

  // As the button's click does, through its binding.
  static void Click(const ButtonRef& button) {
    ASSERT_NE(button.Get(), nullptr);
    button->onClick.Invoke();
  }
  static float Alpha(const ButtonRef& button) { return button->GetComponent<engine::Graphic>()->GetColor().a; }
  // Compares exactly: an alpha that is merely close to the inactive one does not count as dim.
  bool Dim(const ButtonRef& button) const { return Alpha(button) == screen->inactiveArrowColor.a; }
  // Gives the entry key, such as PARTS.WingsT1, and not the translated text, so the checks hold in
  // any language.
  static std::string Shown(const engine::Ref<game::LocalizedText>& label) { return label->localizedString.Entry(); }
  // A snapshot of object pointers. Two equal snapshots mean the same objects are still there,
  // since a refresh destroys the old models and makes new ones.
  std::vector<engine::SceneObject*> Models() const {
    std::vector<engine::SceneObject*> models;
    for (const auto& model : manager->ModelInstances()) models.push_back(model.Get());
    return models;
  }
  std::vector<ButtonRef> Arrows() const {
    return {screen->propellerLeftButton, screen->propellerrightButton, screen->wingsLeftButton,
            screen->wingsRightButton,    screen->chainWheelLeftButton, screen->chainWheelRightButton};
  }
  float Fill(size_t bar) const { return screen->progressBars[bar]->fill->GetFillAmount(); }

  BuildCanvas* screen = nullptr;
};

TEST_F(BuildCanvasTest, WithNothingUnlockedEveryArrowIsDimAndDoesNothing) {
  OpenBench();
  // With no unlock stored, each list holds just the tier at index 0.
  EXPECT_EQ(BuildCanvas::PropellerCatalog().size(), 1u);
  EXPECT_EQ(BuildCanvas::WingsCatalog().size(), 1u);
  EXPECT_EQ(BuildCanvas::ChainWheelCatalog().size(), 1u);
  EXPECT_EQ(Shown(screen->propellerLabel), "PARTS.PropellerT1");
  EXPECT_EQ(Shown(screen->wingsLabel), "PARTS.WingsT1");
  EXPECT_EQ(Shown(screen->chainWheelLabel), "PARTS.ChainT1");
  const std::vector<engine::SceneObject*> models = Models();
  ASSERT_EQ(models.size(), 4u);
  for (const ButtonRef& arrow : Arrows()) {
    EXPECT_TRUE(Dim(arrow)) << arrow->GetSceneObject().Path();
    // Still clickable: the press is simply ignored.
    EXPECT_TRUE(arrow->interactable);
    Click(arrow);
  }
  StepFrames(1);
  EXPECT_EQ(Models(), models) << "nothing was redrawn";
  for (const std::string& key : {Constants::KEY_PROPELLER, Constants::KEY_WINGS, Constants::KEY_CHAIN})
    EXPECT_FALSE(PlayerStore::HasKey(key)) << key;
  // One sum is enough for three indexes, because stepping left stops at 0 and no negative value
  // can cancel a positive one.
  EXPECT_EQ(screen->propellerIndex + screen->wingsIndex + screen->chainWheelIndex, 0);
  for (const engine::Ref<engine::SceneObject>& marker :
       {screen->propellerNewIcon, screen->wingsNewIcon, screen->chainWheelNewIcon})
    EXPECT_FALSE(marker->ActiveSelf());
  // A refused press is normal use, so it must not log anything either.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BuildCanvasTest, AtTheHighestUnlockedPropellerTheRightArrowDimsAndDoesNothing) {
  // Index 1 unlocks PropellerT1 and PropellerT2, so the stored PropellerT2 is the last entry:
  // right is refused and left is open.
  StoreUnlocked(1, 0, 0);
  PlayerStore::SetString(Constants::KEY_PROPELLER, "PropellerT2");
  OpenBench();
  EXPECT_EQ(screen->propellerIndex, 1);
  EXPECT_TRUE(Dim(screen->propellerrightButton));
  EXPECT_FALSE(Dim(screen->propellerLeftButton));
  const std::vector<engine::SceneObject*> models = Models();
  Click(screen->propellerrightButton);
  EXPECT_EQ(screen->propellerIndex, 1);
  EXPECT_EQ(Models(), models);
  EXPECT_EQ(configuration->Propeller()->id, "PropellerT2");
  // The pencil belongs to a step that happened; a refused press stays silent.
  EXPECT_FALSE(screen->pencilAudioSource->IsPlaying());

  Click(screen->propellerLeftButton);
  // A step scratches the pencil, a little higher or lower each time.
  EXPECT_TRUE(screen->pencilAudioSource->IsPlaying());
  EXPECT_GE(screen->pencilAudioSource->pitch, BuildCanvas::PENCIL_MIN_PITCH);
  EXPECT_LE(screen->pencilAudioSource->pitch, BuildCanvas::PENCIL_MAX_PITCH);
  EXPECT_EQ(screen->propellerIndex, 0);
  EXPECT_EQ(configuration->Propeller()->id, "PropellerT1");
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_PROPELLER), "PropellerT1");
  EXPECT_EQ(Shown(screen->propellerLabel), "PARTS.PropellerT1");
  EXPECT_EQ(ModelIn(*propellerWrapper)->Name(), "PropellerT1");
  // At index 0 of two entries the arrows have swapped roles.
  EXPECT_TRUE(Dim(screen->propellerLeftButton));
  EXPECT_FALSE(Dim(screen->propellerrightButton));
}

// The marker follows KEY_COMPONENT_UNLOCKED, which names one component. With wings index 2 the
// list is WingsT1 to WingsT3 and the flag names WingsT3, so the first right step lands on WingsT2
// and leaves the flag, and the second reaches WingsT3 and clears it.
TEST_F(BuildCanvasTest, SteppingRightOntoTheNewWingsClearsTheirMarkerAndSteppingLeftNever) {
  StoreUnlocked(0, 2, 0);
  PlayerStore::SetString(Constants::KEY_COMPONENT_UNLOCKED, "WingsT3");
  OpenBench();
  EXPECT_TRUE(screen->wingsNewIcon->ActiveSelf());
  EXPECT_FALSE(screen->propellerNewIcon->ActiveSelf());
  EXPECT_FALSE(screen->chainWheelNewIcon->ActiveSelf());

  Click(screen->wingsRightButton);  // onto WingsT2, not the new one
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_COMPONENT_UNLOCKED), "WingsT3");
  EXPECT_TRUE(screen->wingsNewIcon->ActiveSelf());

  Click(screen->wingsRightButton);  // onto WingsT3
  EXPECT_EQ(configuration->Wings()->id, "WingsT3");
  // The key is removed, not set to an empty string.
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_COMPONENT_UNLOCKED));
  EXPECT_FALSE(screen->wingsNewIcon->ActiveSelf());
  EXPECT_EQ(screen->newComponent, "");

  // Even onto the very component the flag names, a left step leaves it.
  PlayerStore::SetString(Constants::KEY_COMPONENT_UNLOCKED, "WingsT2");
  // The flag was written straight to the store, past the screen, so the screen has to refresh
  // before its marker shows it.
  screen->RefreshBikeBuild();
  EXPECT_TRUE(screen->wingsNewIcon->ActiveSelf());
  Click(screen->wingsLeftButton);
  EXPECT_EQ(configuration->Wings()->id, "WingsT2");
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_COMPONENT_UNLOCKED), "WingsT2");
  EXPECT_TRUE(screen->wingsNewIcon->ActiveSelf());
}

// Each bar shows where the current build lies between the lowest and the highest value that the
// possible builds reach. The checks use the two ends of the range, so the shipped masses and
// modifiers can be tuned without breaking them.
TEST_F(BuildCanvasTest, TheStatBarsPlaceTheBuildAmongEveryPossibleBuild) {
  StoreUnlocked(3, 3, 3);
  // Without the glider wings' drag modifier every build has the same drag.
  std::vector<game::BicyclePhysicsModifier>& glider = catalog->wings.back()->modifiers;
  // Has to happen before OpenBench, as the screen measures the builds while it is being set up.
  // The catalog comes from this test's own registry, so the edit does not reach other tests.
  std::erase_if(glider, [](const auto& m) {
    return m.parameterType == game::Enums::BicyclePhysicsParameterType::HorizontalDrag;
  });
  OpenBench();
  const std::vector<std::string> titles = {"WEIGHT", "LIFT", "DRAG", "GROUND_SPEED", "AIR_SPEED", "ENERGY_CONSUMPTION"};
  // The position in progressBars and the barIndex must agree; the Fill calls below rely on this
  // order, with 0 as weight and 2 as drag.
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(screen->progressBars[i]->text->localizedString.Entry(), titles[i]);
    EXPECT_EQ(screen->progressBars[i]->barIndex, static_cast<int>(i));
  }
  // Measuring every build on the preview copy stored nothing.
  ASSERT_NE(screen->TempConfig(), nullptr);
  // The preview copy is not marked as the gameplay configuration, so trying builds on it leaves
  // the player's stored parts alone.
  EXPECT_FALSE(screen->TempConfig()->IsGameplayConf);
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_PROPELLER));

  // The plain first tiers are the heaviest build, the last tiers the lightest, whatever the masses.
  EXPECT_FLOAT_EQ(Fill(0), 0.9f);
  // All builds have equal drag here, so this bar has no range to place a value in. It stays at
  // 0.45 now and after the steps below.
  EXPECT_FLOAT_EQ(Fill(2), 0.45f);
  // Three steps take each kind from index 0 to 3, its last tier. The weight bar then goes from 0.9
  // to 0.4, so the ends of the range are not a full and an empty bar.
  for (int step = 0; step < 3; ++step) {
    Click(screen->propellerrightButton);
    Click(screen->wingsRightButton);
    Click(screen->chainWheelRightButton);
  }
  EXPECT_EQ(configuration->Propeller()->id, "PropellerT4");
  EXPECT_FLOAT_EQ(Fill(0), 0.4f);
  EXPECT_FLOAT_EQ(Fill(2), 0.45f);
  // The best propeller and chain wheel give the most speed and the least energy use.
  EXPECT_FLOAT_EQ(Fill(3), 0.75f);
  EXPECT_FLOAT_EQ(Fill(4), 0.5f);
  EXPECT_FLOAT_EQ(Fill(5), 0.3f);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BuildCanvasTest, AFittedPartIsStoredAtOnceAndANewRunFitsIt) {
  StoreUnlocked(3, 0, 2);
  OpenBench();
  Click(screen->propellerrightButton);
  Click(screen->propellerrightButton);
  Click(screen->chainWheelRightButton);
  // Nothing may wait for a later save, or a part fitted just before the game is closed would be
  // lost.
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges()) << "each step is flushed";

  // A new run: the engine, the content and the store opened again from the same file.
  engine.reset();
  // The engine goes first, so its objects are destroyed while the store is still open.
  PlayerStore::Close();
  engine = std::make_unique<engine::Engine>();
  ReopenStore();
  // The first registry's configuration still holds the fitted parts in memory. Only newly loaded
  // content shows that they come back from the store.
  engine::AssetRegistry fresh;
  ASSERT_TRUE(fresh.LoadDirectory(shed_test::ContentDirectory()).ok);
  // StartDataManager hands over these two members, so they must point into the fresh registry
  // before it is called.
  configuration = fresh.Load<game::SO_BicycleConfiguration>("data/bicycle/GameplayConfiguration");
  catalog = fresh.Load<game::SO_BicycleComponentsCatalog>("data/bicycle/ComponentsCatalog");
  StartDataManager();
  // Two steps right from PropellerT1 give PropellerT3 and one from ChainT1 gives ChainT2; the
  // wings were not touched.
  EXPECT_EQ(configuration->Propeller()->id, "PropellerT3");
  EXPECT_EQ(configuration->ChainWheel()->id, "ChainT2");
  EXPECT_EQ(configuration->Wings()->id, "WingsT1");
  // The registry is a local and is destroyed at the end of this body, but the engine is a member.
  // Dropping the engine here keeps its objects from outliving the assets they point to.
  engine.reset();
}

TEST_F(BuildCanvasTest, AFittedComponentThatIsNotUnlockedStartsAtTheFirstEntry) {
  StoreUnlocked(1, 0, 0);
  // A stored part that is locked is never fitted at start, so fit it the way only code could.
  StartDataManager();
  // After StartDataManager, which would otherwise fit the stored components over it. Catalog index
  // 2 is PropellerT3, while the unlocked list ends at PropellerT2.
  configuration->SetPropeller(catalog->propellers[2].Get());
  StartBench();
  CreateScreen();
  StepFrames(2);
  // The fitted part is not in the list, so there is no position to start from and the index falls
  // back to 0.
  EXPECT_EQ(screen->propellerIndex, 0);
  // The bicycle still wears it until the first step.
  EXPECT_EQ(configuration->Propeller()->id, "PropellerT3");
  EXPECT_EQ(ModelIn(*propellerWrapper)->Name(), "PropellerT3");
  EXPECT_EQ(Shown(screen->propellerLabel), "PARTS.PropellerT3");
  // The step counts from the index and not from the worn part: 0 becomes 1, which is PropellerT2,
  // although the bicycle wore PropellerT3.
  Click(screen->propellerrightButton);
  EXPECT_EQ(configuration->Propeller()->id, "PropellerT2");
  EXPECT_EQ(ModelIn(*propellerWrapper)->Name(), "PropellerT2");
}

TEST_F(BuildCanvasTest, TheScreenWaitsForTheBenchAndDrawsItsPictureOnlyOnRequest) {
  StartDataManager();
  engine::SceneObject& pictureCamera = Create("PictureCamera");
  pictureCamera.AddComponent<engine::Camera>();
  CreateScreen();
  // Set before the first frame, so the screen sets up this camera and not the one from its prefab.
  screen->RTCamera = pictureCamera.GetComponent<engine::Camera>();
  StepFrames(3);
  EXPECT_FALSE(pictureCamera.ActiveSelf());
  // Without a bench the bars are not made, however many frames pass. The camera object is already
  // switched off by then.
  EXPECT_TRUE(screen->progressBars.empty());
  const engine::Camera& camera = *screen->RTCamera;
  EXPECT_FALSE(camera.RenderRequested());
  StartBench();
  StepFrames(2);
  EXPECT_EQ(screen->progressBars.size(), 6u);
  EXPECT_EQ(manager->ModelInstances().size(), 4u);
  // Asked at the end of the frame the models were rebuilt in, for the renderer's next pass.
  EXPECT_TRUE(camera.RenderRequested());
}

TEST_F(BuildCanvasTest, TheDoneButtonLeavesTheBenchThroughItsInteractable) {
  OpenBench();
  // Created inactive so that the canvas reference is in place before the component first becomes
  // active.
  engine::SceneObject& bench = Create("BenchTable", nullptr, false);
  auto& interactable = bench.AddComponent<game::Interactable>();
  interactable.canvas = screen;
  bench.SetActive(true);
  StepFrames(1);
  interactable.EnterInteractionMode();
  auto* canvas = screen->GetComponent<engine::Canvas>();
  auto* group = screen->GetComponent<engine::CanvasGroup>();
  EXPECT_TRUE(canvas->Enabled());
  EXPECT_TRUE(group->interactable);
  // The sound belongs to leaving the bench, so entering must not start it.
  EXPECT_FALSE(screen->construcitonAudioSource->IsPlaying());
  Click(screen->GetSceneObject().GetTransform().Find("Sheet/Done")->GetSceneObject().GetComponent<engine::Button>());
  EXPECT_TRUE(screen->construcitonAudioSource->IsPlaying());
  // Leaving hides the canvas and blocks its group; the screen's object is not what is checked
  // here.
  EXPECT_FALSE(canvas->Enabled());
  EXPECT_FALSE(group->interactable);
}

// The helpers change the index in place and return whether it moved. With three entries it goes 0,
// 1, 2 and the next increment is refused, because 2 is the last valid index. An empty list refuses
// at once and leaves the index at 0.
TEST(BuildCanvasSteps, IndexesStopAtTheEndsOfTheirList) {
  const BuildCanvas::ComponentList three(3), none;
  int index = 0;
  EXPECT_FALSE(BuildCanvas::DecrementIndex(index));
  EXPECT_TRUE(BuildCanvas::IncrementIndex(index, three));
  EXPECT_TRUE(BuildCanvas::IncrementIndex(index, three));
  EXPECT_FALSE(BuildCanvas::IncrementIndex(index, three));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(BuildCanvas::DecrementIndex(index));
  EXPECT_EQ(index, 1);
  index = 0;
  EXPECT_FALSE(BuildCanvas::IncrementIndex(index, none));
  EXPECT_EQ(index, 0);
  // The result is the mean: (0.2 + 0.6) / 2 = 0.4.
  EXPECT_FLOAT_EQ(BuildCanvas::CombineParameters({0.2f, 0.6f}), 0.4f);
  // The pitch varies from call to call, so one draw would say little about the limits.
  for (int i = 0; i < 50; ++i) {
    const float pitch = BuildCanvas::PencilPitch();
    EXPECT_GE(pitch, 1.0f);
    EXPECT_LE(pitch, 1.2f);
  }
}

// From 4:3 to 21:9 and in portrait the whole sheet is on the screen, and its arrows, picture, bars and button
// apart.
TEST_F(BuildCanvasTest, TheSheetFitsEveryAspectFromPortraitToUltraWide) {
  OpenBench();
  engine::Canvas* canvas = screen->GetComponent<engine::Canvas>();
  // A lambda that returns a value cannot use ASSERT, so a missing path is reported and an empty
  // rectangle returned, which lets the other checks run.
  const auto rect = [this](const std::string& path) {
    const engine::Transform* found = screen->GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->GetSceneObject().GetComponent<engine::RectTransform>()->ScreenRect() : engine::UiRect{};
  };
  // The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10 and
  // 10 to 20 are apart.
  const auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
  };
  const std::vector<std::string> apart = {"Sheet/Parts/Propeller/Left",
                                          "Sheet/Parts/Propeller/Right",
                                          "Sheet/Parts/Wings/Left",
                                          "Sheet/Parts/ChainWheel/Right",
                                          "Sheet/Picture",
                                          "Sheet/Bars",
                                          "Sheet/Done"};
  for (const engine::Vector2& size :
       {engine::Vector2(1280, 720), engine::Vector2(1024, 768), engine::Vector2(2560, 1080),
        engine::Vector2(1080, 1920), engine::Vector2(1170, 2532)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    // Lays the canvas out for the given size directly, so no window has to be resized and no frame
    // stepped.
    canvas->UpdateLayout(size);
    const engine::UiRect sheet = rect("Sheet");
    EXPECT_TRUE(sheet.x >= 0.0f && sheet.y >= 0.0f && sheet.XMax() <= size.x && sheet.YMax() <= size.y)
        << sheet.x << ", " << sheet.y << " to " << sheet.XMax() << ", " << sheet.YMax();
    // Starting j after i takes each pair once and never compares a rectangle with itself: 7 paths
    // give 21 pairs per size.
    for (size_t i = 0; i < apart.size(); ++i)
      for (size_t j = i + 1; j < apart.size(); ++j)
        EXPECT_FALSE(overlap(rect(apart[i]), rect(apart[j]))) << apart[i] << " and " << apart[j];
  }
}

}  // namespace
