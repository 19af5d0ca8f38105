#include "engine/physics/HeightFieldShape.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

constexpr int Y_UP = 1;

// Bullet's grid index of a local coordinate: rounds half away from zero, in double precision as Bullet does.
int Quantized(float value) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): Bullet's own expression, kept so that the indices agree with it
  if (value < 0.0) return static_cast<int>(value - 0.5);
  return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings): as above
}

// Bullet's order of comparisons, so that equal heights resolve alike.
btHeightfieldTerrainShape::Range MinMax(float a, float b, float c) {
  using Range = btHeightfieldTerrainShape::Range;
  if (a > b) {
    if (b > c) return Range(c, a);
    if (a > c) return Range(b, a);
    return Range(b, c);
  }
  if (a > c) return Range(c, b);
  if (b > c) return Range(a, b);
  return Range(a, c);
}

}  // namespace

HeightFieldShape::HeightFieldShape(int width, int length, const float* samples, float minHeight, float maxHeight)
    : btHeightfieldTerrainShape(width, length, samples, minHeight, maxHeight, Y_UP, false) {}

void HeightFieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
  if (m_heightDataType != PHY_FLOAT || m_upAxis != Y_UP || m_flipQuadEdges || m_useDiamondSubdivision ||
      m_useZigzagSubdivision || m_flipTriangleWinding) {
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  // The cell range exactly as Bullet finds it: the box in unscaled local space, clamped, rounded, widened by one.
  const btVector3 inverseScale(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
  btVector3 localMin = aabbMin * inverseScale + m_localOrigin;
  btVector3 localMax = aabbMax * inverseScale + m_localOrigin;
  localMin.setMax(m_localAabbMin);
  localMin.setMin(m_localAabbMax);
  localMax.setMax(m_localAabbMin);
  localMax.setMin(m_localAabbMax);
  const int startX = std::max(0, Quantized(localMin.getX()) - 1);
  const int endX = std::min(m_heightStickWidth - 1, Quantized(localMax.getX()) + 1);
  const int startJ = std::max(0, Quantized(localMin.getZ()) - 1);
  const int endJ = std::min(m_heightStickLength - 1, Quantized(localMax.getZ()) + 1);

  const Range box(aabbMin[Y_UP], aabbMax[Y_UP]);
  const float originY = m_localOrigin.getY();
  const btVector3& scale = m_localScaling;
  const float halfWidth = -m_width / btScalar(2.0);
  const float halfLength = -m_length / btScalar(2.0);
  // A vertex as Bullet's getVertex makes it.
  const auto vertex = [&](int x, int j, float height) {
    btVector3 v(halfWidth + static_cast<float>(x), height - originY, halfLength + static_cast<float>(j));
    return v * scale;
  };
  for (int j = startJ; j < endJ; ++j) {
    const float* near = m_heightfieldDataFloat + static_cast<ptrdiff_t>(j) * m_heightStickWidth;
    const float* far = near + m_heightStickWidth;
    for (int x = startX; x < endX; ++x) {
      // The vertex heights of the four corners. Both triangles are culled by a range within these, so a cell
      // entirely above or below the box hands on nothing.
      const float y00 = (near[x] - originY) * scale.getY();
      const float y01 = (far[x] - originY) * scale.getY();
      const float y10 = (near[x + 1] - originY) * scale.getY();
      const float y11 = (far[x + 1] - originY) * scale.getY();
      const float low = std::min(std::min(y00, y01), std::min(y10, y11));
      const float high = std::max(std::max(y00, y01), std::max(y10, y11));
      if (!Range(low, high).overlaps(box)) continue;

      btVector3 vertices[3] = {vertex(x, j, near[x]), vertex(x, j + 1, far[x]), vertex(x + 1, j, near[x + 1])};
      Range up = MinMax(vertices[0][Y_UP], vertices[1][Y_UP], vertices[2][Y_UP]);
      if (up.overlaps(box)) callback->processTriangle(vertices, 2 * x, j);
      // The second triangle shares the edge from (x, j + 1) to (x + 1, j); its range is the whole cell's.
      vertices[0] = vertices[2];
      vertices[2] = vertex(x + 1, j + 1, far[x + 1]);
      up.min = btMin(up.min, vertices[2][Y_UP]);
      up.max = btMax(up.max, vertices[2][Y_UP]);
      if (up.overlaps(box)) callback->processTriangle(vertices, 2 * x + 1, j);
    }
  }
}

void HeightFieldShape::BuildAccelerator(int chunkSize) {
  if (m_heightDataType != PHY_FLOAT || chunkSize <= 0) {
    buildAccelerator(chunkSize);
    return;
  }
  // Bullet's grid of chunks, each over its samples and one more on either axis (chunks share their borders).
  m_vboundsChunkSize = chunkSize;
  const int chunksX = (m_heightStickWidth + chunkSize - 1) / chunkSize;
  const int chunksZ = (m_heightStickLength + chunkSize - 1) / chunkSize;
  if (m_vboundsGridWidth != chunksX || m_vboundsGridLength != chunksZ) {
    clearAccelerator();
    m_vboundsGridWidth = chunksX;
    m_vboundsGridLength = chunksZ;
  }
  if (chunksX == 0 || chunksZ == 0) return;
  m_vboundsGrid.resize(chunksX * chunksZ);
  for (int cz = 0; cz < chunksZ; ++cz) {
    const int z0 = cz * chunkSize;
    const int zEnd = std::min(z0 + chunkSize + 1, m_heightStickLength);
    for (int cx = 0; cx < chunksX; ++cx) {
      const int x0 = cx * chunkSize;
      const int xEnd = std::min(x0 + chunkSize + 1, m_heightStickWidth);
      Range range;
      range.min = m_heightfieldDataFloat[static_cast<ptrdiff_t>(z0) * m_heightStickWidth + x0];
      range.max = range.min;
      for (int z = z0; z < zEnd; ++z) {
        const float* row = m_heightfieldDataFloat + static_cast<ptrdiff_t>(z) * m_heightStickWidth;
        for (int x = x0; x < xEnd; ++x) {
          // Bullet's comparisons: a new low is not also tried as a high.
          const float height = row[x];
          if (height < range.min) {
            range.min = height;
          } else if (height > range.max) {
            range.max = height;
          }
        }
      }
      m_vboundsGrid[cx + cz * chunksX] = range;
    }
  }
}

}  // namespace engine
