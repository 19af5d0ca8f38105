/*
 * Runs the bench screen on which the player swaps propeller, wings and chain wheel. Open waits for
 * the BuildManager, creates the stat bars, finds the fitted parts in the lists of available
 * components and refreshes the screen. After that each arrow goes through Step, which moves an
 * index, fits the part into the shared configuration and calls RefreshBikeBuild to bring model,
 * bars, arrows, names and picture up to date. The indexes only steer the arrows; the configuration
 * holds the build itself.
 */
#include "game/shed/BuildCanvas.h"

#include <algorithm>
#include <limits>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/ui/common/LocalizedText.h"

namespace game {
namespace {

using Configuration = SO_BicycleConfiguration;

// The six stat bars, in order: title, the fill of the smallest and of the largest value over all builds, and
// the value of a build.
struct StatBar {
  // A reference, so the string it names must outlive this table.
  const std::string& title;
  float visualMin;
  float visualMax;
  float (*value)(const Configuration&);
};

// The order of the rows is the order in which the bars are created and numbered. Lift and energy
// consumption each merge two figures into their mean: a lift of 4 with a vertical drag of 2 gives
// 3.
const StatBar STAT_BARS[] = {
    {Constants::LOC_KEY_WEIGHT, 0.4f, 0.9f, [](const Configuration& c) { return c.GetMass(); }},
    {Constants::LOC_KEY_LIFT, 0.5f, 0.7f,
     [](const Configuration& c) {
       return BuildCanvas::CombineParameters({c.GetLift(), c.GetVerticalDrag()});
     }},
    {Constants::LOC_KEY_DRAG, 0.45f, 0.55f, [](const Configuration& c) { return c.GetHorizontalDrag(); }},
    {Constants::LOC_KEY_GROUND_SPEED, 0.5f, 0.75f, [](const Configuration& c) { return c.GetWheelThrust(); }},
    {Constants::LOC_KEY_AIR_SPEED, 0.4f, 0.5f, [](const Configuration& c) { return c.GetPropellerThrust(); }},
    {Constants::LOC_KEY_ENERGY_CONSUMPTION, 0.3f, 0.7f,
     [](const Configuration& c) {
       return BuildCanvas::CombineParameters({c.GetPropellerEnergyConsumption(), c.GetWheelEnergyConsumption()});
     }},
};

// Takes the manager's getter as a member pointer, so one null check serves the three lists. The
// empty list is static because the function returns a reference, which must stay valid after the
// call.
const BuildManager::ComponentList& AvailableOrNone(const BuildManager::ComponentList& (BuildManager::*list)() const) {
  static const BuildManager::ComponentList none;
  const BuildManager* manager = BuildManager::Instance();
  return manager ? (manager->*list)() : none;
}

// Returns 0 for a part that is not in the list as well, so 0 alone does not prove that the first
// entry is fitted.
int PositionIn(const BuildManager::ComponentList& list, const SO_BicycleComponent* fitted) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Get() == fitted) return static_cast<int>(i);
  }
  return 0;
}

void ShowIf(const engine::Ref<engine::SceneObject>& icon, bool state) {
  if (engine::SceneObject* object = icon.Get()) object->SetActive(state);
}

// Names the part that is really fitted and not the one at the index, so the label stays right even
// where the two differ. With nothing fitted the label keeps its text.
void ShowName(const engine::Ref<LocalizedText>& label, const SO_BicycleComponent* fitted) {
  LocalizedText* text = label.Get();
  if (text && fitted) text->Init(Constants::LOC_KEY_PARTS + fitted->id);
}

// Prefers the graphic the button itself tints and falls back to one on the button's own object;
// the result may be null.
engine::Graphic* ArrowGraphic(engine::Button* button) {
  if (!button) return nullptr;
  if (engine::Graphic* target = button->targetGraphic.Get()) return target;
  return button->GetComponent<engine::Graphic>();
}

}  // namespace

void BuildCanvas::Reflect(engine::TypeBuilder<BuildCanvas>& type) {
  using C = BuildCanvas;
  type.Base<MenuCanvas>()
      .Field("progressBarContainer", &C::progressBarContainer)
      .Field("progressBarPrefab", &C::progressBarPrefab)
      .Field("propellerLabel", &C::propellerLabel)
      .Field("wingsLabel", &C::wingsLabel)
      .Field("chainWheelLabel", &C::chainWheelLabel)
      .Field("propellerLeftButton", &C::propellerLeftButton)
      .Field("propellerrightButton", &C::propellerrightButton)
      .Field("wingsLeftButton", &C::wingsLeftButton)
      .Field("wingsRightButton", &C::wingsRightButton)
      .Field("chainWheelLeftButton", &C::chainWheelLeftButton)
      .Field("chainWheelRightButton", &C::chainWheelRightButton)
      .Field("propellerNewIcon", &C::propellerNewIcon)
      .Field("wingsNewIcon", &C::wingsNewIcon)
      .Field("chainWheelNewIcon", &C::chainWheelNewIcon)
      .Field("RTCamera", &C::RTCamera)
      .Field("pencilAudioSource", &C::pencilAudioSource)
      .Field("construcitonAudioSource", &C::construcitonAudioSource)
      .Field("progressBars", &C::progressBars)
      .Field("propellerIndex", &C::propellerIndex, 0)
      .Field("wingsIndex", &C::wingsIndex, 0)
      .Field("chainWheelIndex", &C::chainWheelIndex, 0)
      .Field("newComponent", &C::newComponent)
      .Field("activeArrowColor", &C::activeArrowColor, engine::Color(0.3137255f, 0.3137255f, 0.3137255f, 1.0f))
      .Field("inactiveArrowColor", &C::inactiveArrowColor,
             engine::Color(0.3137255f, 0.3137255f, 0.3137255f, 0.23529412f));
}

void BuildCanvas::Start() { StartRoutine(Open()); }

engine::Routine BuildCanvas::Open() {
  // From now on the picture is drawn only when the build changes.
  if (engine::Camera* camera = RTCamera.Get()) camera->GetSceneObject().SetActive(false);
  // The manager lists the components before its own first frame, which may come after this one's.
  while (!BuildManager::Instance() || !BuildManager::Instance()->IsInitialize()) co_await engine::EndOfFrame();
  // The order matters: the refresh reads the bars and the indexes that these two calls set up.
  CreateProgressBars();
  InitializeComponentIndexes();
  RefreshBikeBuild();
}

const BuildCanvas::ComponentList& BuildCanvas::PropellerCatalog() {
  return AvailableOrNone(&BuildManager::AvailablePropellers);
}
const BuildCanvas::ComponentList& BuildCanvas::WingsCatalog() { return AvailableOrNone(&BuildManager::AvailableWings); }
const BuildCanvas::ComponentList& BuildCanvas::ChainWheelCatalog() {
  return AvailableOrNone(&BuildManager::AvailableChainWheels);
}

SO_BicycleConfiguration* BuildCanvas::Configuration() { return BuildManager::Configuration(); }

// The six arrow handlers differ only in the index, list, setter and direction they pass to Step.
void BuildCanvas::ChangePropellerLeft() {
  Step(propellerIndex, PropellerCatalog(), &Configuration::SetPropeller, false);
}
void BuildCanvas::ChangePropellerRight() {
  Step(propellerIndex, PropellerCatalog(), &Configuration::SetPropeller, true);
}
void BuildCanvas::ChangeWingsLeft() { Step(wingsIndex, WingsCatalog(), &Configuration::SetWings, false); }
void BuildCanvas::ChangeWingsRight() { Step(wingsIndex, WingsCatalog(), &Configuration::SetWings, true); }
void BuildCanvas::ChangeChainWheelLeft() {
  Step(chainWheelIndex, ChainWheelCatalog(), &Configuration::SetChainWheel, false);
}
void BuildCanvas::ChangeChainWheelRight() {
  Step(chainWheelIndex, ChainWheelCatalog(), &Configuration::SetChainWheel, true);
}

// Moves the caller's index by one and fits the component found there. The index is a reference, so
// the member itself changes; fit is the configuration's setter for that kind of part.
void BuildCanvas::Step(int& index, const ComponentList& list, Fit fit, bool right) {
  // An arrow at the end of its list does nothing at all.
  if (!(right ? IncrementIndex(index, list) : DecrementIndex(index))) return;
  // A step down can still land outside the list: index 5 with three entries becomes 4, and nothing
  // is fitted.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  SO_BicycleComponent* component = list[static_cast<size_t>(index)].Get();
  if (SO_BicycleConfiguration* configuration = Configuration(); configuration && component) {
    (configuration->*fit)(component);
  }
  // Newly unlocked components are always the last of their list, so only right steps reach them.
  if (right && component) ClearNewIcon(component->id);
  // Comes after the key is deleted, because this refresh reads the store again and so updates the
  // icon in the same step.
  RefreshBikeBuild();
  PlayPencilSound();
}

// Stops at 0 and tells whether the index moved: 1 becomes 0 and returns true, 0 stays and returns
// false.
bool BuildCanvas::DecrementIndex(int& index) {
  const int stepped = std::max(index - 1, 0);
  const bool changed = stepped != index;
  index = stepped;
  return changed;
}

// With three entries, 1 becomes 2 and returns true, while 2 stays and returns false. The check for
// an empty list is needed because the upper limit would otherwise be -1 and the index would turn
// negative.
bool BuildCanvas::IncrementIndex(int& index, const ComponentList& catalog) {
  if (catalog.empty()) return false;
  const int stepped = std::min(index + 1, static_cast<int>(catalog.size()) - 1);
  const bool changed = stepped != index;
  index = stepped;
  return changed;
}

// The plain mean; no values give 0, which avoids dividing zero by zero.
float BuildCanvas::CombineParameters(const std::vector<float>& values) {
  if (values.empty()) return 0.0f;
  float sum = 0.0f;
  for (const float value : values) sum += value;
  return sum / static_cast<float>(values.size());
}

// Writes no part itself: Step has already put each choice into the configuration as the player
// browsed.
void BuildCanvas::SaveAndExit() {
  if (engine::AudioSource* construction = construcitonAudioSource.Get()) construction->Play();
  ExitCanvas();
}

// Starts the arrows from the parts now fitted, replacing whatever the index fields held; without a
// configuration all three become 0.
void BuildCanvas::InitializeComponentIndexes() {
  const SO_BicycleConfiguration* configuration = Configuration();
  propellerIndex = PositionIn(PropellerCatalog(), configuration ? configuration->Propeller() : nullptr);
  wingsIndex = PositionIn(WingsCatalog(), configuration ? configuration->Wings() : nullptr);
  chainWheelIndex = PositionIn(ChainWheelCatalog(), configuration ? configuration->ChainWheel() : nullptr);
}

// The one place that brings the screen in line with the configuration, so call it after any change
// of parts or indexes.
void BuildCanvas::RefreshBikeBuild() {
  if (BuildManager* manager = BuildManager::Instance()) manager->RefreshConfigurationVisuals();
  RefreshProgressBarValues();
  RefreshArrowButtons();
  if (const SO_BicycleConfiguration* configuration = Configuration()) {
    ShowName(propellerLabel, configuration->Propeller());
    ShowName(wingsLabel, configuration->Wings());
    ShowName(chainWheelLabel, configuration->ChainWheel());
  }
  // Several changes in one frame still draw the picture once.
  if (!IsRoutineRunning(pictureRefresh)) pictureRefresh = StartRoutine(RenderPicture());
}

// Waits for the end of the frame so that the picture shows all the changes made during it. Open
// has deactivated the camera's object, hence the explicit Render.
engine::Routine BuildCanvas::RenderPicture() {
  co_await engine::EndOfFrame();
  if (engine::Camera* camera = RTCamera.Get()) camera->Render();
}

void BuildCanvas::RefreshProgressBarValues() {
  for (const engine::Ref<ProgressBar>& bar : progressBars) {
    if (ProgressBar* live = bar.Get()) live->RefreshValue();
  }
}

void BuildCanvas::RefreshArrowButtons() {
  SetArrowColors(propellerLeftButton.Get(), propellerrightButton.Get(), propellerIndex, PropellerCatalog());
  SetArrowColors(wingsLeftButton.Get(), wingsRightButton.Get(), wingsIndex, WingsCatalog());
  SetArrowColors(chainWheelLeftButton.Get(), chainWheelRightButton.Get(), chainWheelIndex, ChainWheelCatalog());
  RefreshNewIcons();
}

void BuildCanvas::SetArrowColors(engine::Button* left, engine::Button* right, int index,
                                 const ComponentList& list) const {
  // The arrows stay clickable: one at the end of its list just does nothing.
  if (engine::Graphic* graphic = ArrowGraphic(left))
    graphic->SetColor(index <= 0 ? inactiveArrowColor : activeArrowColor);
  // The size is cast before 1 is subtracted: an empty list gives -1 and a dimmed arrow, where the
  // unsigned size would wrap to a huge number.
  if (engine::Graphic* graphic = ArrowGraphic(right)) {
    graphic->SetColor(index < static_cast<int>(list.size()) - 1 ? activeArrowColor : inactiveArrowColor);
  }
}

// Reads the store anew on each refresh and keeps the value in newComponent, which ClearNewIcon
// compares against later.
void BuildCanvas::RefreshNewIcons() {
  newComponent = PrefsManager::GetString(Constants::KEY_COMPONENT_UNLOCKED);
  ShowIf(propellerNewIcon, newComponent.starts_with(Constants::TYPE_PROPELLER));
  ShowIf(chainWheelNewIcon, newComponent.starts_with(Constants::TYPE_CHAIN));
  ShowIf(wingsNewIcon, newComponent.starts_with(Constants::TYPE_WINGS));
}

// Step passes a full component id here, not just a type prefix, so the mark survives until the
// player steps onto the unlocked part itself. The icon changes only at the next RefreshNewIcons.
void BuildCanvas::ClearNewIcon(const std::string& componentType) {
  if (newComponent.starts_with(componentType)) {
    PrefsManager::DeleteKey(Constants::KEY_COMPONENT_UNLOCKED);
  }
}

float BuildCanvas::PencilPitch() { return engine::Random::Range(PENCIL_MIN_PITCH, PENCIL_MAX_PITCH); }

void BuildCanvas::PlayPencilSound() {
  engine::AudioSource* pencil = pencilAudioSource.Get();
  if (!pencil) return;
  // Set before Play so that this stroke already sounds at the new pitch.
  pencil->pitch = PencilPitch();
  pencil->Play();
}

void BuildCanvas::CreateProgressBars() {
  const SO_BicycleConfiguration* configuration = Configuration();
  if (!configuration) return;
  // The bars try out builds on this copy, leaving the player's own configuration alone. It must
  // exist before the first AddProgressBar, which measures with it.
  tempConfig = configuration->CreatePreviewCopy();
  for (const StatBar& bar : STAT_BARS) AddProgressBar(bar.title, bar.visualMin, bar.visualMax, bar.value);
}

// Creates one bar from the template, gives it its title, callback and fill limits, then measures
// the stat over the catalog to find the bar's value range.
void BuildCanvas::AddProgressBar(const std::string& title, float visualMin, float visualMax,
                                 ProgressBar::ValueCallback getValueCallback) {
  const engine::Prefab* prefab = progressBarPrefab.Get();
  engine::RectTransform* container = progressBarContainer.Get();
  engine::SceneObject* object =
      prefab ? engine::Instantiate(*prefab, container ? &container->GetSceneObject() : nullptr) : nullptr;
  ProgressBar* bar = object ? object->GetComponent<ProgressBar>() : nullptr;
  // Covers a missing template, a failed instantiation and a template without a ProgressBar. In the
  // last case the new object is destroyed, so no stray copy stays in the container.
  if (!bar) {
    engine::Log::Error(GetSceneObject().Path() + ": BuildCanvas has no ProgressBar template for the stat bars");
    if (object) engine::Destroy(*object);
    return;
  }
  // The size before the bar is added serves as its number, so the first bar gets 0 and a failed
  // one uses up no number.
  bar->Init(static_cast<int>(progressBars.size()));
  bar->SetText(title);
  // The parameter is moved from here, so the loops below must call the bar's own callback.
  bar->getValueCallback = std::move(getValueCallback);
  bar->visualMin = visualMin;
  bar->visualMax = visualMax;
  // The range of every buildable bicycle, locked components included.
  float min = std::numeric_limits<float>::infinity();
  // Starting from opposite infinities lets the first measured value set both ends. If no build is
  // measured, min stays above max, which is what the test after the loops looks for.
  float max = -std::numeric_limits<float>::infinity();
  // Tries every combination, so the work is the product of the three list sizes for each bar: four
  // parts of each kind make 64 builds.
  if (const SO_BicycleComponentsCatalog* catalog = BuildManager::Catalog(); catalog && tempConfig) {
    for (const engine::Ref<SO_BicycleComponent>& propeller : catalog->propellers) {
      for (const engine::Ref<SO_BicycleComponent>& wings : catalog->wings) {
        for (const engine::Ref<SO_BicycleComponent>& chainWheel : catalog->chainWheels) {
          tempConfig->SetPropeller(propeller.Get());
          tempConfig->SetWings(wings.Get());
          tempConfig->SetChainWheel(chainWheel.Get());
          const float value = bar->getValueCallback(*tempConfig);
          min = std::min(min, value);
          max = std::max(max, value);
        }
      }
    }
  }
  // With no build to measure the bar has no range and shows its smallest fill.
  if (min > max) min = max = 0.0f;
  // The range is measured only here, so later catalog changes do not reach an existing bar.
  bar->valueMin = min;
  bar->valueMax = max;
  progressBars.emplace_back(bar);
}

}  // namespace game
