#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class Bicycle;

// The flight screen's progress strip: a window LINE_WORLD_METERS long in which the bicycle's marker runs to
// the middle over the first LINE_HALF metres of a flight and then stays, while the best-distance flag and the
// next goal (the next component's unlock distance, or the game's final distance) slide towards it. Markers
// move only along the strip's local x, 0 being its middle. The goal is chosen at start and after each reset.
class MinimapController : public engine::Behaviour {
 public:
  static constexpr float LINE_WORLD_METERS = 1000.0f;
  static constexpr float LINE_HALF = 500.0f;

  engine::Ref<engine::RectTransform> pathLine;
  engine::Ref<engine::RectTransform> triangleIcon;
  engine::Ref<engine::RectTransform> recordFlagIcon;
  engine::Ref<engine::RectTransform> unlockingComponent;
  engine::Ref<engine::Text> flightTimeTxt;
  engine::Ref<engine::Text> flightDistanceTxt;
  engine::Ref<engine::Text> componentDistanceTxt;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::Sprite> chainSpr;
  engine::Ref<engine::Sprite> wingsSpr;
  engine::Ref<engine::Sprite> propellerSpr;
  engine::Ref<engine::SceneObject> tolvaneBadge;
  float lineLenght = 0.0f;
  float unlockingComponentDist = 0.0f;

  static void Reflect(engine::TypeBuilder<MinimapController>& type);
  std::string TypeName() const override { return "MinimapController"; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Local x on a strip of length lineLength of the bicycle at distance d, and of a mark (best distance, goal)
  // at markDistance while the bicycle is at d.
  static float TriangleX(float d, float lineLength);
  static float MarkerX(float markDistance, float d, float lineLength);
  // "{0:F2}m", or empty when the value is below the range the label shows.
  static std::string FormatFlightDistance(float d);
  static std::string FormatMissingDistance(float remaining);

 private:
  void OnBicycleReset();
  void Init();
  void InitRewardIcon(const std::string& compID);
  static void SetLocalX(engine::RectTransform* rect, float x);

  engine::Ref<Bicycle> subscribedBike;
  engine::Event<>::Token resetToken = 0;
  bool gameCompleted = false;
};

}  // namespace game
