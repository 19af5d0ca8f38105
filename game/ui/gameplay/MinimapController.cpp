/*
 * Drives the progress strip of the flight screen: where its markers stand, what its distance
 * labels say and which goal it points at. Init picks the goal at start and after each bicycle
 * reset and keeps its distance in unlockingComponentDist, where 0 means that there is no goal.
 * Update then reads the current attempt's distance from the bicycle's records every frame,
 * refreshes the labels, and moves the markers until the attempt ends. The static functions hold
 * the arithmetic and depend on nothing but their arguments.
 */
#include "game/ui/gameplay/MinimapController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/core/Constants.h"
#include "game/progress/BicycleRecords.h"
#include "game/progress/ComponentUnlockingDefinition.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"

namespace game {

void MinimapController::Reflect(engine::TypeBuilder<MinimapController>& type) {
  type.Field("pathLine", &MinimapController::pathLine)
      .Field("triangleIcon", &MinimapController::triangleIcon)
      .Field("recordFlagIcon", &MinimapController::recordFlagIcon)
      .Field("unlockingComponent", &MinimapController::unlockingComponent)
      .Field("flightTimeTxt", &MinimapController::flightTimeTxt)
      .Field("flightDistanceTxt", &MinimapController::flightDistanceTxt)
      .Field("componentDistanceTxt", &MinimapController::componentDistanceTxt)
      .Field("rewardIcon", &MinimapController::rewardIcon)
      .Field("chainSpr", &MinimapController::chainSpr)
      .Field("wingsSpr", &MinimapController::wingsSpr)
      .Field("propellerSpr", &MinimapController::propellerSpr)
      .Field("tolvaneBadge", &MinimapController::tolvaneBadge)
      .Field("lineLenght", &MinimapController::lineLenght, 0.0f)
      .Field("unlockingComponentDist", &MinimapController::unlockingComponentDist, 0.0f);
}

// The strip's middle is x = 0, hence the half length taken off. On a strip 800 long, d = 250 gives
// 0.25 * 800 - 400 = -200; from d = 500 on the min holds the share at 0.5, so x stays 0.
float MinimapController::TriangleX(float d, float lineLength) {
  // No lower limit: behind the last contact point the marker sits left of the strip's start.
  return std::min(d / LINE_WORLD_METERS, 0.5f) * lineLength - 0.5f * lineLength;
}

// Up to LINE_HALF the window starts at 0 metres; beyond it the window starts at d - LINE_HALF and
// moves with the bicycle. On a strip 800 long, a mark at 700 stands at 160 while d = 300, at 80
// when d = 600, and at 0 when d = 700, where it meets the bicycle's marker. Both formulas agree at
// d = 500, so the mark does not jump.
float MinimapController::MarkerX(float markDistance, float d, float lineLength) {
  const float f =
      d > LINE_HALF ? (markDistance - (d - LINE_HALF)) / LINE_WORLD_METERS : markDistance / LINE_WORLD_METERS;
  // A mark outside the window is pinned to the nearer end: one at 1500 seen from d = 600 gives
  // 1.4, clamped to 1, so x = 400 on a strip 800 long.
  return std::clamp(f, 0.0f, 1.0f) * lineLength - 0.5f * lineLength;
}

std::string MinimapController::FormatFlightDistance(float d) { return d >= 0.0f ? fmt::format("{:.2f}m", d) : ""; }

// Empty at exactly 0 as well, so the label goes blank once the goal is reached, whereas the flight
// distance still prints "0.00m".
std::string MinimapController::FormatMissingDistance(float remaining) {
  return remaining > 0.0f ? fmt::format("{:.2f}m", remaining) : "";
}

void MinimapController::Start() {
  if (Bicycle* bike = Bicycle::Instance()) {
    // Remembered so that OnDestroy unsubscribes from this same bicycle with the token it issued,
    // whatever Instance() returns by then.
    subscribedBike = bike;
    resetToken = bike->onBikeReset.Subscribe([this] { OnBicycleReset(); });
  }
  if (const engine::RectTransform* line = pathLine.Get()) lineLenght = line->Size().x;
  Init();
}

void MinimapController::OnDestroy() {
  if (Bicycle* bike = subscribedBike.Get()) bike->onBikeReset.Unsubscribe(resetToken);
  subscribedBike.Reset();
}

void MinimapController::OnBicycleReset() { Init(); }

// Chooses the goal from scratch: the nearest component still locked, or else the distance that
// completes the game, provided all components are unlocked and the game is not completed yet. If
// neither applies the distance stays 0 and the goal marker is hidden.
void MinimapController::Init() {
  gameCompleted = PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED);
  const Bicycle* bike = Bicycle::Instance();
  const BicycleRecords* records = bike ? bike->Records() : nullptr;
  const float best = records ? records->BestDistance() : 0.0f;
  // A best distance of 0 counts as no record, so no flag is planted at the start.
  if (engine::RectTransform* flag = recordFlagIcon.Get()) flag->GetSceneObject().SetActive(best != 0.0f);

  unlockingComponentDist = 0.0f;
  const DataManager* data = DataManager::Instance();
  std::vector<const ComponentUnlockingDefinition*> pending;
  if (const SO_ComponentUnlockingData* table = data ? data->ComponentUnlockingData.Get() : nullptr) {
    for (const ComponentUnlockingDefinition& entry : table->data) {
      // The pointers lead into the table's own entries; they are used only within this call, so
      // they must not be stored.
      if (entry.Component() && !data->IsComponentUnlocked(entry.Component())) pending.push_back(&entry);
    }
  }
  // Stable: unlocks at one distance keep the table's order.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const auto* a, const auto* b) { return a->Distance() < b->Distance(); });
  if (!pending.empty()) {
    // After the sort the front entry is the nearest: with locked components at 300, 120 and 450
    // the goal becomes 120.
    unlockingComponentDist = pending.front()->Distance();
    InitRewardIcon(pending.front()->Component()->id);
  } else if (data && data->IsUnlockedAllComponents() && !gameCompleted) {
    // The badge takes the place of the reward icon; InitRewardIcon makes the opposite switch when
    // a component is the goal again.
    if (engine::SceneObject* badge = tolvaneBadge.Get()) badge->SetActive(true);
    if (engine::Image* icon = rewardIcon.Get()) icon->GetSceneObject().SetActive(false);
    const float completion = records ? records->GetGameCompletedDistance() : 0.0f;
    // Without level data no distance completes the game, so there is no goal to show.
    unlockingComponentDist = std::isfinite(completion) ? completion : 0.0f;
  }
  if (engine::RectTransform* goal = unlockingComponent.Get())
    goal->GetSceneObject().SetActive(unlockingComponentDist != 0.0f);
}

void MinimapController::InitRewardIcon(const std::string& compID) {
  if (engine::SceneObject* badge = tolvaneBadge.Get()) badge->SetActive(false);
  engine::Image* icon = rewardIcon.Get();
  if (!icon) return;
  icon->GetSceneObject().SetActive(true);
  // The kind is read from the start of the id, so variants sharing a prefix share a sprite. An id
  // with none of the three prefixes leaves the sprite as it was.
  if (compID.starts_with(Constants::TYPE_CHAIN)) {
    icon->sprite = chainSpr;
  } else if (compID.starts_with(Constants::TYPE_PROPELLER)) {
    icon->sprite = propellerSpr;
  } else if (compID.starts_with(Constants::TYPE_WINGS)) {
    icon->sprite = wingsSpr;
  }
}

void MinimapController::SetLocalX(engine::RectTransform* rect, float x) {
  if (!rect) return;
  engine::Transform& transform = rect->GetTransform();
  // The position is read back first so that y and z keep their layout values.
  engine::Vector3 position = transform.LocalPosition();
  position.x = x;
  transform.SetLocalPosition(position);
}

void MinimapController::Update() {
  const Bicycle* bike = Bicycle::Instance();
  const BicycleRecords* records = bike ? bike->Records() : nullptr;
  if (!records) return;
  // The strip stretches with the screen's width, so its length is read as laid out now.
  if (const engine::RectTransform* line = pathLine.Get()) lineLenght = line->Size().x;

  const float d = records->CurrentAttemptDistance();
  if (engine::Text* text = flightDistanceTxt.Get()) text->SetText(FormatFlightDistance(d));
  // With no goal the distance is 0, and a remainder worked out from it would mean nothing.
  if (unlockingComponentDist != 0.0f) {
    if (engine::Text* text = componentDistanceTxt.Get())
      text->SetText(FormatMissingDistance(unlockingComponentDist - d));
  }
  // The labels above go on following the records after the attempt ends; only the markers freeze
  // where they were.
  if (bike->AttemptEnded()) return;

  SetLocalX(triangleIcon.Get(), TriangleX(d, lineLenght));
  SetLocalX(recordFlagIcon.Get(), MarkerX(records->BestDistance(), d, lineLenght));
  SetLocalX(unlockingComponent.Get(), MarkerX(unlockingComponentDist, d, lineLenght));
}

}  // namespace game
