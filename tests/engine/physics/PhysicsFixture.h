#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessFixture.h"

namespace physics_tests {

// A headless engine with the physics system plugged in, and builders for the usual test bodies.
class PhysicsFixture : public testing_support::HeadlessFixture {
 protected:
  PhysicsFixture() : physics(engine->AddSystem<engine::PhysicsSystem>()) {}

  // Layer names and the collision matrix are project-wide: every test starts from the built-in ones.
  void TearDown() override {
    testing_support::HeadlessFixture::TearDown();
    engine::PhysicsLayers::Reset();
  }

  engine::PhysicsWorld& World() { return physics.WorldFor(ActiveScene()); }

  // A static box whose top face is at y = topY.
  engine::SceneObject& Ground(float topY = 0.0f, const engine::Vector3& size = engine::Vector3(50.0f, 1.0f, 50.0f)) {
    engine::SceneObject& ground = Create("Ground");
    ground.GetTransform().SetPosition(engine::Vector3(0.0f, topY - 0.5f * size.y, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(size);
    return ground;
  }

  engine::RigidBody& Box(const std::string& name, const engine::Vector3& position, float mass = 1.0f,
                         const engine::Vector3& size = engine::Vector3(1.0f)) {
    engine::SceneObject& object = Create(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetMass(mass);
    return body;
  }

  engine::PhysicsSystem& physics;
};

// Records every contact callback it receives, one line per call: "<kind> <other object name>".
class ContactRecorder : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  std::vector<engine::Collision> collisions;  // values only: contacts are not kept

  void OnCollisionEnter(const engine::Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(engine::Collider& other) override {
    calls.push_back("TriggerEnter " + other.GetSceneObject().Name());
  }
  void OnTriggerStay(engine::Collider& other) override {
    calls.push_back("TriggerStay " + other.GetSceneObject().Name());
  }
  void OnTriggerExit(engine::Collider& other) override {
    calls.push_back("TriggerExit " + other.GetSceneObject().Name());
  }

 private:
  void Record(const char* kind, const engine::Collision& c) {
    calls.push_back(std::string(kind) + " " + c.sceneObject->Name());
    engine::Collision copy = c;
    copy.contacts = {};
    collisions.push_back(copy);
  }
};

}  // namespace physics_tests
