#pragma once
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A capsule around `center` along a local axis; `height` is the full length, end caps included (a height
// below twice the radius gives a sphere).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<CapsuleCollider>& type);

  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  CapsuleDirection Direction() const { return direction; }
  void SetDirection(CapsuleDirection value);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  void Dimensions(const Vector3& scale, float& scaledRadius, float& cylinderLength) const;
};

}  // namespace engine
