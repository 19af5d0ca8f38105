#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// The everyday object operations on the running engine, as game code calls them.
namespace engine {

// A new object in the active scene (or under parent, in parent's scene).
SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
void Destroy(SceneObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component);
void DontDestroyOnLoad(SceneObject& object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* engine = Engine::Current();
  return engine ? engine->Scenes().FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Engine* engine = Engine::Current();
  return engine ? engine->Scenes().FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
