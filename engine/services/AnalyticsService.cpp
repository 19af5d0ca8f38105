/*
 * Appends analytics events to a local file, one JSON object a line. LogEvent builds the line,
 * opens the file when needed, writes and flushes, and reports a run of failures once.
 * CheckDependenciesAsync tests on a worker whether the folder and file can be used, but LogEvent
 * does not wait for its answer or consult it. Shared hands out one process-wide service, which
 * SetShared can replace.
 */
#include "engine/services/AnalyticsService.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WorkerTasks.h"
#include "engine/store/DataDirectory.h"

namespace engine {
namespace {

// Ordered, so the parameters keep the order the event gives them; float numbers, so 87.654f prints as 87.654.
using EventJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::shared_ptr<AnalyticsService>& SharedService() {
  static std::shared_ptr<AnalyticsService> service;
  return service;
}

// Gives text such as "2001-02-03T04:05:06.007Z".
std::string UtcTimeWithMilliseconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part of the second that time_t cannot hold: 1234567 ms since the epoch leaves 567. It is
  // padded to three digits below, so 7 prints as 007.
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return fmt::format("{}.{:03}Z", text, milliseconds);
}

// Comparing with std::errc matches by meaning, so codes from the filesystem library and from errno
// both work here.
AnalyticsDependencyStatus StatusOf(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
                 error == std::errc::operation_not_permitted
             ? AnalyticsDependencyStatus::UnavailablePermission
             : AnalyticsDependencyStatus::UnavailableOther;
}

// Runs on a worker: touches nothing but the file system.
AnalyticsDependencyStatus CheckDependencies(const std::filesystem::path& directory, const std::filesystem::path& file) {
  if (directory.empty()) return AnalyticsDependencyStatus::UnavailableMissing;
  std::error_code error;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(directory, error);
  if (error) return StatusOf(error);
  if (!std::filesystem::is_directory(directory, error)) return AnalyticsDependencyStatus::UnavailableOther;
  // Append mode creates the file if needed and never truncates what earlier runs wrote.
  std::FILE* probe = std::fopen(file.c_str(), "a");
  // errno is read straight away, before another call can overwrite it.
  if (!probe) return StatusOf(std::error_code(errno, std::generic_category()));
  std::fclose(probe);
  return AnalyticsDependencyStatus::Available;
}

}  // namespace

// The parameter hides the member of the same name and has been moved from by the time filePath is
// built, hence this->directory. The member directory must be declared before filePath, because
// members initialise in declaration order. An empty directory gives an empty filePath, which
// LogEvent tests for.
AnalyticsService::AnalyticsService(std::filesystem::path directory)
    : directory(std::move(directory)),
      filePath(this->directory.empty() ? std::filesystem::path() : this->directory / FILE_NAME) {}

AnalyticsService::~AnalyticsService() = default;

AnalyticsService& AnalyticsService::Shared() {
  std::shared_ptr<AnalyticsService>& service = SharedService();
  // Built on first use. Without a data directory the service still exists, but with an empty path,
  // so its events are dropped.
  if (!service) service = std::make_shared<AnalyticsService>(DataDirectory::Resolve().value_or(""));
  return *service;
}

// Passing null makes the next Shared call build a fresh service. References from earlier Shared
// calls dangle if the old service had no other owner.
void AnalyticsService::SetShared(std::shared_ptr<AnalyticsService> service) { SharedService() = std::move(service); }

std::string_view AnalyticsService::StatusName(AnalyticsDependencyStatus status) {
  switch (status) {
    case AnalyticsDependencyStatus::Available: return "Available";
    case AnalyticsDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case AnalyticsDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case AnalyticsDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached for a value that is none of the enumerators.
  return "UnavailableOther";
}

// Both lambdas hold copies, not this, so the check does not depend on the service outliving it.
void AnalyticsService::CheckDependenciesAsync(WorkerTasks& tasks,
                                              std::function<void(AnalyticsDependencyStatus)> onChecked) {
  tasks.Run<AnalyticsDependencyStatus>(
      [directory = directory, file = filePath] { return CheckDependencies(directory, file); },
      [onChecked = std::move(onChecked)](AnalyticsDependencyStatus status) {
        if (onChecked) onChecked(status);
      });
}

void AnalyticsService::SetCollectionEnabled(bool enabled) {
  collectionEnabled = enabled;
  // Nothing needs reopening when collection is enabled again: the next LogEvent opens the file in
  // append mode.
  if (!enabled) file.close();
}

// True once the line has been written and flushed. False when collection is off, which logs
// nothing, or when the write fails.
bool AnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (!collectionEnabled) return false;

  EventJson line = EventJson::object();
  line["time"] = UtcTimeWithMilliseconds();
  line["event"] = std::string(name);
  EventJson values = EventJson::object();
  for (const AnalyticsParameter& parameter : parameters) {
    // The visitor is instantiated for each alternative, so a bool stays a JSON bool and a number a
    // number. If two parameters share a name, the later value replaces the earlier one.
    std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
  }
  line["parameters"] = std::move(values);
  // Replace, not throw, on invalid UTF-8: a bad name must not take the game down.
  const std::string text = line.dump(-1, ' ', false, EventJson::error_handler_t::replace);

  if (filePath.empty()) {
    if (!reportedWriteFailure) Log::Error("Analytics event dropped: there is no data directory");
    reportedWriteFailure = true;
    return false;
  }
  // Opened at the first event and then kept open. Append mode keeps the lines of earlier runs.
  if (!file.is_open()) file.open(filePath, std::ios::app | std::ios::binary);
  // Flushing here brings a write error, such as a full disk, into the stream state in time for the
  // test below.
  if (file.is_open()) file << text << '\n' << std::flush;
  if (!file.is_open() || !file) {
    if (!reportedWriteFailure) {
      Log::Error(fmt::format("Analytics event \"{}\" could not be written to \"{}\"", name, filePath.string()));
    }
    reportedWriteFailure = true;
    // Closing makes the next event try to open the file afresh, and clear removes the error bits
    // left on the stream.
    file.close();
    file.clear();
    return false;
  }
  // A success arms the report again: fail, fail, success, fail logs two errors, not three.
  reportedWriteFailure = false;
  return true;
}

}  // namespace engine
