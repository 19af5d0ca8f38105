#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of a scene: name, tag, layer, active flag, a transform and an ordered list of components. It owns its
// components and its children (in sibling order); its scene owns the roots.
class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string newTag) { tag = std::move(newTag); }
  bool CompareTag(std::string_view other) const { return tag == other; }
  int Layer() const { return layer; }
  void SetLayer(int newLayer) { layer = newLayer; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Activation cascades: behaviours below get Awake (first time), OnEnable or OnDisable as their objects
  // become active or inactive in the hierarchy.
  void SetActive(bool active);

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Scene& GetScene() const { return *scene; }
  SceneObject* Parent() const { return parent; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }
  // The path of names from the root, "/Root/Child/Grandchild", for messages.
  std::string Path() const;

  // Counts the times any object moved to another scene (kept across a load, or re-parented under an object
  // of another scene), so that per-scene bookkeeping can tell cheaply that nothing moved since it last looked.
  static uint64_t SceneMoves();

  // Marked by Destroy; the object lives on until the end of the frame.
  bool IsDestroyed() const { return destroyPending; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    // Behaviours (which include Behaviour.h) learn which passes their type takes part in.
    if constexpr (requires { T::template DeclarePasses<T>(added); }) T::template DeclarePasses<T>(added);
    AttachComponent(std::move(component));
    return added;
  }
  // For loaders that create components by type name.
  Component& AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components)
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsRemoved()) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components)
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsRemoved()) found.push_back(match);
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* object = this; object; object = object->parent)
      if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Transform;
  friend class Engine;
  friend class Behaviour;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& component : components)
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsRemoved()) found.push_back(match);
    for (const auto& child : children) child->CollectInChildren(found, includeInactive);
  }

  void PropagateActivation(bool parentActiveInHierarchy);
  void MarkActivation(bool parentActiveInHierarchy, std::vector<SceneObject*>& changed);
  void ActivateComponents();
  void DeactivateComponents();
  std::unique_ptr<SceneObject> DetachFromOwner();
  void SetSceneRecursive(Scene& newScene);

  Scene* scene;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroyPending = false;
  Transform transform;
  SceneObject* parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine

template <class T>
T* engine::Component::GetComponent() const {
  return owner->GetComponent<T>();
}
