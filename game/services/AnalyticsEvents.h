#pragma once
#include <string_view>

#include "game/core/Enums.h"

namespace game {

// The game's analytics events. They are always sent; the analytics service drops them while collection is
// off (until the player consents).
class AnalyticsEvents {
 public:
  AnalyticsEvents() = delete;

  static constexpr const char* EVENT_FLIGHT_ATTEMPT = "flight_attempt";
  static constexpr const char* EVENT_UNLOCK_ACHIEVEMENT = "unlock_achievement";
  static constexpr const char* EVENT_GRAPHICS_QUALITY = "graphics_quality";

  // Tiers are the fitted components' index + 1. The event lists distance, flight time, then the propeller,
  // wings and chain tiers (not the order of the arguments) and "True" or "False" for a landing.
  static void LogFlightAttempt(float distance, float flightTime, bool landed, int chainTier, int wingsTier,
                               int propellerTier);
  // A component id, "Tolvane", "Cat", "Gramophone" or "Mimbel".
  static void LogUnlockAchievement(std::string_view achievementName);
  static void LogGraphicsSettings(Enums::QualityLevel level);
};

}  // namespace game
