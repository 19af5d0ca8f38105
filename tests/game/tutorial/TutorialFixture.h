#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Constants.h"
#include "game/tutorial/BaseTutorialStep.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialObject.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace tutorial_test {

// The flight scene on flat ground with the shipped gameplay screen and its tutorial, touched through an event
// system as a player's fingers would (each finger held until released).
class TutorialFixture : public gameplay_test::GameplayFixture {
 protected:
  static constexpr const char* LEAN_UP = "Safe/Controls/LeanUp";
  static constexpr const char* LEAN_DOWN = "Safe/Controls/LeanDown";
  static constexpr const char* PEDAL = "Safe/Controls/PedalTrack/Pedal";
  static constexpr const char* SPEED_PANEL = "Safe/Controls/PedalTrack";
  static constexpr const char* DESTINATION = "Safe/Controls/PedalTrack/PedalDestination";
  static constexpr const char* ENERGY_BAR = "Safe/EnergyBar";

  void SetUp() override {
    GameplayFixture::SetUp();
    if (HasFatalFailure()) return;
    manager = game::TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    GameplayFixture::TearDown();
  }

  game::BaseTutorialStep* Step() const { return manager->CurrentStep(); }
  std::string StepType() const { return Step() ? Step()->TypeName() : std::string(); }
  bool StepRunning() const { return Step() && Step()->IsRunning(); }
  int Stored() const { return engine::PlayerStore::GetInt(game::Constants::KEY_COMPLETED_TUT_INDEX, 0); }

  // The tutorial as if that many steps had been completed, from the next bicycle reset on.
  void StartAfter(int completed) {
    engine::PlayerStore::SetInt(game::Constants::KEY_COMPLETED_TUT_INDEX, completed);
    ResetBehindFade();
  }
  // Frames until the condition holds, within that much game time (or unscaled time, while the game stands).
  bool UiUntil(const std::function<bool()>& condition, float seconds) {
    const float end = engine::Time::UnscaledTime() + seconds;
    while (engine::Time::UnscaledTime() < end) {
      if (condition()) return true;
      UiFrames(1);
    }
    return condition();
  }

  engine::Vector2 Centre(const std::string& path) const {
    return Get<engine::RectTransform>(path).ScreenRect().Center();
  }
  // A finger down on the element (laid out as drawn now), and up again.
  void Press(const std::string& path, int finger = 0) { Finger(finger, Centre(path), engine::TouchPhase::Began); }
  void Release(int finger = 0) { Finger(finger, fingers[finger], engine::TouchPhase::Ended); }
  void Tap(const std::string& path, int finger = 0) {
    Press(path, finger);
    UiFrames(1);
    Release(finger);
  }
  // One frame of touches: this finger's change, and every other finger still down where it is.
  void Finger(int finger, engine::Vector2 position, engine::TouchPhase phase) {
    Layout();
    fingers[finger] = position;
    down[finger] = phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
    std::vector<engine::Touch> touches;
    for (int other = 0; other < FINGERS; ++other) {
      if (other != finger && !down[other]) continue;
      engine::Touch touch;
      touch.fingerId = other;
      touch.position = fingers[other];
      touch.phase = other == finger ? phase : engine::TouchPhase::Stationary;
      touches.push_back(touch);
    }
    events.Process(touches);
  }
  // The pedal icon dragged up its track to the propeller, a frame per move; the finger goes a little past it, as
  // the icon only starts to follow once the drag has begun.
  void DragPedalToPropeller(int finger = 0) {
    Press(PEDAL, finger);
    const engine::Vector2 target = Centre(DESTINATION) + engine::Vector2(0.0f, 120.0f);
    for (engine::Vector2 at = fingers[finger]; at.y < target.y;) {
      at.y = std::min(at.y + 60.0f, target.y);
      Finger(finger, at, engine::TouchPhase::Moved);
      UiFrames(1);
    }
    Release(finger);
  }

  // Held still high above the ground: in the air for as long as the test likes.
  void Aloft() {
    body->SetIsKinematic(true);
    bike->GetTransform().SetPositionAndRotation(engine::Vector3(bike->GetTransform().Position().x, 200.0f, 50.0f),
                                                engine::Rotation::Identity());
    Steps(3);
    ASSERT_TRUE(bike->IsInAir());
  }

  bool Highlighted(const std::string& path) const {
    const engine::Canvas* layer = Object(path).GetComponent<engine::Canvas>();
    return layer && layer->overrideSorting && layer->sortingOrder == game::TutorialObject::HIGHLIGHT_SORTING_ORDER;
  }

  static constexpr int FINGERS = 4;
  engine::EventSystem events;
  engine::Vector2 fingers[FINGERS]{};
  bool down[FINGERS]{};
  game::TutorialManager* manager = nullptr;
};

}  // namespace tutorial_test
