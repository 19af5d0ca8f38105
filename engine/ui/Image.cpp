/*
 * Turns an image's settings into mesh geometry. Populate takes the rectangle from DrawRect and the
 * sprite's texels (a white area without a sprite), then emits nine quads for a sliced sprite with
 * a border, a cropped quad for a straight fill, a fan for a radial fill, or else one plain quad.
 * Shapes are built in the object's own space and moved into the mesh's space at the last step, so
 * texel lookups do not depend on rotation or scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiResources.h"

namespace engine {
namespace {
constexpr float PI = 3.14159265358979f;

// Texel coordinates of a point of the rect (atlas rows run top down, the rect's y up).
Vector2 TexelAt(const UiRect& rect, const UiRect& texels, const Vector2& point) {
  // An empty side maps to fraction 0 instead of dividing by zero.
  const float u = rect.width > 0.0f ? (point.x - rect.x) / rect.width : 0.0f;
  const float v = rect.height > 0.0f ? (point.y - rect.y) / rect.height : 0.0f;
  return {texels.x + u * texels.width, texels.YMax() - v * texels.height};
}
}  // namespace

void Image::Reflect(TypeBuilder<Image>& type) {
  type.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type, ImageType::Simple)
      .Field("fillMethod", &Image::fillMethod, FillMethod::Horizontal)
      .Field("fillOrigin", &Image::fillOrigin, 0)
      .Field("fillClockwise", &Image::fillClockwise, true)
      .Field("fillAmount", &Image::fillAmount, 1.0f)
      .Field("preserveAspect", &Image::preserveAspect, false);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

UiRect Image::DrawRect() const {
  const RectTransform* rectTransform = GetRectTransform();
  if (!rectTransform) return {};
  UiRect rect = rectTransform->Rect();
  const Sprite* shown = sprite.Get();
  if (preserveAspect && shown && rect.width > 0.0f && rect.height > 0.0f) {
    const float aspect = shown->Aspect();
    // The rect is too wide for the sprite, so the height stays and the width shrinks. With a 200 ×
    // 100 rect and aspect 1 the width becomes 100 and x moves right by 50, which keeps it centred.
    if (rect.width / rect.height > aspect) {
      const float width = rect.height * aspect;
      rect.x += 0.5f * (rect.width - width);
      rect.width = width;
    } else {
      const float height = rect.width / aspect;
      rect.y += 0.5f * (rect.height - height);
      rect.height = height;
    }
  }
  return rect;
}

void Image::Populate(UiMesh& mesh, const UiDrawContext& context) {
  const UiRect rect = DrawRect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const Sprite* shown = sprite.Get();
  const UiRect texels = shown ? context.resources->Sprites().Find(*shown) : context.resources->Sprites().White();
  const Color drawColor = DrawColor() * Color(1.0f, 1.0f, 1.0f, context.alpha);
  if (drawColor.a <= 0.0f) return;
  const Matrix4 toMesh = context.worldToMesh * GetTransform().LocalToWorldMatrix();
  auto toScreen = [&](const Vector2& local) { return Vector2(toMesh * Vector4(local, 0.0f, 1.0f)); };
  // Corners run bottom-left, top-left, top-right, bottom-right. The uvs follow the same order, so
  // the bottom corners take the texels' YMax; changing one order without the other twists the
  // picture.
  auto addQuad = [&](const UiRect& part, const UiRect& partTexels) {
    const Vector2 corners[4] = {toScreen(part.Min()), toScreen({part.x, part.YMax()}), toScreen(part.Max()),
                                toScreen({part.XMax(), part.y})};
    const Vector2 uvs[4] = {
        {partTexels.x, partTexels.YMax()}, partTexels.Min(), {partTexels.XMax(), partTexels.y}, partTexels.Max()};
    mesh.AddQuad(corners, uvs, drawColor, UiPage::Sprite);
  };

  if (type == ImageType::Sliced && shown && shown->border != Vector4(0.0f)) {
    // Nine parts; borders shrink together when the rect is smaller than they are.
    Vector4 border = shown->border;  // left, bottom, right, top
    // Borders of 20 and 20 in a rect 30 wide give 30 / 40 = 0.75, so each is drawn 15 wide and the
    // middle column vanishes. The 1e-6 floor covers a sprite without borders on this axis.
    const float shrinkX = std::min(1.0f, rect.width / std::max(border.x + border.z, 1e-6f));
    const float shrinkY = std::min(1.0f, rect.height / std::max(border.y + border.w, 1e-6f));
    const float xs[4] = {rect.x, rect.x + border.x * shrinkX, rect.XMax() - border.z * shrinkX, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + border.y * shrinkY, rect.YMax() - border.w * shrinkY, rect.YMax()};
    // Texel borders are not shrunk: a squeezed corner still shows its whole part of the sprite.
    const float us[4] = {texels.x, texels.x + border.x, texels.XMax() - border.z, texels.XMax()};
    // Texel rows run top down: the rect's bottom is the texels' last row.
    const float vs[4] = {texels.YMax(), texels.YMax() - border.y, texels.y + border.w, texels.y};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const UiRect part{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
        if (part.width <= 0.0f || part.height <= 0.0f) continue;
        addQuad(part, UiRect{us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]});
      }
    }
    return;
  }

  if (type != ImageType::Filled) {
    addQuad(rect, texels);
    return;
  }
  // fillAmount is a public, reflected field, so it can be set without passing through
  // SetFillAmount's clamp.
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    UiRect part = rect;
    if (fillMethod == FillMethod::Horizontal) {
      // The quad and its texels are cropped together, so the sprite is revealed and not squeezed.
      // A rect 200 wide at 0.25 draws 50 units: the left ones, or the right ones when fillOrigin
      // is 1.
      part.width = rect.width * amount;
      if (fillOrigin == 1) part.x = rect.XMax() - part.width;
    } else {
      part.height = rect.height * amount;
      if (fillOrigin == 1) part.y = rect.YMax() - part.height;
    }
    const Vector2 low = TexelAt(rect, texels, part.Min());
    const Vector2 high = TexelAt(rect, texels, part.Max());
    // Min is the part's bottom and so has the larger texel row; the texel rect therefore starts at
    // high.y.
    addQuad(part, UiRect{low.x, high.y, high.x - low.x, low.y - high.y});
    return;
  }

  // Radial: a fan from the centre through the rect's outline, from the origin's direction over amount × 360°.
  const Vector2 center = rect.Center();
  const Vector2 half = 0.5f * rect.Size();
  static constexpr float ORIGIN_ANGLES[4] = {-0.5f * PI, 0.0f, 0.5f * PI, PI};  // bottom, right, top, left
  const float start = ORIGIN_ANGLES[std::clamp(fillOrigin, 0, 3)];
  // Angles grow counterclockwise because the rect's y points up, so a clockwise sweep subtracts.
  const float direction = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * PI;
  auto outlinePoint = [&](float angle) {
    const Vector2 d(std::cos(angle), std::sin(angle));
    // A ray from the centre leaves through whichever side it reaches first, hence the smaller of
    // tx and ty. A direction almost parallel to a pair of sides gets a huge distance, so the other
    // pair decides.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return center + d * std::min(tx, ty);
  };
  std::vector<Vector2> points{center, outlinePoint(start)};
  // The corners passed on the way, in sweep order.
  const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x), std::atan2(-half.y, -half.x),
                                 std::atan2(-half.y, half.x)};
  std::vector<float> passed;
  for (float corner : cornerAngles) {
    // How far the sweep has turned when it meets this corner, wrapped into 0 to 2π. On a square,
    // starting at the bottom (-90°) and going clockwise, the bottom-left corner (-135°) lies 45°
    // along and the top-right (45°) 225°. A fill of 0.25 sweeps 90° and passes only the first.
    float along = (corner - start) * direction;
    along = std::fmod(along, 2.0f * PI);
    if (along < 0.0f) along += 2.0f * PI;
    // A corner lying at the start or the end is left out, since those outline points are added
    // separately.
    if (along > 1e-5f && along < sweep) passed.push_back(along);
  }
  std::sort(passed.begin(), passed.end());
  for (float along : passed) points.push_back(outlinePoint(start + direction * along));
  // At a full sweep this point falls on the first outline point again and closes the fan.
  points.push_back(outlinePoint(start + direction * sweep));
  std::vector<Vector2> screenPoints;
  std::vector<Vector2> uvs;
  screenPoints.reserve(points.size());
  uvs.reserve(points.size());
  for (const Vector2& point : points) {
    screenPoints.push_back(toScreen(point));
    uvs.push_back(TexelAt(rect, texels, point));
  }
  mesh.AddFan(screenPoints, uvs, drawColor, UiPage::Sprite);
}

}  // namespace engine
