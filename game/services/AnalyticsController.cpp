#include "game/services/AnalyticsController.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/CrashReporter.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"

namespace game {
namespace {

using engine::AnalyticsDependencyStatus;
using engine::AnalyticsService;

AnalyticsDependencyStatus& RunStatus() {
  static AnalyticsDependencyStatus status = AnalyticsDependencyStatus::UnavailableOther;
  return status;
}

}  // namespace

AnalyticsDependencyStatus AnalyticsController::DependencyStatus() { return RunStatus(); }

bool AnalyticsController::IsInitialized() { return RunStatus() == AnalyticsDependencyStatus::Available; }

AnalyticsService* AnalyticsController::App() { return IsInitialized() ? &AnalyticsService::Shared() : nullptr; }

void AnalyticsController::Start() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  // The answer needs nothing of this component, so it is applied even if the scene is gone by then.
  AnalyticsService::Shared().CheckDependenciesAsync(engine->Tasks(), &AnalyticsController::OnDependenciesChecked);
}

void AnalyticsController::OnDependenciesChecked(AnalyticsDependencyStatus status) {
  RunStatus() = status;
  if (status != AnalyticsDependencyStatus::Available) {
    engine::Log::Error(
        fmt::format("Could not resolve all analytics dependencies: {}", AnalyticsService::StatusName(status)));
    return;
  }
  AnalyticsService& service = AnalyticsService::Shared();
  // Uncaught exceptions are reported as fatal crashes; the app may have installed the reporter already.
  if (!engine::CrashReporter::IsInstalled()) {
    engine::CrashReporter::Install(service.FilePath().parent_path(), fmt::format("Pedalwing {}", PEDALWING_VERSION));
  }
  if (PrefsManager::GetBool(Constants::KEY_PRIVACY)) service.SetCollectionEnabled(true);
}

}  // namespace game
