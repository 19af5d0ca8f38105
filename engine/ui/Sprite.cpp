/*
 * Checks a picture described by shapes and paints it into an RGBA8 buffer. OnLoaded validates the
 * fields and then calls Rasterise, which only marks the buffer stale and raises the version; the
 * painting itself runs in RasteriseNow, at the next Pixels call. Code that changes the size or
 * shapes directly must call Rasterise, or Pixels keeps returning the old picture.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Sprite::Reflect(TypeBuilder<Sprite>& type) {
  type.Field("width", &Sprite::width, 64)
      .Field("height", &Sprite::height, 64)
      .Field("border", &Sprite::border, Vector4(0.0f))
      .Field("shapes", &Sprite::shapes);
}

void Sprite::OnLoaded(LoadReport& report) {
  // A failed check returns before Rasterise, so the pixels are not marked stale and the version
  // stays as it was.
  if (width < 1 || width > MAX_SIDE) return report.Fail("width", "must be 1 to 512 pixels");
  if (height < 1 || height > MAX_SIDE) return report.Fail("height", "must be 1 to 512 pixels");
  if (border.x < 0.0f || border.y < 0.0f || border.z < 0.0f || border.w < 0.0f || border.x + border.z > width ||
      border.y + border.w > height)
    return report.Fail("border", "must be non-negative and fit inside the sprite");
  for (size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i].kind == SpriteShapeKind::Polygon && shapes[i].points.size() < 3)
      return report.Fail("shapes[" + std::to_string(i) + "].points", "a polygon needs at least 3 points");
  Rasterise();
}

void Sprite::Rasterise() {
  pixelsStale = true;
  ++version;
}

const std::vector<uint8_t>& Sprite::Pixels() const {
  if (pixelsStale) RasteriseNow();
  return pixels;
}

void Sprite::RasteriseNow() const {
  pixelsStale = false;
  // Fields set from code do not pass through OnLoaded, so the size is bounded again before it
  // determines the allocation.
  const int w = std::clamp(width, 1, MAX_SIDE);
  const int h = std::clamp(height, 1, MAX_SIDE);
  pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  constexpr float SAMPLE = 1.0f / SUBSAMPLES;
  constexpr float WEIGHT = 1.0f / (SUBSAMPLES * SUBSAMPLES);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Premultiplied sums over the subsamples, so edges blend without dark fringes.
      Vector4 sum(0.0f);
      for (int sy = 0; sy < SUBSAMPLES; ++sy) {
        for (int sx = 0; sx < SUBSAMPLES; ++sx) {
          // Samples sit at the centres of a 4 × 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
          // pixel on each axis.
          const Vector2 point(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * SAMPLE,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * SAMPLE);
          Vector4 sample(0.0f);
          for (const SpriteShape& shape : shapes) {
            if (!shape.Contains(point)) continue;
            if (shape.cutOut) {
              sample = Vector4(0.0f);
            } else {
              const float a = std::clamp(shape.color.a, 0.0f, 1.0f);
              // The shape goes over what earlier shapes left: half-transparent white on opaque
              // black gives (0.5, 0.5, 0.5, 1).
              sample = Vector4(Vector3(shape.color) * a, a) + sample * (1.0f - a);
            }
          }
          sum += sample * WEIGHT;
        }
      }
      const size_t row = static_cast<size_t>(h - 1 - y);  // stored top row first
      uint8_t* out = &pixels[(row * w + x) * 4];
      const float alpha = sum.a;
      // Dividing by alpha restores the straight colour: a pixel half covered by opaque red sums to
      // (0.5, 0, 0, 0.5) and is stored as 255, 0, 0, 128. An empty pixel must skip the division.
      const Vector3 straight = alpha > 0.0f ? Vector3(sum) / alpha : Vector3(0.0f);
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint8_t>(std::lround(std::clamp(straight[c], 0.0f, 1.0f) * 255.0f));
      out[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    }
  }
}

}  // namespace engine
