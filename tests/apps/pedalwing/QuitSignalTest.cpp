#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "tests/support/TempDirectory.h"

namespace pedalwing_app_test {
namespace {

constexpr const char* QUALITY_KEY = "GRAPHICS_QUALITY";

// The headless game on a store in folder, its log read through a pipe; killed when it outlives the test.
class HeadlessGame {
 public:
  explicit HeadlessGame(const std::filesystem::path& folder) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      const std::string data = folder.string();
      execl(PEDALWING_EXECUTABLE, PEDALWING_EXECUTABLE, "--headless", "--frames", "100000000", "--data-dir",
            data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    log = fds[0];
  }
  ~HeadlessGame() {
    if (pid > 0 && !reaped) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (log >= 0) close(log);
  }
  // Reads the log until a line holds text; false when the game closed it first.
  bool WaitForLog(const std::string& text) {
    std::string seen;
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(log, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<size_t>(got));
      if (seen.find(text) != std::string::npos) return true;
    }
  }
  // The wait status, or -1 when the game is still running after the timeout.
  int Wait(std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        reaped = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  pid_t pid = -1;
  int log = -1;
  bool reaped = false;
};

// A quit signal ends the game the way closing its window does: the change it could not flush yet (another
// connection held the write lock) is flushed on the way out, the store is closed and the exit status is 0.
TEST(QuitSignalTest, TermHupAndIntFlushThePendingChangeCloseTheStoreAndExitZero) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    testing_support::TempDirectory folder;
    const std::filesystem::path file = folder.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME;
    // A store with every table the game makes, less the key it writes at every start.
    const std::string first = std::string(PEDALWING_EXECUTABLE) + " --headless --frames 5 --data-dir " +
                              folder.Path().string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(first.c_str()), 0);
    {
      engine::KeyValueStore store(file);
      ASSERT_TRUE(store.HasKey(QUALITY_KEY));
      store.DeleteKey(QUALITY_KEY);
      ASSERT_TRUE(store.Flush());
    }

    std::unique_ptr<engine::SqliteDatabase> holder = engine::SqliteDatabase::Open(file, nullptr);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->Execute("BEGIN IMMEDIATE"), 0);
    HeadlessGame game(folder.Path());
    ASSERT_GT(game.pid, 0);
    // The game's flush of the key fails on the lock, so the change stays pending in the running game.
    ASSERT_TRUE(game.WaitForLog("the changes stay pending"));
    ASSERT_EQ(holder->Execute("ROLLBACK"), 0);
    holder.reset();

    ASSERT_EQ(kill(game.pid, signal), 0);
    const int status = game.Wait(std::chrono::seconds(20));
    ASSERT_NE(status, -1) << "the game did not quit";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Closed: the last connection's close checkpoints the journal into the file and removes it.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    const engine::KeyValueStore stored(file);
    EXPECT_TRUE(stored.HasKey(QUALITY_KEY));
  }
}

}  // namespace
}  // namespace pedalwing_app_test
