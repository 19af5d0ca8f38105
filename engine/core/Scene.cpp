/*
 * Builds, looks up and frees the tree of objects of one scene. Ownership runs downwards through
 * unique_ptr, from the scene to its roots and from each object to its children, while the parent
 * and scene pointers are plain back links that must change together with it. Find answers for
 * active objects alone and hands paths on to Transform::Find.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}

Scene::~Scene() {
  // Pop one root at a time: a component freed here may still ask its scene for the others.
  while (!roots.empty()) {
    // The root leaves the list before it is destroyed, so code running in its destructor never
    // meets a half-freed object in roots.
    std::unique_ptr<SceneObject> last = std::move(roots.back());
    roots.pop_back();
    last.reset();
  }
}

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent, bool active) {
  // A given parent decides the scene, even when this is called on another one.
  Scene& owningScene = parent ? parent->GetScene() : *this;
  auto object = std::make_unique<SceneObject>(owningScene, std::move(objectName));
  SceneObject& created = *object;
  created.activeSelf = active;
  // Set directly, without callbacks, since the object has no components yet; AttachComponent reads
  // this flag later to decide whether to wake a behaviour. An active object under an inactive
  // parent starts with activeSelf true and this false.
  created.activeInHierarchy = active && (parent ? parent->activeInHierarchy : true);
  if (parent) {
    created.parent = parent;
    parent->children.push_back(std::move(object));
  } else {
    roots.push_back(std::move(object));
  }
  created.transform.MarkWorldDirty();
  return created;
}

// The object must already be detached from its former owner. With three roots, index 1 puts it
// between the first and the second, while -1 or 3 appends it.
void Scene::AdoptRoot(std::unique_ptr<SceneObject> object, int index) {
  SceneObject& adopted = *object;
  adopted.parent = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= roots.size()) {
    roots.push_back(std::move(object));
  } else {
    roots.insert(roots.begin() + index, std::move(object));
  }
  if (adopted.scene != this) adopted.SetSceneRecursive(*this);
  adopted.transform.MarkWorldDirty();
}

namespace {
size_t CountBelow(const SceneObject& object) {
  size_t count = 1;
  for (const auto& child : object.Children()) count += CountBelow(*child);
  return count;
}

// An inactive object ends the search of its whole branch, since nothing below it can be active in
// the hierarchy.
SceneObject* FindActiveByName(const SceneObject& object, std::string_view name) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.Name() == name) return const_cast<SceneObject*>(&object);
  for (const auto& child : object.Children())
    if (SceneObject* found = FindActiveByName(*child, name)) return found;
  return nullptr;
}
}  // namespace

size_t Scene::ObjectCount() const {
  size_t count = 0;
  for (const auto& root : roots) count += CountBelow(*root);
  return count;
}

SceneObject* Scene::Find(std::string_view pathOrName) const {
  if (pathOrName.find('/') == std::string_view::npos) {
    for (const auto& root : roots)
      if (SceneObject* found = FindActiveByName(*root, pathOrName)) return found;
    return nullptr;
  }
  std::string_view path = pathOrName;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "/Root/Child/Leaf" gives rootName "Root" and rest "Child/Leaf"; "Root/" leaves rest empty and
  // means the root itself.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const auto& root : roots) {
    if (root->Name() != rootName) continue;
    SceneObject* found = rest.empty() ? root.get() : nullptr;
    if (!found) {
      if (Transform* below = root->GetTransform().Find(rest)) found = &below->GetSceneObject();
    }
    // Transform::Find ignores activity, so it is checked here. On a miss the loop goes on, as
    // several roots may share a name.
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

}  // namespace engine
