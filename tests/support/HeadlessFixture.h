#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

// A fresh engine per test with the log captured (and kept off the console): build a scene in code or from
// content, then step frames and physics steps deterministically.
class HeadlessFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 30.0f;

  HeadlessFixture() : engine(std::make_unique<engine::Engine>()) {}

  // The engine goes first, while the test's own members (which its callbacks may touch) still live.
  void TearDown() override { engine.reset(); }

  engine::Scene& ActiveScene() { return engine->Scenes().ActiveScene(); }
  engine::SceneObject& Create(std::string name, engine::SceneObject* parent = nullptr, bool active = true) {
    return ActiveScene().CreateObject(std::move(name), parent, active);
  }
  void StepFrames(int count, float frameSeconds = FRAME) { engine->RunFrames(count, frameSeconds); }
  // Frames of exactly one physics step each.
  void StepPhysics(int steps) { engine->RunFrames(steps, engine::Time::FIXED_DELTA_TIME); }

  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
