#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore;

enum class ScoreOrder { HigherIsBetter, LowerIsBetter };

// One row of the achievements screen.
struct AchievementState {
  std::string id;
  bool unlocked = false;
  std::int64_t unlockedAtUnixMs = 0;  // when unlocked
};

// One row of the leaderboards screen.
struct LeaderboardState {
  std::string id;
  ScoreOrder order = ScoreOrder::HigherIsBetter;
  std::optional<std::int64_t> bestScore;
  std::int64_t bestPostedAtUnixMs = 0;  // when bestScore was posted
};

// The game-services platform, kept on this device: sign-in, achievements (each unlocked once, with its time)
// and leaderboards (the best score per board), in tables of the player's store file, so they live and die with
// the rest of the progress.
//
// It knows only the ids it was given (RegisterAchievement, RegisterLeaderboard). Sign-in and every post answer
// through a callback run on the main thread by MainThreadQueue, never inside the call, as a remote platform
// would; the write itself is durable before the call returns. A post while signed out, with an unknown id or
// failing to write logs the reason and answers false. Callbacks still queued when the platform is destroyed are
// dropped. Main thread only.
class LocalGameServices {
 public:
  // success, and the error text when it failed.
  using SignInCallback = std::function<void(bool success, const std::string& error)>;
  using ResultCallback = std::function<void(bool success)>;

  // The store must be persistent for sign-in to succeed: without a file there is nowhere to keep progress.
  explicit LocalGameServices(std::shared_ptr<KeyValueStore> store, std::string userName = DefaultUserName());
  ~LocalGameServices();
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  // The platform the game's services reach; null until one is set.
  static LocalGameServices* Active();
  static void SetActive(std::shared_ptr<LocalGameServices> platform);
  // The login name of the local user, or "Player".
  static std::string DefaultUserName();

  // Order of registration is the order of the screens' lists. Registering an id twice changes nothing.
  void RegisterAchievement(std::string_view id);
  void RegisterLeaderboard(std::string_view id, ScoreOrder order = ScoreOrder::HigherIsBetter);

  void SignIn(SignInCallback callback);
  // True once a sign-in has succeeded and its callback has run.
  bool IsSignedIn() const;
  const std::string& UserName() const;

  // A second unlock of the same id changes nothing and answers true.
  void UnlockAchievement(std::string_view id, ResultCallback callback = {});
  // Keeps the score when it beats the board's best; answers true for any score taken, best or not.
  void PostScore(std::string_view leaderboardId, std::int64_t score, ResultCallback callback = {});

  // The platform's own screens, drawn by the interface layer once it installs them. A request while none is
  // installed (headless runs, tools) is skipped with a message and answers false.
  using AchievementsScreen = std::function<void(const LocalGameServices& platform)>;
  // leaderboardId empty: every board.
  using LeaderboardsScreen = std::function<void(const LocalGameServices& platform, const std::string& leaderboardId)>;
  void SetScreens(AchievementsScreen achievements, LeaderboardsScreen leaderboards);
  bool ShowAchievementsScreen() const;
  bool ShowLeaderboardsScreen(std::string_view leaderboardId = {}) const;

  std::vector<AchievementState> Achievements() const;
  std::vector<LeaderboardState> Leaderboards() const;
  std::optional<AchievementState> Achievement(std::string_view id) const;
  std::optional<LeaderboardState> Leaderboard(std::string_view id) const;

 private:
  struct State;

  bool EnsureTables();
  void Answer(const ResultCallback& callback, bool success) const;

  std::shared_ptr<State> state;
};

}  // namespace engine
