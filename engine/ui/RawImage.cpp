/*
 * Draws a render texture as a single textured quad over the object's rectangle. Populate adds
 * nothing when the texture or RectTransform is missing, the rectangle is empty or the final alpha
 * is not positive.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

void RawImage::Reflect(TypeBuilder<RawImage>& type) {
  type.Base<Graphic>()
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect, Vector4(0.0f, 0.0f, 1.0f, 1.0f));
}

void RawImage::Populate(UiMesh& mesh, const UiDrawContext& context) {
  const RenderTexture* shown = texture.Get();
  const RectTransform* rectTransform = GetRectTransform();
  if (!shown || !rectTransform) return;
  const UiRect rect = rectTransform->Rect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  // The groups' alpha scales only the alpha channel; the colour channels keep the graphic's tinted
  // colour.
  const Color drawColor = DrawColor() * Color(1.0f, 1.0f, 1.0f, context.alpha);
  if (drawColor.a <= 0.0f) return;
  const Matrix4& toWorld = GetTransform().LocalToWorldMatrix();
  auto toScreen = [&](const Vector2& local) { return Vector2(toWorld * Vector4(local, 0.0f, 1.0f)); };
  const Vector2 corners[4] = {toScreen(rect.Min()), toScreen({rect.x, rect.YMax()}), toScreen(rect.Max()),
                              toScreen({rect.XMax(), rect.y})};
  // Texture v runs up, as the rect's y does.
  const UiRect uv = UvRect();
  // Listed in the corners' order, bottom-left, top-left, top-right, bottom-right, and without the
  // vertical flip that Image needs for its atlas rows. Both arrays must change together.
  const Vector2 uvs[4] = {uv.Min(), {uv.x, uv.YMax()}, uv.Max(), {uv.XMax(), uv.y}};
  mesh.AddTexturedQuad(corners, uvs, drawColor, *shown);
}

}  // namespace engine
