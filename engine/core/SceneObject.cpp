#include "engine/core/SceneObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene(&scene), name(std::move(name)), transform(*this) {}

// Components go before children: a component may still look at its children while it is freed.
SceneObject::~SceneObject() {
  components.clear();
  children.clear();
}

std::string SceneObject::Path() const {
  std::string path = "/" + name;
  for (const SceneObject* up = parent; up; up = up->parent) path = "/" + up->name + path;
  return path;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  PropagateActivation(parent ? parent->activeInHierarchy : true);
}

void SceneObject::PropagateActivation(bool parentActiveInHierarchy) {
  const bool nowActive = parentActiveInHierarchy && activeSelf;
  if (nowActive == activeInHierarchy) return;
  activeInHierarchy = nowActive;
  if (nowActive) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  // Index loop: callbacks may add children (which start in the right state already).
  for (size_t i = 0; i < children.size(); ++i) children[i]->PropagateActivation(activeInHierarchy);
}

void SceneObject::ActivateComponents() {
  for (size_t i = 0; i < components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
    if (!behaviour || behaviour->destroyed) continue;
    if (!activeInHierarchy) return;  // an Awake or OnEnable deactivated us again
    if (!behaviour->awoken) behaviour->DoAwake();
    if (behaviour->enabled && activeInHierarchy && !behaviour->destroyed) behaviour->DoEnable();
  }
}

void SceneObject::DeactivateComponents() {
  for (size_t i = 0; i < components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
    if (!behaviour) continue;
    behaviour->DoDisable();
    behaviour->StopAllRoutines();
  }
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached.owner = this;
  components.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(&attached); behaviour && activeInHierarchy) {
    behaviour->DoAwake();
    if (behaviour->enabled && activeInHierarchy && !behaviour->destroyed) behaviour->DoEnable();
  }
  return attached;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  auto& siblings = parent ? parent->children : scene->roots;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      siblings.erase(it);
      parent = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void SceneObject::SetSceneRecursive(Scene& newScene) {
  scene = &newScene;
  for (const auto& child : children) child->SetSceneRecursive(newScene);
}

}  // namespace engine
