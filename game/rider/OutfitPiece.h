#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// One garment of an outfit, worn on a bone of the rider. An outfit is one object that is shown or hidden as a
// whole, while its garments sit on different bones: each garment keeps its authored pose relative to its bone
// after the bones have moved (animation, limb solvers, the ragdoll). Headgear hides what it covers (the cap,
// the hair) while it is worn.
class OutfitPiece : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> bone;
  // Objects whose renderers are off while this garment is shown, and on again when it is put away.
  std::vector<engine::Ref<engine::SceneObject>> hides;

  static void Reflect(engine::TypeBuilder<OutfitPiece>& type);
  std::string TypeName() const override { return "OutfitPiece"; }
  // After everything that moves the bones late in the frame (the rider's neck look, the cameras).
  int ExecutionOrder() const override { return 500; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Follow();
  void SetCoveredVisible(bool visible) const;

  // The authored pose, read as the pose relative to the bone.
  engine::Vector3 offsetPosition{0.0f};
  engine::Quaternion offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
