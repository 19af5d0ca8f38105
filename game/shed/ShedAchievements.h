#pragma once
#include <string_view>

namespace game {

// The shed's secrets report their achievements the same way: to the game-services platform while one exists,
// and to analytics under the secret's name.
class ShedAchievements {
 public:
  ShedAchievements() = delete;

  static void Report(std::string_view achievementId, std::string_view analyticsName);
};

}  // namespace game
