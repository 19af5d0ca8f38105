#pragma once
// Internal to the physics folder (and its tests): it includes Bullet.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine {

// Bullet's height field (float samples, y up, the default split) with a faster triangle walk. Contacts ask for
// the triangles under a small box, and Bullet builds all four corners of every cell in that range before it
// culls by height; this reads the samples in place and skips a cell whose corners all lie above or below the
// box before it makes a vertex. The triangles handed on, their vertices and their order are Bullet's own, bit
// for bit, so contacts come out the same. Ray casts keep Bullet's accelerated walk over the same chunk ranges.
class HeightFieldShape : public btHeightfieldTerrainShape {
 public:
  // Bullet's float constructor (the legacy one reads PHY_FLOAT as btScalar, which is wrong in a double build),
  // y up, no flipped edges. The samples are read in place: they must outlive the shape.
  HeightFieldShape(int width, int length, const float* samples, float minHeight, float maxHeight);

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;
  // Bullet's buildAccelerator (the height range of each chunk, for ray casts), the same ranges from the samples
  // read in place rather than one virtual call per sample.
  void BuildAccelerator(int chunkSize);
};

}  // namespace engine
