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
  for (const SceneObject* up = parent; up; up = up->parent) path.insert(0, up->name).insert(0, 1, '/');
  return path;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  PropagateActivation(parent ? parent->activeInHierarchy : true);
}

void SceneObject::PropagateActivation(bool parentActiveInHierarchy) {
  // The whole subtree's state first, callbacks after: a component woken on a parent already sees its
  // children as active, the way a prefab's root expects to find its parts.
  std::vector<SceneObject*> changed;
  MarkActivation(parentActiveInHierarchy, changed);
  if (changed.empty()) return;
  const bool activating = changed.front()->activeInHierarchy;
  for (SceneObject* object : changed) {
    // A callback before this one may have switched the object back (an Awake deactivating a child).
    if (object->activeInHierarchy != activating) continue;
    if (activating) {
      object->ActivateComponents();
    } else {
      object->DeactivateComponents();
    }
  }
}

void SceneObject::MarkActivation(bool parentActiveInHierarchy, std::vector<SceneObject*>& changed) {
  const bool nowActive = parentActiveInHierarchy && activeSelf;
  if (nowActive == activeInHierarchy) return;
  activeInHierarchy = nowActive;
  changed.push_back(this);
  for (const auto& child : children) child->MarkActivation(activeInHierarchy, changed);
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

namespace {
uint64_t sceneMoves = 0;
}  // namespace

uint64_t SceneObject::SceneMoves() { return sceneMoves; }

void SceneObject::SetSceneRecursive(Scene& newScene) {
  if (scene != &newScene) ++sceneMoves;
  scene = &newScene;
  for (const auto& child : children) child->SetSceneRecursive(newScene);
}

}  // namespace engine
