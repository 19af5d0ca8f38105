#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/shed/BuildManager.h"
#include "game/shed/ProgressBar.h"
#include "game/ui/common/MenuCanvas.h"

namespace engine {
class Button;
class Camera;
class Prefab;
class RectTransform;
}  // namespace engine

namespace game {

class LocalizedText;
class SO_BicycleComponent;
class SO_BicycleConfiguration;

// The build bench's screen. For each kind of component a pair of arrows steps through the unlocked ones in
// catalog order (no wrap-around); each step fits the component to the gameplay configuration (which stores it
// at once), redraws the sketched bicycle and its picture, and updates six stat bars that place the build
// among every possible build. Stepping right onto a freshly unlocked component clears its "new" marker.
class BuildCanvas : public MenuCanvas {
 public:
  using ComponentList = BuildManager::ComponentList;

  // The pencil's scratch plays at a random pitch in this range, so repeated steps do not sound the same.
  static constexpr float PENCIL_MIN_PITCH = 1.0f;
  static constexpr float PENCIL_MAX_PITCH = 1.2f;

  // The layout parent of the stat bars and their template.
  engine::Ref<engine::RectTransform> progressBarContainer;
  engine::Ref<engine::Prefab> progressBarPrefab;
  // The fitted component's name per kind.
  engine::Ref<LocalizedText> propellerLabel;
  engine::Ref<LocalizedText> wingsLabel;
  engine::Ref<LocalizedText> chainWheelLabel;
  engine::Ref<engine::Button> propellerLeftButton;
  engine::Ref<engine::Button> propellerrightButton;
  engine::Ref<engine::Button> wingsLeftButton;
  engine::Ref<engine::Button> wingsRightButton;
  engine::Ref<engine::Button> chainWheelLeftButton;
  engine::Ref<engine::Button> chainWheelRightButton;
  engine::Ref<engine::SceneObject> propellerNewIcon;
  engine::Ref<engine::SceneObject> wingsNewIcon;
  engine::Ref<engine::SceneObject> chainWheelNewIcon;
  // Draws the sketched bicycle into the plan's picture, only when asked to.
  engine::Ref<engine::Camera> RTCamera;
  // The pencil's scratch at each step, and the sound of leaving the bench.
  engine::Ref<engine::AudioSource> pencilAudioSource;
  engine::Ref<engine::AudioSource> construcitonAudioSource;
  std::vector<engine::Ref<ProgressBar>> progressBars;
  // Positions of the fitted components in the available lists.
  int propellerIndex = 0;
  int wingsIndex = 0;
  int chainWheelIndex = 0;
  // The stored id of the last unlocked component, or empty.
  std::string newComponent;
  engine::Color activeArrowColor{0.3137255f, 0.3137255f, 0.3137255f, 1.0f};
  engine::Color inactiveArrowColor{0.3137255f, 0.3137255f, 0.3137255f, 0.23529412f};

  static void Reflect(engine::TypeBuilder<BuildCanvas>& type);
  std::string TypeName() const override { return "BuildCanvas"; }

  void Start() override;

  // The BuildManager's available lists; empty without one.
  static const ComponentList& PropellerCatalog();
  static const ComponentList& WingsCatalog();
  static const ComponentList& ChainWheelCatalog();
  // The gameplay configuration; null without a DataManager.
  static SO_BicycleConfiguration* Configuration();

  void ChangePropellerLeft();
  void ChangePropellerRight();
  void ChangeWingsLeft();
  void ChangeWingsRight();
  void ChangeChainWheelLeft();
  void ChangeChainWheelRight();
  // Leaves the bench: every step was stored already.
  void SaveAndExit();
  void InitializeComponentIndexes();
  void RefreshBikeBuild();

  // The preview copy the stat bars' ranges were measured on; null before the screen was set up.
  const SO_BicycleConfiguration* TempConfig() const { return tempConfig.get(); }

  // max(index - 1, 0) and min(index + 1, size - 1); each answers whether the index changed.
  static bool DecrementIndex(int& index);
  static bool IncrementIndex(int& index, const ComponentList& catalog);
  // The arithmetic mean; 0 for none.
  static float CombineParameters(const std::vector<float>& values);
  static float PencilPitch();

 private:
  using Fit = void (SO_BicycleConfiguration::*)(SO_BicycleComponent*);

  engine::Routine Open();
  engine::Routine RenderPicture();
  void Step(int& index, const ComponentList& list, Fit fit, bool right);
  void RefreshProgressBarValues();
  void RefreshArrowButtons();
  void RefreshNewIcons();
  // Deletes the stored new-component flag when it names this component.
  void ClearNewIcon(const std::string& componentType);
  void CreateProgressBars();
  void AddProgressBar(const std::string& title, float visualMin, float visualMax,
                      ProgressBar::ValueCallback getValueCallback);
  void PlayPencilSound();
  void SetArrowColors(engine::Button* left, engine::Button* right, int index, const ComponentList& list) const;

  // Fitting components to it neither stores nor recomputes anything.
  std::unique_ptr<SO_BicycleConfiguration> tempConfig;
  engine::RoutineHandle pictureRefresh;
};

}  // namespace game
