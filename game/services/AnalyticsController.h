#pragma once
#include "engine/core/Behaviour.h"
#include "engine/services/AnalyticsService.h"

namespace game {

// Starts the analytics service for the run: checks its dependencies, then turns on crash reporting and, when
// the player consented in an earlier run, collection. What it learns is kept for the whole run, whichever
// scene it started in.
class AnalyticsController : public engine::Behaviour {
 public:
  // Unavailable (for another reason) until the start-up check has answered.
  static engine::AnalyticsDependencyStatus DependencyStatus();
  static bool IsInitialized();
  // The service the game reports to, once the check found it available; null before.
  static engine::AnalyticsService* App();

  std::string TypeName() const override { return "AnalyticsController"; }
  void Start() override;

 private:
  static void OnDependenciesChecked(engine::AnalyticsDependencyStatus status);
};

}  // namespace game
