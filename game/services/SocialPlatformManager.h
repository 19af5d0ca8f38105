#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"

namespace engine {
class LocalGameServices;
}

namespace game {

// The game's face of the game-services platform: signs the player in once per run and reports achievements
// and leaderboard scores. Kept across scene loads. Nothing is queued: what is reported while signed out is
// dropped, and a failed post only logs (the progress itself lives in the store).
class SocialPlatformManager : public Singleton<SocialPlatformManager> {
 public:
  // Raised after the sign-in attempt with whether it succeeded.
  engine::Event<bool> OnAuthenticated;

  std::string TypeName() const override { return "SocialPlatformManager"; }
  void Awake() override;
  void Start() override;

  bool IsAuthenticated() const;
  // Reports the achievement as fully done.
  void CompleteAchievement(std::string_view id);
  void SetLeaderboardScore(std::string_view id, std::int64_t score);
  void ShowAchievements();
  // id empty: all leaderboards.
  void ShowLeaderboard(std::string_view id = {});

  // The platform this manager reports to: the active one, or a local platform on the player's store (made
  // active, and told every id of the game) when none is.
  static engine::LocalGameServices& ActivatePlatform();

 private:
  void ProcessAuthentication(bool authenticate, const std::string& error);
};

}  // namespace game
