/*
 * Forwards each call to the engine found by Running(), which throws std::logic_error when there is
 * none. Creation goes to the active scene, destruction to the engine's deferred queues, and
 * persistence to the scene manager.
 */
#include "engine/core/Lifecycle.h"

#include <stdexcept>

namespace engine {
namespace {
Engine& Running() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("No engine is running: create an engine before any scene object");
  return *engine;
}
}  // namespace

SceneObject& CreateObject(std::string name, SceneObject* parent) {
  return Running().Scenes().ActiveScene().CreateObject(std::move(name), parent);
}

void Destroy(SceneObject& object, float delaySeconds) { Running().Destroy(object, delaySeconds); }

void Destroy(Component& component) { Running().Destroy(component); }

void DontDestroyOnLoad(SceneObject& object) { Running().Scenes().MarkPersistent(object); }

}  // namespace engine
