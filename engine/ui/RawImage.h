#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A picture a camera drew (a render texture) shown in its rectangle, tinted by its colour. uvRect picks the
// part of the texture shown, in fractions of it from its bottom left (x, y, width, height: [0, 0, 1, 1] the
// whole). Drawn in hierarchy order with the rest of its canvas, in a draw of its own.
class RawImage : public Graphic {
 public:
  std::string TypeName() const override { return "RawImage"; }

  Ref<RenderTexture> texture;
  Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  static void Reflect(TypeBuilder<RawImage>& type);

  UiRect UvRect() const { return {uvRect.x, uvRect.y, uvRect.z, uvRect.w}; }
  void SetUvRect(const UiRect& rect) { uvRect = Vector4(rect.x, rect.y, rect.width, rect.height); }

  // Nothing without a texture.
  void Populate(UiMesh& mesh, const UiDrawContext& context) override;
};

}  // namespace engine
