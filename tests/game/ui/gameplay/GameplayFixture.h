#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/gameplay/GameplayCanvas.h"
#include "game/ui/gameplay/GameplayScreens.h"
#include "game/ui/gameplay/LandedScreenController.h"
#include "game/ui/gameplay/RewardScreenController.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace gameplay_test {

// The flight scene on flat ground with the shipped gameplay screen over it, laid out for a 1920 × 1080 screen.
class GameplayFixture : public bicycle_test::FlightFixture {
 protected:
  bool WithWorld() const override { return false; }

  void SetUp() override {
    FlightFixture::SetUp();
    if (HasFatalFailure()) return;
    // As the app does: the screen, the benchmark overlay and the services screens over the built scene.
    screen = game::GameplayScreens::Build(registry, *bike);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(bike->gameplayCanvas.Get(), screen);
    canvas = screen->GetComponent<game::GameplayCanvas>();
    ASSERT_NE(canvas, nullptr);
    landed = canvas->landedScreen.Get();
    reward = canvas->rewardScreen.Get();
    ASSERT_NE(landed, nullptr);
    ASSERT_NE(reward, nullptr);
    Layout();
    Frames(1);
  }
  void TearDown() override {
    FlightFixture::TearDown();
    engine::LocalGameServices::SetActive(nullptr);
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }

  void Layout() { Layout(screenSize); }
  void Layout(engine::Vector2 size) {
    for (engine::Canvas* root : engine::Canvas::RootCanvasesInOrder()) root->UpdateLayout(size);
  }
  // Frames with the screen laid out before each, as the interface system does in its input stage.
  void UiFrames(int count, float seconds = FRAME) {
    for (int i = 0; i < count; ++i) {
      Layout();
      game::FlightSceneBuilder::RunFrame(*engine, seconds);
    }
  }
  // Runs frames for that much game time.
  void Seconds(float seconds) { UiFrames(static_cast<int>(std::lround(seconds / FRAME))); }

  engine::SceneObject& Object(const std::string& path) const {
    engine::Transform* found = screen->GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->GetSceneObject();
  }
  bool Active(const std::string& path) const { return Object(path).ActiveInHierarchy(); }
  template <class T>
  T& Get(const std::string& path) const {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  bool LandedShown() const { return landed->GetSceneObject().ActiveSelf(); }
  bool RewardShown() const { return reward->GetSceneObject().ActiveSelf(); }

  // The screen every frame's layout is made for.
  engine::Vector2 screenSize{1920.0f, 1080.0f};
  engine::SceneObject* screen = nullptr;
  game::GameplayCanvas* canvas = nullptr;
  game::LandedScreenController* landed = nullptr;
  game::RewardScreenController* reward = nullptr;
};

}  // namespace gameplay_test
