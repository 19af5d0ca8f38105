#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/reflect/DataAsset.h"
#include "engine/ui/SpriteShape.h"

namespace engine {

// A picture for interface images, authored as data: a size in pixels and primitives (rectangles, rounded
// rectangles, circles, rings, polygons) rasterised with smooth edges when its pixels are first asked for (a
// headless run that draws no interface never pays for it). The border keeps its corners unstretched when an
// image draws it sliced (rounded buttons of any size).
class Sprite : public DataAsset {
 public:
  static constexpr int SUBSAMPLES = 4;  // per pixel and axis, for the edges' coverage
  static constexpr int MAX_SIDE = 512;

  int width = 64;
  int height = 64;
  Vector4 border{0.0f};  // left, bottom, right, top, in pixels
  std::vector<SpriteShape> shapes;

  static void Reflect(TypeBuilder<Sprite>& type);
  void OnLoaded(LoadReport& report) override;

  // Rasterises the shapes again (after changing them in code), when the pixels are next asked for.
  void Rasterise();
  // RGBA8, top row first; straight (not premultiplied) alpha.
  const std::vector<uint8_t>& Pixels() const;
  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
  // Changes whenever the pixels do, so the atlas knows to pack it again.
  uint64_t Version() const { return version; }

 private:
  void RasteriseNow() const;

  // Filled on demand from the shapes: loading only checks them.
  mutable std::vector<uint8_t> pixels;
  mutable bool pixelsStale = false;
  uint64_t version = 0;
};

}  // namespace engine
