/*
 * Connects the game to the active game-services platform. Awake claims the single instance, and
 * Start then makes sure a platform exists, registers the game's ids and signs in; the answer
 * arrives in ProcessAuthentication, which logs it and raises OnAuthenticated. The reporting and
 * screen methods look the platform up through SignedInPlatform on each call and do nothing when it
 * returns null.
 */
#include "game/services/SocialPlatformManager.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/LocalGameServices.h"
#include "engine/store/PlayerStore.h"
#include "game/services/GameServiceIds.h"

namespace game {
namespace {

using engine::LocalGameServices;
using engine::Log;

// Signed in, with the platform to report to; null otherwise.
LocalGameServices* SignedInPlatform() {
  // Looked up anew each time, so a replaced platform or a sign-out takes effect at the next call.
  LocalGameServices* platform = LocalGameServices::Active();
  return platform && platform->IsSignedIn() ? platform : nullptr;
}

}  // namespace

// The returned reference does not own the platform: SetActive holds the shared pointer.
LocalGameServices& SocialPlatformManager::ActivatePlatform() {
  if (!LocalGameServices::Active()) {
    LocalGameServices::SetActive(std::make_shared<LocalGameServices>(engine::PlayerStore::Shared()));
  }
  LocalGameServices& platform = *LocalGameServices::Active();
  // Registering again changes nothing, so a platform set up elsewhere still learns every id.
  for (const std::string& id : GameServiceIds::ACHIEVEMENTS) platform.RegisterAchievement(id);
  for (const std::string& id : GameServiceIds::LEADERBOARDS) platform.RegisterLeaderboard(id);
  return platform;
}

void SocialPlatformManager::Awake() { InitInstance(true); }

// Relies on Awake having run first, because Instance() is compared below.
void SocialPlatformManager::Start() {
  // A duplicate about to be removed must not start a second sign-in: there is one per run.
  if (Instance() != this) return;
  LocalGameServices& platform = ActivatePlatform();
  // Captures a Ref in place of the bare this, so an answer that comes after the manager is gone is
  // dropped.
  platform.SignIn([self = engine::Ref<SocialPlatformManager>(this)](bool success, const std::string& error) {
    if (SocialPlatformManager* manager = self.Get()) manager->ProcessAuthentication(success, error);
  });
}

void SocialPlatformManager::ProcessAuthentication(bool authenticate, const std::string& error) {
  if (authenticate) {
    const LocalGameServices* platform = LocalGameServices::Active();
    Log::Message("Authentication successul - " + (platform ? platform->UserName() : std::string()));
  } else {
    Log::Error("Authentication error: " + error);
  }
  // Raised on failure as well, with false, so listeners are not left waiting.
  OnAuthenticated.Invoke(authenticate);
}

bool SocialPlatformManager::IsAuthenticated() const { return SignedInPlatform() != nullptr; }

void SocialPlatformManager::CompleteAchievement(std::string_view id) {
  LocalGameServices* platform = SignedInPlatform();
  if (!platform) return;
  // The id is copied into the callback because a string_view could dangle by the time the answer
  // comes.
  platform->UnlockAchievement(id, [id = std::string(id)](bool success) {
    if (success) {
      Log::Message("Achievement " + id + " completed!");
    } else {
      Log::Error("Achievement " + id + " complete FAILED!");
    }
  });
}

void SocialPlatformManager::SetLeaderboardScore(std::string_view id, std::int64_t score) {
  LocalGameServices* platform = SignedInPlatform();
  if (!platform) return;
  platform->PostScore(id, score, [id = std::string(id), score](bool success) {
    if (success) {
      Log::Message(fmt::format("Score {} was set to leaderboard {}!", score, id));
    } else {
      Log::Error(fmt::format("Set leaderboard {} score FAILED!", id));
    }
  });
}

void SocialPlatformManager::ShowAchievements() {
  if (LocalGameServices* platform = SignedInPlatform()) platform->ShowAchievementsScreen();
}

void SocialPlatformManager::ShowLeaderboard(std::string_view id) {
  if (LocalGameServices* platform = SignedInPlatform()) platform->ShowLeaderboardsScreen(id);
}

}  // namespace game
