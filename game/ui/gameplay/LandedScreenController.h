#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class HintController;
class LocalizedText;

// The attempt-end panel, both as the landed screen (flight time, distance, best distance) and as the crashed
// screen (the distance struck through, the pain index), with the buttons that lead on from it.
class LandedScreenController : public engine::Behaviour {
 public:
  // The caption of the best distance, its value and its icon are dimmed to this alpha unless it is new.
  static constexpr float NO_RECORD_ALPHA = 110.0f / 255.0f;

  engine::Ref<LocalizedText> titleTxt;
  engine::Ref<engine::Text> distanceTxt;
  engine::Ref<engine::Text> distanceRecordTxt;
  engine::Ref<engine::Text> finalTimeTxt;
  engine::Ref<engine::Text> distanceRecordTitleTxt;
  engine::Ref<engine::SceneObject> timePanel;
  engine::Ref<engine::SceneObject> newRecordPanel;
  // The record line's text: "New record!", or that progress is not being saved while the store says so.
  engine::Ref<LocalizedText> newRecordTxt;
  engine::Ref<engine::Image> distanceRecordIcon;
  engine::Ref<engine::SceneObject> painIndexPanel;
  engine::Ref<engine::SceneObject> painIndexNewRecordPanel;
  engine::Ref<engine::Text> painIndexTxt;
  engine::Ref<engine::SceneObject> itemUnlocked;
  engine::Ref<HintController> hintController;
  engine::Ref<engine::Button> mainMenuButton;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> gameOverButton;
  engine::Ref<engine::Button> replayTutorialButton;
  engine::Color crashColor{0.91f, 0.30f, 0.24f, 1.0f};
  engine::Color newRecordColor{0.98f, 0.72f, 0.2f, 1.0f};

  static constexpr const char* LOC_KEY_NEW_RECORD = "GAMEPLAY.NEW_RECORD";
  static constexpr const char* LOC_KEY_NEW_RECORD_NOT_SAVED = "GAMEPLAY.NEW_RECORD_NOT_SAVED";
  static constexpr const char* LOC_KEY_PROGRESS_NOT_SAVED = "GAMEPLAY.PROGRESS_NOT_SAVED";

  static void Reflect(engine::TypeBuilder<LandedScreenController>& type);
  std::string TypeName() const override { return "LandedScreenController"; }

  void Show(bool state);
  void SetFinalTime(float time);
  void SetFinalDistance(float distance, bool distanceRecord, bool landed);
  void SetPainIndex();
  void SetItemUnlocked(bool state);
  void ConfigureButtons(bool achievedGameCompleted, bool landed);

  // " 123.45m": this attempt's distance, with the leading space the label is laid out for.
  static std::string FormatDistance(float distance);
  // The same wrapped in strike-through tags, for a crashed attempt.
  static std::string FormatCrashedDistance(float distance);
  // "123.45m": the best distance.
  static std::string FormatRecordDistance(float distance);
  // The replay-tutorial offer holds while no component has been unlocked yet.
  static bool CanReplayTutorial();

 private:
  void SetColors(bool newRecord);
  void SetRecordLine(bool distanceRecord);
};

}  // namespace game
