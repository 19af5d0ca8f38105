/*
 * Makes copies of prefabs, objects and components, all through CloneOne, which picks the target
 * scene and hands the work to Cloner. The overloads differ only in where the original comes from
 * and whether a pose is given. Each of them returns null when no copy was made.
 */
#include "engine/reflect/Instantiate.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Prefab.h"

namespace engine {
namespace {

// A parent decides the scene, since the copy goes below it; the running engine's active scene is
// used only without one.
Scene* TargetScene(SceneObject* parent) {
  if (parent) return &parent->GetScene();
  if (Engine* engine = Engine::Current()) return &engine->Scenes().ActiveScene();
  Log::Error("Instantiate: no engine is running and no parent was given, so there is no scene to put the copy in");
  return nullptr;
}

Cloner::Result CloneOne(const SceneObject& original, SceneObject* parent, const std::optional<Cloner::Pose>& pose) {
  Scene* scene = TargetScene(parent);
  // An empty result stands for "no scene", which RootOf and InstantiateComponent both turn into
  // null.
  if (!scene) return {};
  return Cloner::Clone({&original}, *scene, parent, pose);
}

SceneObject* RootOf(const Cloner::Result& result) { return result.roots.empty() ? nullptr : result.roots.front(); }

}  // namespace

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent) { return Instantiate(prefab.Root(), parent); }

SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
  return Instantiate(prefab.Root(), position, rotation, parent);
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  return RootOf(CloneOne(original, parent, std::nullopt));
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
  return RootOf(CloneOne(original, parent, Cloner::Pose{position, rotation}));
}

namespace reflect_detail {
// Copies the whole object the component sits on, then uses the clone's map to find the matching
// component in the copy.
Component* InstantiateComponent(const Component& component, SceneObject* parent) {
  const Cloner::Result result = CloneOne(component.GetSceneObject(), parent, std::nullopt);
  if (result.roots.empty()) return nullptr;
  Object* copy = result.map.Remap(const_cast<Component*>(&component));
  // Getting the same pointer back means the map holds no copy of this component. Null is returned
  // then, so the caller does not change the original by mistake.
  return copy == &component ? nullptr : static_cast<Component*>(copy);
}
}  // namespace reflect_detail

}  // namespace engine
