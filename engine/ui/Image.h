#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Sprite;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

// A sprite, or a plain colour without one, drawn in its rectangle. Sliced keeps the sprite's border
// unstretched (rounded panels of any size); Filled shows only fillAmount (0..1) of it: from the left or right
// (fillOrigin 0 / 1), from the bottom or top (0 / 1), or as a sweep around the centre starting at the bottom,
// right, top or left (0 to 3), clockwise or not. preserveAspect fits the sprite's proportions inside the
// rectangle, centred.
class Image : public Graphic {
 public:
  std::string TypeName() const override { return "Image"; }

  Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  static void Reflect(TypeBuilder<Image>& type);

  float GetFillAmount() const { return fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void Populate(UiMesh& mesh, const UiDrawContext& context) override;

 private:
  UiRect DrawRect() const;
};

}  // namespace engine
