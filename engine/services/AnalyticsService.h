#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsParameter.h"

namespace engine {

class WorkerTasks;

// What the start-up check found; only Available lets events through once collection is on.
enum class AnalyticsDependencyStatus {
  Available,
  UnavailableMissing,     // no data directory to write to
  UnavailablePermission,  // the folder or the file may not be written
  UnavailableOther,       // the check has not run yet, or failed some other way
};

// The local analytics sink: each event becomes one JSON line appended to <data directory>/analytics.jsonl,
//   {"time":"2026-06-01T12:00:00.250Z","event":"flight_attempt","parameters":{"distance":87.654,...}}
// with the parameters in the order given. Nothing is written while collection is off (the default): the game
// switches it on from the player's consent. Main thread only, except the check's work, which runs on a worker.
class AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  // Predefined parameter names, as the game's events use them.
  static constexpr const char* PARAMETER_ITEM_NAME = "item_name";
  static constexpr const char* PARAMETER_SUCCESS = "success";

  // directory empty: no data directory (the check then reports UnavailableMissing).
  explicit AnalyticsService(std::filesystem::path directory);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // The service the game reports to: the one set with SetShared, else one on DataDirectory::Resolve().
  static AnalyticsService& Shared();
  static void SetShared(std::shared_ptr<AnalyticsService> service);

  static std::string_view StatusName(AnalyticsDependencyStatus status);

  // Checks on a worker, and repairs where it can (creates the data directory), that events can be written;
  // onChecked runs on the main thread, through MainThreadQueue, with the result. The service must outlive it
  // only if onChecked uses it.
  void CheckDependenciesAsync(WorkerTasks& tasks, std::function<void(AnalyticsDependencyStatus)> onChecked);

  void SetCollectionEnabled(bool enabled);
  bool IsCollectionEnabled() const { return collectionEnabled; }

  // True when the line was written; false when collection is off (dropped silently) or the write failed (an
  // error logged, once until a write succeeds again).
  bool LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});

  // Empty without a data directory.
  const std::filesystem::path& FilePath() const { return filePath; }

 private:
  std::filesystem::path directory;
  std::filesystem::path filePath;
  std::ofstream file;
  bool collectionEnabled = false;
  bool reportedWriteFailure = false;
};

}  // namespace engine
