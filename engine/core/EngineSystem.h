#pragma once

namespace engine {

class Scene;

// A facility that plugs into the frame loop at its fixed points (input, physics, animation, rendering).
// Layers above the core (physics, render, platform, audio) provide them; the core calls them in frame order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // First in the frame: gather input and dispatch pointer events.
  virtual void PollInput() {}
  // Once per physics step, after every FixedUpdate: step the simulation and deliver its contacts.
  virtual void PhysicsStep(float stepSeconds) { (void)stepSeconds; }
  // After Update, before LateUpdate.
  virtual void Animate(float deltaSeconds) { (void)deltaSeconds; }
  virtual void Render() {}
  // A scene is about to be unloaded (its objects are still alive).
  virtual void SceneUnloading(Scene& scene) { (void)scene; }
};

}  // namespace engine
