/*
 * Opens the platform's leaderboards on a tap, leaving out the base's interaction mode, so the shed
 * is not locked.
 */
#include "game/shed/LeaderboardsInteractable.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/services/SocialPlatformManager.h"
#include "game/shed/ShedInputManager.h"

namespace game {

void LeaderboardsInteractable::Reflect(engine::TypeBuilder<LeaderboardsInteractable>& type) {
  type.Base<Interactable>();
}

void LeaderboardsInteractable::Interact() {
  const ShedInputManager* input = ShedInputManager::Instance();
  // Ignores the tap while an object is in use; a missing input manager does not block it, unlike
  // in the base.
  if (input && input->IsUsingInteractable()) return;
  SocialPlatformManager* platform = SocialPlatformManager::Instance();
  if (!platform) {
    engine::Log::Warning("LeaderboardsInteractable finds no SocialPlatformManager; the leaderboards do not open");
    return;
  }
  platform->ShowLeaderboard();
}

}  // namespace game
