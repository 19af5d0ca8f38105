/*
 * Turns game happenings into named analytics events with their parameters and hands them straight
 * to the shared analytics service. The methods keep no state and do not check consent or
 * availability themselves.
 */
#include "game/services/AnalyticsEvents.h"

#include <string>

#include "engine/services/AnalyticsService.h"

namespace game {
namespace {

using engine::AnalyticsService;

// The name of a level, as the event reports it; a value outside the enumeration reports its number.
std::string QualityLevelName(Enums::QualityLevel level) {
  // There is no default case, so a number cast from outside the enumeration, say 7, drops out of
  // the switch and is reported as "7".
  switch (level) {
    case Enums::QualityLevel::Low: return "Low";
    case Enums::QualityLevel::Medium: return "Medium";
    case Enums::QualityLevel::High: return "High";
  }
  return std::to_string(static_cast<int>(level));
}

}  // namespace

// The three tiers are neighbouring ints, so swapped arguments still compile; callers must keep to
// chain, wings, propeller.
void AnalyticsEvents::LogFlightAttempt(float distance, float flightTime, bool landed, int chainTier, int wingsTier,
                                       int propellerTier) {
  // The landing is sent as text, not as a bool.
  AnalyticsService::Shared().LogEvent(EVENT_FLIGHT_ATTEMPT,
                                      {{"distance", distance},
                                       {"flight_time", flightTime},
                                       {"propeller_tier", propellerTier},
                                       {"wings_tier", wingsTier},
                                       {"chain_tier", chainTier},
                                       {AnalyticsService::PARAMETER_SUCCESS, landed ? "True" : "False"}});
}

void AnalyticsEvents::LogUnlockAchievement(std::string_view achievementName) {
  AnalyticsService::Shared().LogEvent(EVENT_UNLOCK_ACHIEVEMENT,
                                      {{AnalyticsService::PARAMETER_ITEM_NAME, achievementName}});
}

void AnalyticsEvents::LogGraphicsSettings(Enums::QualityLevel level) {
  AnalyticsService::Shared().LogEvent(EVENT_GRAPHICS_QUALITY,
                                      {{AnalyticsService::PARAMETER_ITEM_NAME, QualityLevelName(level)}});
}

}  // namespace game
