/*
 * Turns a number read from the bicycle configuration into a fill fraction and keeps a cap sprite
 * at the end of that fill. RefreshValue scales the number and passes it to SetValue, which fills
 * the image, places the cap and changes its sprite if the fill moved. The last fraction and the
 * width it was placed for are remembered, so Update can place the cap again after a layout change.
 * getValueCallback has to be set before RefreshValue is called.
 */
#include "game/shed/ProgressBar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/progress/DataManager.h"
#include "game/ui/common/LocalizedText.h"

namespace game {

void ProgressBar::Reflect(engine::TypeBuilder<ProgressBar>& type) {
  using P = ProgressBar;
  type.Field("borders", &P::borders)
      .Field("fills", &P::fills)
      .Field("caps", &P::caps)
      .Field("text", &P::text)
      .Field("border", &P::border)
      .Field("fill", &P::fill)
      .Field("cap", &P::cap)
      .Field("capRect", &P::capRect)
      .Field("visualMin", &P::visualMin, 0.0f)
      .Field("visualMax", &P::visualMax, 1.0f)
      .Field("valueMin", &P::valueMin, 0.0f)
      .Field("valueMax", &P::valueMax, 0.0f)
      .Field("capPosition", &P::capPosition)
      .Field("barIndex", &P::barIndex, 0);
}

void ProgressBar::Update() {
  // placedWidth starts at -1, so the first Update places the cap even while the bar's width is
  // still 0.
  if (BarWidth() != placedWidth) PlaceCap(shownValue);
}

void ProgressBar::Init(int index) {
  barIndex = index;
  // Without drawn variants an image keeps the sprite it was authored with.
  if (engine::Image* image = border.Get(); image && !borders.empty()) image->sprite = GetWrappedElement(borders, index);
  if (engine::Image* image = fill.Get(); image && !fills.empty()) image->sprite = GetWrappedElement(fills, barIndex);
  RefreshCapSprite();
}

void ProgressBar::SetText(const std::string& titleKey) {
  if (LocalizedText* title = text.Get()) title->Init(titleKey);
}

void ProgressBar::SetValue(float value) {
  engine::Image* image = fill.Get();
  // Read before PlaceCap, which overwrites shownValue, the only record of the old fraction when
  // there is no fill image.
  const float previous = image ? image->GetFillAmount() : shownValue;
  if (image) image->SetFillAmount(value);
  PlaceCap(value);
  const float now = image ? image->GetFillAmount() : value;
  if (now != previous) RefreshCapSprite();
}

void ProgressBar::RefreshValue() {
  if (!getValueCallback) {
    engine::Log::Error("ProgressBar attempts to refresh its value without a 'getValue' callback.");
    return;
  }
  const DataManager* data = DataManager::Instance();
  const SO_BicycleConfiguration* configuration = data ? data->BicycleConfiguration.Get() : nullptr;
  if (!configuration) return;
  const float value = getValueCallback(*configuration);
  const float range = valueMax - valueMin;
  // With a range of 2 to 6, a value of 3 gives t = 0.25; visual limits of 0.1 and 0.9 then give a
  // fill of 0.3. An empty range would divide by zero, so it shows visualMin.
  const float t = range != 0.0f ? std::clamp((value - valueMin) / range, 0.0f, 1.0f) : 0.0f;
  SetValue(visualMin + t * (visualMax - visualMin));
}

void ProgressBar::RefreshCapSprite() {
  engine::Image* image = cap.Get();
  if (!image || caps.empty()) return;
  image->sprite = caps[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(caps.size())))];
}

void ProgressBar::PlaceCap(float value) {
  shownValue = value;
  placedWidth = BarWidth();
  // A width of 200 and a fraction of 0.3 put the cap at x = 60; y keeps its configured value.
  capPosition.x = placedWidth * value;
  if (engine::RectTransform* rect = capRect.Get())
    rect->anchoredPosition = engine::Vector2(capPosition.x, capPosition.y);
}

float ProgressBar::BarWidth() const {
  const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
  return rect ? rect->Size().x : 0.0f;
}

}  // namespace game
