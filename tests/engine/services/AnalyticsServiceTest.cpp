/*
 * Checks an event log that appends one JSON object per line to a file in a given folder.
 * Collection starts switched off, so a test has to enable it on a new service before LogEvent will
 * write. The start-up check works differently: it runs on a worker, and its status reaches the
 * callback when the main thread drains its queue. The fixture gives each test its own temporary
 * folder and captures the log, so tests can see both what was written and what was complained
 * about.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerTasks.h"
#include "engine/services/AnalyticsService.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::AnalyticsDependencyStatus;
using engine::AnalyticsService;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

// Returns no lines when the file cannot be opened, since the first getline then fails. A newline
// at the end of the file adds no extra entry, so the size equals the number of events written.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // The queue is shared by the whole process. A callback left behind by a test that stopped early
  // would otherwise run later, with references to locals that are gone.
  void TearDown() override { engine::MainThreadQueue::Discard(); }
  testing_support::TempDirectory directory;
  LogCapture log;
};

TEST_F(AnalyticsServiceTest, EventsAreAppendedAsJsonLinesWithTheirParametersInOrder) {
  {
    AnalyticsService service(directory.Path());
    service.SetCollectionEnabled(true);
    // Mixes floats, integers and text. The float has to come out as 87.654, without the extra
    // digits that widening it to a double would bring in.
    EXPECT_TRUE(service.LogEvent("flight_attempt", {{"distance", 87.654f},
                                                    {"flight_time", 3.25f},
                                                    {"propeller_tier", 2},
                                                    {"wings_tier", 3},
                                                    {"chain_tier", 1},
                                                    {AnalyticsService::PARAMETER_SUCCESS, "False"}}));
  }
  // A later run appends to what the earlier one wrote.
  AnalyticsService service(directory.Path());
  service.SetCollectionEnabled(true);
  // 1 << 40 is 1099511627776, too large for 32 bits, so it shows that integers keep their full
  // 64-bit value.
  EXPECT_TRUE(service.LogEvent(
      "graphics_quality",
      {{AnalyticsService::PARAMETER_ITEM_NAME, "High"}, {"big", std::int64_t{1} << 40}, {"flag", true}}));
  EXPECT_TRUE(service.LogEvent("no_parameters"));

  const std::vector<std::string> lines = Lines(directory.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Compares the raw text, because parsing would hide how the numbers were spelled.
  EXPECT_NE(lines[0].find(R"("parameters":{"distance":87.654,"flight_time":3.25,"propeller_tier":2,)"
                          R"("wings_tier":3,"chain_tier":1,"success":"False"}})"),
            std::string::npos)
      << lines[0];
  const auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["event"], "flight_attempt");
  const std::string time = first["time"];
  // Ten characters of date, the T, twelve of time with milliseconds and the Z make 24, which puts
  // the T at index 10.
  ASSERT_EQ(time.size(), 24u) << time;  // 2026-06-01T12:00:00.250Z
  EXPECT_EQ(time[10], 'T');
  EXPECT_EQ(time.back(), 'Z');

  const auto second = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(second["event"], "graphics_quality");
  EXPECT_EQ(second["parameters"]["item_name"], "High");
  EXPECT_EQ(second["parameters"]["big"], std::int64_t{1} << 40);
  EXPECT_EQ(second["parameters"]["flag"], true);
  EXPECT_TRUE(nlohmann::ordered_json::parse(lines[2])["parameters"].empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AnalyticsServiceTest, NothingIsWrittenWhileCollectionIsOff) {
  AnalyticsService service(directory.Path());
  EXPECT_FALSE(service.IsCollectionEnabled());
  EXPECT_FALSE(service.LogEvent("before_consent", {{"x", 1}}));
  // The path is known before the file exists. A refused event must not even create the file.
  EXPECT_FALSE(fs::exists(service.FilePath()));
  service.SetCollectionEnabled(true);
  EXPECT_TRUE(service.LogEvent("after_consent"));
  // Withdrawal stops new events but keeps what was already written, so exactly the middle event is
  // left.
  service.SetCollectionEnabled(false);
  EXPECT_FALSE(service.LogEvent("after_withdrawal"));
  const std::vector<std::string> lines = Lines(service.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("after_consent"), std::string::npos);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AnalyticsServiceTest, AwkwardTextStaysOneValidLine) {
  AnalyticsService service(directory.Path());
  service.SetCollectionEnabled(true);
  // A raw newline would split one event over two lines, and the bytes ff fe are not valid UTF-8,
  // which nlohmann's parser rejects. The same text serves as event name, parameter name and value,
  // so all three have to be escaped and repaired.
  const std::string awkward = "quote \" backslash \\ newline \n tab \t bad utf8 \xff\xfe end";
  EXPECT_TRUE(service.LogEvent(awkward, {{awkward, awkward}}));
  const std::vector<std::string> lines = Lines(service.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  const auto event = nlohmann::json::parse(lines[0]);
  EXPECT_NE(event["event"].get<std::string>().find("newline \n tab"), std::string::npos);
}

TEST_F(AnalyticsServiceTest, AFailedWriteIsReportedOnceAndDropsTheEvent) {
  // A regular file where the data directory should be.
  std::ofstream(directory.Path() / "blocked") << "x";
  // The folder's path is a regular file, so nothing can be created beneath it, whatever rights the
  // user running the test has.
  AnalyticsService service(directory.Path() / "blocked");
  service.SetCollectionEnabled(true);
  EXPECT_FALSE(service.LogEvent("one"));
  EXPECT_FALSE(service.LogEvent("two"));
  // Both events are refused, but the second failure stays quiet, so a lasting fault does not fill
  // the log.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(AnalyticsServiceTest, StartUpCheckCompletesOnTheMainThreadWithTheStatus) {
  std::ofstream(directory.Path() / "a-file") << "x";
  struct Case {
    fs::path folder;
    AnalyticsDependencyStatus expected;
  };
  // Missing folders are created several levels deep, an empty path counts as missing, and a path
  // that runs through a regular file is the other kind of failure.
  const Case cases[] = {
      {directory.Path() / "created" / "on" / "demand", AnalyticsDependencyStatus::Available},
      {fs::path(), AnalyticsDependencyStatus::UnavailableMissing},
      {directory.Path() / "a-file" / "below", AnalyticsDependencyStatus::UnavailableOther},
  };
  engine::WorkerTasks tasks(1);
  const std::thread::id mainThread = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    AnalyticsService service(c.folder);
    std::vector<AnalyticsDependencyStatus> results;
    // The callback holds references to locals of this loop pass, so the queue has to be drained
    // before the pass ends.
    service.CheckDependenciesAsync(tasks, [&](AnalyticsDependencyStatus status) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      results.push_back(status);
    });
    // Once the worker is idle its check has finished. An empty result list then means that the
    // status is waiting in the queue, not that the worker is slow.
    tasks.WaitIdle();
    EXPECT_TRUE(results.empty()) << "the result waits for the main thread";
    // Runs the queued callback on the calling thread, which is why the thread comparison inside it
    // holds.
    engine::MainThreadQueue::Drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.expected) << AnalyticsService::StatusName(results[0]);
    if (c.expected == AnalyticsDependencyStatus::Available) {
      EXPECT_TRUE(fs::is_directory(c.folder));
      // The check leaves the event file in place although collection was never enabled on this
      // service.
      EXPECT_TRUE(fs::exists(service.FilePath()));
    }
  }
}

}  // namespace
