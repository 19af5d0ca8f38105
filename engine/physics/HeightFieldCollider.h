#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A terrain surface from a square grid of heights. The object's position is the grid's corner: sample
// (column i, row j) lies at local (i / (resolution − 1) × size.x, heights[j × resolution + i] × size.y,
// j / (resolution − 1) × size.z), so heights are normalised (0..1) and rows run along z. `center` is not used.
// Static, or on a kinematic body only.
class HeightFieldCollider : public Collider {
 public:
  int resolution = 0;
  Vector3 size{1.0f};
  std::vector<float> heights;

  // Takes resolution × resolution samples (rows along z); refuses (logs) a grid of the wrong length or a
  // resolution below 2.
  bool SetHeights(int gridResolution, const Vector3& terrainSize, std::vector<float> samples);
  int Resolution() const { return resolution; }
  const Vector3& Size() const { return size; }
  const std::vector<float>& Heights() const { return heights; }
  // The surface height (local y, before scale) at local x and z by the same triangles the physics uses; 0
  // outside the grid.
  float SampleHeight(float localX, float localZ) const;

  ~HeightFieldCollider() override;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  bool IsConvex() const override { return false; }
  float Volume(const Vector3& scale) const override;
  Vector3 ShapeOffset(const Vector3& scale) const override;

 private:
  bool Valid() const;
  // The shape reads the samples in place: they live here, copied when the shape is built.
  mutable std::vector<float> shapeSamples;
  mutable float sampleMin = 0.0f;
  mutable float sampleMax = 0.0f;
};

}  // namespace engine
