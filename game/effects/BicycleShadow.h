#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// A blob shadow under the bicycle: each frame it lies on the ground below the bicycle, turned to the slope
// there, at full strength up to 0.73 m above the ground and gone from 2.73 m. Its renderer's material (its own
// copy) has the float property "_Alpha", the strength at rest.
class BicycleShadow : public engine::Behaviour {
 public:
  static constexpr const char* ALPHA_PROPERTY = "_Alpha";
  // Height above the ground (m) the shadow keeps full strength up to, and how much of it goes per metre above.
  static constexpr float FULL_STRENGTH_HEIGHT = 0.73f;
  static constexpr float FADE_PER_METRE = 0.5f;

  engine::Ref<engine::MeshRenderer> shadowRenderer;

  // The "_Alpha" for a bicycle that high above the ground (either way).
  static float AlphaAt(float heightAboveGround, float defaultAlpha);
  const engine::Vector3& Position() const { return position; }
  float DefaultAlpha() const { return defaultAlpha; }
  float Alpha() const;

  static void Reflect(engine::TypeBuilder<BicycleShadow>& type);
  std::string TypeName() const override { return "BicycleShadow"; }
  void Start() override;
  // After the bicycle has moved for the frame.
  void LateUpdate() override;

 private:
  engine::Vector3 position{0.0f};
  engine::Material* shadowMat = nullptr;
  float defaultAlpha = 1.0f;
};

}  // namespace game
