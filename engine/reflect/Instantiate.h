#pragma once
#include "engine/core/MathTypes.h"
#include "engine/reflect/Cloner.h"

namespace engine {

class Component;
class Prefab;
class SceneObject;

// Creates a copy of a prefab or of a live object tree (see Cloner for what is copied and remapped), under
// parent, or as a root of the active scene when parent is null. The copy keeps the original's name and local
// pose; the overloads with a position and rotation place it in the world instead. Returns null (with an error
// in the log) when there is no scene to put it in.
SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);

// Copies the component's whole object and returns the copy's counterpart of the component.
template <class T>
T* Instantiate(const T& component, SceneObject* parent = nullptr);

namespace reflect_detail {
Component* InstantiateComponent(const Component& component, SceneObject* parent);
}

template <class T>
T* Instantiate(const T& component, SceneObject* parent) {
  return static_cast<T*>(reflect_detail::InstantiateComponent(component, parent));
}

}  // namespace engine
