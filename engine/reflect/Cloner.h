#pragma once
#include <optional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/reflect/CloneMap.h"

namespace engine {

class Scene;
class SceneObject;

// Copies object trees with their components and reflected field values. References that point inside the
// copied trees are remapped to the copies; references outside keep their targets. Only reflected fields are
// copied (other members keep what the constructor gave them), and only registered component types can be
// cloned: any other is left out with an error in the log.
//
// Lifecycle: the copies are built inactive, get all their values, and only then are set active like their
// originals, so each Awake and OnEnable already sees its fields and remapped references. Start follows before
// the copy's first Update, as for any new behaviour.
class Cloner {
 public:
  struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Result {
    std::vector<SceneObject*> roots;  // one per original, in order
    CloneMap map;                     // every original object and component to its copy
  };

  // Copies originals as one tree (references between them are remapped too) under parent, or as roots of
  // scene when parent is null. With a pose, each copy's world pose is set before it activates.
  static Result Clone(const std::vector<const SceneObject*>& originals, Scene& scene, SceneObject* parent,
                      const std::optional<Pose>& pose = std::nullopt);
};

}  // namespace engine
