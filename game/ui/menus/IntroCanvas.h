#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class ComicsScreen;
class GdprModal;

// The start-up scene's intro: on the first run the privacy consent dialog, then (at once on later runs) the
// comic, page by page, a new panel every 3 s of game time or on the next button. One advance after the last
// panel of the last page the intro counts as seen and the game goes to the shed; once it has been seen, the
// skip button goes there straight away. A run told to go to a given scene (StartupFlow) shows no intro.
class IntroCanvas : public engine::Behaviour {
 public:
  static constexpr float NEXT_IMAGE_WAIT_TIME = 3.0f;

  engine::Ref<engine::SceneObject> nextBtn;
  engine::Ref<engine::SceneObject> skipBtn;
  engine::Ref<GdprModal> gdprPopup;

  static void Reflect(engine::TypeBuilder<IntroCanvas>& type);
  std::string TypeName() const override { return "IntroCanvas"; }

  void Awake() override;
  void Start() override;
  void Update() override;

  void NextImage();
  void NextScreen();
  void SkipIntro();
  // Restarts the wait for the next panel.
  void SetTimer();

  const std::vector<engine::Ref<ComicsScreen>>& Screens() const { return screens; }
  int ScreenIndex() const { return screenIndex; }
  // Game time at which the next panel is due.
  float NextImageTimer() const { return nextImageTimer; }

 private:
  void ShowIntro();
  ComicsScreen* CurrentScreen() const;
  static void SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool state);

  std::vector<engine::Ref<ComicsScreen>> screens;
  int screenIndex = 0;
  float nextImageTimer = 0.0f;
};

}  // namespace game
