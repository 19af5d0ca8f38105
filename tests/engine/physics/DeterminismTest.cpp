/*
 * Runs the busy scene from scratch several times and compares the final state hashes bit for bit.
 * Each run boils down to an Outcome of plain values, because the body pointers die with the run's
 * engine. The remaining checks rule out an empty match, such as two runs that both blew up or
 * never moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/BusyScene.h"

namespace physics_tests {
namespace {

struct Outcome {
  uint64_t hash;
  float carX;
  bool finite;
  bool contained;
};

// A fresh engine per run: nothing carries over but what the scene is built from.
Outcome RunBusyScene(int steps, float driverStrength) {
  engine::LogCapture log;
  engine::Engine engine;
  engine.AddSystem<engine::PhysicsSystem>();
  busy_scene::Handles handles = busy_scene::Build(engine.Scenes().ActiveScene(), driverStrength);
  // Read before stepping, so carX is a displacement, not a position.
  const float carStart = handles.driver->car->GetTransform().Position().x;
  engine.RunFrames(steps, engine::Time::FIXED_DELTA_TIME);
  Outcome outcome{busy_scene::StateHash(handles), handles.driver->car->GetTransform().Position().x - carStart, true,
                  true};
  for (const engine::RigidBody* body : handles.bodies) {
    const engine::Vector3 p = body->GetTransform().Position();
    outcome.finite = outcome.finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    // 100 is half of TERRAIN_SIZE, and the terrain never dips below -4.5, so -20 is reached only
    // by falling past it.
    outcome.contained = outcome.contained && std::abs(p.x) < 100.0f && std::abs(p.z) < 100.0f && p.y > -20.0f;
  }
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  return outcome;
}

TEST(PhysicsDeterminism, TwoRunsOfTheBusySceneEndBitIdentical) {
  const Outcome first = RunBusyScene(1000, 1.0f);
  const Outcome second = RunBusyScene(1000, 1.0f);
  EXPECT_EQ(first.hash, second.hash);
  RecordProperty("StateHash", std::to_string(first.hash));
  EXPECT_TRUE(first.finite);
  EXPECT_TRUE(first.contained) << "something fell through the ground or flew off";
  // The scene was busy: the car drove.
  EXPECT_GT(std::abs(first.carX), 2.0f);
  // The hash sees the state: a different input ends elsewhere.
  EXPECT_NE(RunBusyScene(1000, 0.5f).hash, first.hash);
}

}  // namespace
}  // namespace physics_tests
