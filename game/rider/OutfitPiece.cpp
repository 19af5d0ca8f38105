/*
 * Makes a garment follow its bone without being its child. Awake turns the authored local pose
 * into an offset, and Follow reapplies that offset to the bone's current pose in LateUpdate.
 */
#include "game/rider/OutfitPiece.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void OutfitPiece::Reflect(engine::TypeBuilder<OutfitPiece>& type) {
  type.Field("bone", &OutfitPiece::bone).Field("hides", &OutfitPiece::hides);
}

void OutfitPiece::Awake() {
  // Must be read before Follow, which overwrites this transform.
  offsetPosition = GetTransform().LocalPosition();
  offsetRotation = GetTransform().LocalRotation();
  Follow();
}

void OutfitPiece::OnEnable() {
  SetCoveredVisible(false);
  // Places the garment at once instead of leaving it at its old pose until LateUpdate.
  Follow();
}

void OutfitPiece::OnDisable() { SetCoveredVisible(true); }

void OutfitPiece::SetCoveredVisible(bool visible) const {
  for (const engine::Ref<engine::SceneObject>& covered : hides)
    if (const engine::SceneObject* object = covered.Get())
      for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(visible);
}

void OutfitPiece::LateUpdate() { Follow(); }

void OutfitPiece::Follow() {
  const engine::SceneObject* target = bone.Get();
  if (!target) return;
  const engine::Transform& b = target->GetTransform();
  // The offset rotation applies first, then the bone's; swapping the factors would turn the
  // garment about the wrong axes.
  GetTransform().SetPositionAndRotation(b.TransformPoint(offsetPosition), b.Rotation() * offsetRotation);
}

}  // namespace game
