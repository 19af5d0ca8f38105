/*
 * Runs the analytics controller and event helpers against a real service that writes into a
 * temporary folder, then reads the event file back line by line. SetUp opens the player store and
 * installs the shared service. A test then stores or omits the privacy consent, starts the
 * controller and sends events. Consent and any replacement service have to be in place before
 * StartController, because the dependency check runs there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/CrashReporter.h"
#include "engine/store/PlayerStore.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AnalyticsEvents.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::AnalyticsDependencyStatus;
using engine::AnalyticsService;
using engine::LogLevel;
using engine::PlayerStore;
using game::AnalyticsController;
using game::AnalyticsEvents;
using game::Constants;
using game::Enums;
using game::PrefsManager;

class AnalyticsTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    PlayerStore::Open(directory.Path());
    UseService(directory.Path());
  }
  // The base fixture goes first, while the shared service and store still exist. The process-wide
  // state is cleared after it, so that the next test does not inherit a service, a store or queued
  // main-thread work.
  void TearDown() override {
    HeadlessFixture::TearDown();
    engine::CrashReporter::Uninstall();
    AnalyticsService::SetShared(nullptr);
    PlayerStore::Close();
    engine::MainThreadQueue::Discard();
  }

  void UseService(const std::filesystem::path& folder) {
    AnalyticsService::SetShared(std::make_shared<AnalyticsService>(folder));
  }
  // The start-up scene's controller, run until its dependency check has answered.
  void StartController() {
    Create("Analytics").AddComponent<AnalyticsController>();
    StepFrames(1);
    // The tests read the controller's state straight after this without another frame, so the
    // check's answer has to be in by the time this returns.
    engine->CompleteWorkerTasks();
  }
  // One attempt of each kind the game reports, with the documented example values.
  static void SendEveryEvent() {
    // The last three arguments are the chain, wings and propeller tiers, while the event lists
    // propeller, wings, chain. The distinct values 1, 3, 2 make a mix-up show; the second
    // attempt's 4, 4, 4 could not.
    AnalyticsEvents::LogFlightAttempt(87.654f, 3.25f, false, 1, 3, 2);
    AnalyticsEvents::LogFlightAttempt(120.5f, 10.0f, true, 4, 4, 4);
    AnalyticsEvents::LogUnlockAchievement("PropellerT2");
    AnalyticsEvents::LogGraphicsSettings(Enums::QualityLevel::High);
  }
  // Reads the file afresh on each call. A file that does not exist gives an empty list, the same
  // as an empty file.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(directory.Path() / AnalyticsService::FILE_NAME);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Drops whatever precedes the event name, so the comparisons do not depend on it. The rest of
  // the line stays, including the closing brace; a line without an event gives "", which matches
  // no expected text.
  static std::string ParametersOf(const std::string& line) {
    const size_t start = line.find("\"event\":");
    return start == std::string::npos ? "" : line.substr(start);
  }

  testing_support::TempDirectory directory;
};

TEST_F(AnalyticsTest, WithConsentFromAnEarlierRunEventsAreWrittenInTheDocumentedNamesAndUnits) {
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  StartController();
  ASSERT_TRUE(AnalyticsController::IsInitialized());
  EXPECT_EQ(AnalyticsController::App(), &AnalyticsService::Shared());
  EXPECT_TRUE(engine::CrashReporter::IsInstalled());

  SendEveryEvent();
  const std::vector<std::string> lines = Lines();
  // Fatal on a mismatch, because the lines are indexed up to 3 below.
  ASSERT_EQ(lines.size(), 4u);
  // A crash with chain index 0, wings index 2 and propeller index 1; parameters in the event's order.
  EXPECT_EQ(ParametersOf(lines[0]),
            R"("event":"flight_attempt","parameters":{"distance":87.654,"flight_time":3.25,"propeller_tier":2,)"
            R"("wings_tier":3,"chain_tier":1,"success":"False"}})");
  EXPECT_EQ(ParametersOf(lines[1]),
            R"("event":"flight_attempt","parameters":{"distance":120.5,"flight_time":10.0,"propeller_tier":4,)"
            R"("wings_tier":4,"chain_tier":4,"success":"True"}})");
  EXPECT_EQ(ParametersOf(lines[2]), R"("event":"unlock_achievement","parameters":{"item_name":"PropellerT2"}})");
  EXPECT_EQ(ParametersOf(lines[3]), R"("event":"graphics_quality","parameters":{"item_name":"High"}})");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(AnalyticsTest, WithoutConsentNothingIsWrittenUntilThePlayerAccepts) {
  StartController();
  ASSERT_TRUE(AnalyticsController::IsInitialized());
  SendEveryEvent();
  // The controller is initialized even without consent; consent decides only whether events are
  // written.
  EXPECT_TRUE(Lines().empty());

  // What the consent dialog does when the player accepts.
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  AnalyticsController::App()->SetCollectionEnabled(true);
  AnalyticsEvents::LogGraphicsSettings(Enums::QualityLevel::Low);
  const std::vector<std::string> lines = Lines();
  // One line, not five: the four events sent before the consent were dropped, not held back for
  // later.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(ParametersOf(lines[0]), R"("event":"graphics_quality","parameters":{"item_name":"Low"}})");
}

TEST_F(AnalyticsTest, UnresolvedDependenciesLogAnErrorAndKeepCollectionOffDespiteConsent) {
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  UseService({});  // no data directory to write to
  StartController();
  EXPECT_EQ(AnalyticsController::DependencyStatus(), AnalyticsDependencyStatus::UnavailableMissing);
  EXPECT_FALSE(AnalyticsController::IsInitialized());
  EXPECT_EQ(AnalyticsController::App(), nullptr);
  // Asked of the shared service directly, because App() is null here.
  EXPECT_FALSE(AnalyticsService::Shared().IsCollectionEnabled());
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"Could not resolve all analytics dependencies: UnavailableMissing"});
  // Sending with no app must return quietly.
  SendEveryEvent();
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / AnalyticsService::FILE_NAME));
}

}  // namespace
