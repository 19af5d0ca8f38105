/*
 * Duplicates object trees in two passes. CopyTree builds the objects and components, noting each
 * pair in the clone map and each component in a pending list; Clone then seals the map, copies the
 * field values, and places and activates the roots. Field copying needs the finished map, and
 * activation needs the finished fields, so the steps cannot be reordered.
 */
#include "engine/reflect/Cloner.h"

#include <fmt/format.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Holds plain pointers, good just for the duration of one Clone call.
struct PendingCopy {
  const TypeInfo* type;
  const Component* original;
  Component* copy;
};

// An upper bound for reserving: removed and unregistered components are counted although CopyTree
// skips them. An object with two components and a child with one gives 3 + 2 = 5.
size_t CountBelow(const SceneObject& object) {
  size_t count = 1 + object.Components().size();
  for (const auto& child : object.Children()) count += CountBelow(*child);
  return count;
}

SceneObject& CopyTree(const SceneObject& original, Scene& scene, SceneObject* parent, bool active, CloneMap& map,
                      std::vector<PendingCopy>& pending) {
  SceneObject& copy = scene.CreateObject(original.Name(), parent, active);
  copy.SetTag(original.Tag());
  copy.SetLayer(original.Layer());
  Transform& transform = copy.GetTransform();
  const Transform& from = original.GetTransform();
  transform.SetLocalPosition(from.LocalPosition());
  transform.SetLocalRotation(from.LocalRotation());
  transform.SetLocalScale(from.LocalScale());
  map.Add(original, copy);
  for (const auto& component : original.Components()) {
    // A skipped component gets no map entry, so a reference to it in the copied fields still
    // points at the original.
    if (component->IsRemoved()) continue;
    const TypeInfo* type = TypeRegistry::Of(*component);
    if (!type || type->Kind() != TypeKind::Component) {
      Log::Error(fmt::format("Instantiate: the {} on {} was left out: its type is not registered",
                             component->TypeName(), original.Path()));
      continue;
    }
    std::unique_ptr<Component> made = type->CreateComponent();
    if (type->IsBehaviour())
      static_cast<Behaviour&>(*made).SetEnabled(static_cast<const Behaviour&>(*component).Enabled());
    // Ownership moves to the copy here, so the returned reference is used from now on; made is
    // empty.
    Component& attached = copy.AttachComponent(std::move(made));
    map.Add(*component, attached);
    pending.push_back({type, component.get(), &attached});
  }
  // Children take their own active flag at once, as the inactive root above them still keeps them
  // inactive in the scene.
  for (const auto& child : original.Children()) CopyTree(*child, scene, &copy, child->ActiveSelf(), map, pending);
  return copy;
}

}  // namespace

Cloner::Result Cloner::Clone(const std::vector<const SceneObject*>& originals, Scene& scene, SceneObject* parent,
                             const std::optional<Pose>& pose) {
  Result result;
  size_t count = 0;
  // The originals are dereferenced unchecked, so none may be null.
  for (const SceneObject* original : originals) count += CountBelow(*original);
  result.map.Reserve(count);
  std::vector<PendingCopy> pending;
  pending.reserve(count);
  // Every copy exists before any value is copied, so references anywhere in the trees can be remapped.
  for (const SceneObject* original : originals)
    result.roots.push_back(&CopyTree(*original, scene, parent, false, result.map, pending));
  result.map.Seal();
  for (const PendingCopy& item : pending)
    item.type->CopyFields(item.type->Address(*item.copy), item.type->Address(*item.original), result.map);
  // Roots activate one by one: the first wakes while later ones are still inactive and not yet
  // posed, though all fields are already copied.
  for (size_t i = 0; i < originals.size(); ++i) {
    SceneObject& root = *result.roots[i];
    // Every root gets this same pose; its scale stays as copied.
    if (pose) root.GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
    root.SetActive(originals[i]->ActiveSelf());
  }
  return result;
}

}  // namespace engine
