/*
 * Passes one unlock to two receivers; analytics is told even when no SocialPlatformManager exists,
 * and a repeated call is passed on again.
 */
#include "game/shed/ShedAchievements.h"

#include "game/services/AnalyticsEvents.h"
#include "game/services/SocialPlatformManager.h"

namespace game {

void ShedAchievements::Report(std::string_view achievementId, std::string_view analyticsName) {
  if (SocialPlatformManager* platform = SocialPlatformManager::Instance()) platform->CompleteAchievement(achievementId);
  AnalyticsEvents::LogUnlockAchievement(analyticsName);
}

}  // namespace game
