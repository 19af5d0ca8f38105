#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class LocalizedText;
class SO_BicycleConfiguration;

// One stat bar of the build bench: it shows where the fitted build's value lies between the smallest and the
// largest value of every possible build, as a fill between visualMin and visualMax, with a hand-drawn cap at
// the fill's end. Neighbouring bars take neighbouring drawn variants of the border and fill; the cap is drawn
// anew whenever the fill moves.
class ProgressBar : public engine::Behaviour {
 public:
  using ValueCallback = std::function<float(const SO_BicycleConfiguration&)>;

  std::vector<engine::Ref<engine::Sprite>> borders;
  std::vector<engine::Ref<engine::Sprite>> fills;
  std::vector<engine::Ref<engine::Sprite>> caps;
  engine::Ref<LocalizedText> text;
  engine::Ref<engine::Image> border;
  // Filled horizontally by the shown fraction.
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Image> cap;
  // Anchored at the bar's left edge, so its x is the fill's end.
  engine::Ref<engine::RectTransform> capRect;
  ValueCallback getValueCallback;
  float visualMin = 0.0f;
  float visualMax = 1.0f;
  float valueMin = 0.0f;
  float valueMax = 0.0f;
  engine::Vector2 capPosition{0.0f};
  int barIndex = 0;

  static void Reflect(engine::TypeBuilder<ProgressBar>& type);
  std::string TypeName() const override { return "ProgressBar"; }

  // Keeps the cap at the fill's end when the bar's width changes (its first layout, a new screen shape).
  void Update() override;

  void Init(int index);
  void SetText(const std::string& titleKey);
  // Shows a fill fraction.
  void SetValue(float value);
  // Shows the gameplay configuration's value within [valueMin, valueMax].
  void RefreshValue();
  void RefreshCapSprite();

  // The element at index modulo the list's size; an empty value for an empty list.
  template <class T>
  static T GetWrappedElement(const std::vector<T>& list, int index) {
    if (list.empty()) return T{};
    const int count = static_cast<int>(list.size());
    return list[static_cast<size_t>(((index % count) + count) % count)];
  }

 private:
  void PlaceCap(float value);
  float BarWidth() const;

  float shownValue = 0.0f;
  float placedWidth = -1.0f;
};

}  // namespace game
