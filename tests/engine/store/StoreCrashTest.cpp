#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::KeyValueStore;

// Written together in every flush, so a torn commit would show as a mismatch.
float DistanceFor(int counter) { return static_cast<float>(counter) * 0.5f + 0.25f; }

// The child: count up from what the file holds, one flush per step, and report each completed flush.
[[noreturn]] void FlushForever(const std::filesystem::path& file, int reportFd) {
  engine::Log::SetConsoleEnabled(false);
  KeyValueStore store(file);
  if (!store.IsPersistent() || store.MovedAsideFile()) _exit(2);
  int counter = store.GetInt("counter");
  for (;;) {
    ++counter;
    store.SetInt("counter", counter);
    store.SetFloat("best.distance", DistanceFor(counter));
    store.SetString("label", std::to_string(counter));
    if (!store.Flush()) _exit(3);
    if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
  }
}

// Reads every report until the pipe closes (the child is dead by then); the last one is the newest flush.
int LastReported(int readFd, int fallback, int& reports) {
  int last = fallback;
  int value = 0;
  for (;;) {
    const ssize_t got = read(readFd, &value, sizeof value);
    if (got == sizeof value) {
      last = value;
      ++reports;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return last;
}

TEST(StoreCrashTest, KilledMidFlushTheFileHoldsTheLastFlushOrANewerOneIntact) {
  testing_support::TempDirectory directory;
  const std::filesystem::path file = directory.Path() / "store.db";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> killAfterMicroseconds(500, 30000);

  int verified = 0;
  int roundsWithFlushes = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      FlushForever(file, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own: " << status;
    int reports = 0;
    const int reported = LastReported(fds[0], verified, reports);
    if (reports > 0) ++roundsWithFlushes;
    close(fds[0]);

    engine::LogCapture log;
    KeyValueStore store(file);
    std::string logged;
    for (const engine::LogEntry& entry : log.Entries()) logged += entry.text + "\n";
    ASSERT_TRUE(store.IsPersistent()) << logged;
    ASSERT_FALSE(store.MovedAsideFile().has_value()) << logged;
    auto check = store.Database()->Prepare("PRAGMA integrity_check");
    ASSERT_EQ(check.Step(), SQLITE_ROW);
    ASSERT_EQ(check.ColumnText(0), "ok");

    const int counter = store.GetInt("counter");
    // A flush can commit and be killed before it reports: one newer than reported is fine, older never.
    ASSERT_GE(counter, reported);
    ASSERT_LE(counter, reported + 1);
    if (counter > 0) {
      ASSERT_EQ(store.GetFloat("best.distance"), DistanceFor(counter));
      ASSERT_EQ(store.GetString("label"), std::to_string(counter));
    }
    EXPECT_TRUE(log.Entries().empty());
    verified = counter;
  }
  // Kills that all landed before the first flush would prove nothing; a slow machine still flushes in most rounds.
  EXPECT_GE(roundsWithFlushes, 10);
}

}  // namespace
