/*
 * Shows a recorded flight in the window and judges whether it flew as recorded. Begin keeps the
 * recorded result, then lets the flight call back to copy the scenery in and switch the player's
 * controls off. Frame runs recorded frames while there are some and compares the results once,
 * after the last of them; later calls only prolong the flight.
 */
#include "game/replay/ReplayPlayback.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Cloner.h"
#include "engine/reflect/SceneAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleDesktopInput.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/replay/FloatBits.h"
#include "game/ui/gameplay/GameplayControl.h"
#include "game/ui/gameplay/PedalController.h"

namespace game {
namespace {

template <class T>
void SwitchOff(const engine::SceneObject& root) {
  for (T* component : root.GetComponentsInChildren<T>(true)) component->SetEnabled(false);
}

// Bit for bit: a replay that flies as recorded gives the very same numbers.
bool SameResult(const AttemptResult& a, const AttemptResult& b) {
  // Comparing bits is stricter than comparing values: 0.0 and -0.0 count as different here.
  return a.outcome == b.outcome && a.trajectoryHash == b.trajectoryHash &&
         FloatBits(a.distance) == FloatBits(b.distance) && FloatBits(a.painIndex) == FloatBits(b.painIndex) &&
         FloatBits(a.gameSeconds) == FloatBits(b.gameSeconds);
}

}  // namespace

std::string ReplayPlayback::Begin(engine::Engine& engine, const engine::AssetRegistry& registry, const Replay& replay) {
  recorded = replay.result;
  const auto* scene = registry.Find<engine::SceneAsset>(FlightSceneBuilder::GAMEPLAY_SCENE);
  if (!scene) return fmt::format("the content has no flight scene \"{}\"", FlightSceneBuilder::GAMEPLAY_SCENE);
  // The callback runs inside this call, before the first frame, so capturing the locals by
  // reference holds.
  return flight.Begin(engine, registry, replay, [&](Bicycle& bike) {
    std::vector<const engine::SceneObject*> shown;
    for (const engine::SceneObject* root : scene->Roots())
      for (const char* name : {SUN, AUDIO, CANVAS})
        if (root->Name() == name) shown.push_back(root);
    const engine::Cloner::Result copies = engine::Cloner::Clone(shown, engine.Scenes().ActiveScene(), nullptr);
    for (engine::SceneObject* copy : copies.roots) {
      if (copy->Name() != CANVAS) continue;
      bike.gameplayCanvas = engine::Ref<engine::SceneObject>(copy);
      SwitchOff<GameplayControl>(*copy);
      SwitchOff<PedalController>(*copy);
      SwitchOff<engine::EventTrigger>(*copy);
      SwitchOff<engine::Button>(*copy);
    }
    SwitchOff<BicycleDesktopInput>(bike.GetSceneObject());
  });
}

void ReplayPlayback::Frame() {
  if (!flight.RecordedFramesLeft()) {
    flight.RunFrameBeyond();
    return;
  }
  std::string error;
  // The frame stands left of the && so that it runs even after a mismatch; only the first
  // departure is logged.
  if (!flight.RunRecordedFrame(error) && matched) {
    matched = false;
    engine::Log::Warning("The replay left its recording: " + error);
  }
  if (flight.RecordedFramesLeft() || reported) return;
  reported = true;
  // An earlier departure stays a mismatch even if the final results happen to agree.
  matched = matched && SameResult(flight.Result(), recorded);
  if (!matched) engine::Log::Warning("The replay flew otherwise than it was recorded");
}

}  // namespace game
