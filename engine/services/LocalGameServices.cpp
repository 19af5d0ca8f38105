/*
 * Keeps achievements and best scores in two SQLite tables, with a copy in memory. The constructor
 * creates the tables and loads their rows, registration says which ids exist, and sign-in opens
 * the way for writes. UnlockAchievement and PostScore check the sign-in, then the id, then the
 * copy in memory, and write to the file before they update that copy and queue an answer. The row
 * getters read just the copy and the registered ids. All of this sits in a shared State, which
 * queued answers watch through a weak pointer.
 */
#include "engine/services/LocalGameServices.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"

namespace engine {
namespace {

std::shared_ptr<LocalGameServices>& ActivePlatform() {
  static std::shared_ptr<LocalGameServices> platform;
  return platform;
}

std::int64_t NowUnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The comparison is strict, so a tie is not a new best and the earlier posting time stays: with
// LowerIsBetter and a best of 50, 48 beats it and 50 does not.
bool Beats(ScoreOrder order, std::int64_t score, std::int64_t best) {
  return order == ScoreOrder::HigherIsBetter ? score > best : score < best;
}

}  // namespace

struct LocalGameServices::State {
  struct Best {
    std::int64_t score;
    std::int64_t postedAtUnixMs;
  };

  std::shared_ptr<KeyValueStore> store;
  std::string userName;
  bool tablesReady = false;
  bool signedIn = false;
  std::vector<std::string> achievementIds;
  std::vector<std::pair<std::string, ScoreOrder>> leaderboards;
  // What the file holds, registered or not (an id dropped from one version may return in the next).
  std::map<std::string, std::int64_t, std::less<>> unlockedAt;
  std::map<std::string, Best, std::less<>> best;
  AchievementsScreen achievementsScreen;
  LeaderboardsScreen leaderboardsScreen;

  bool KnowsAchievement(std::string_view id) const {
    return std::find(achievementIds.begin(), achievementIds.end(), id) != achievementIds.end();
  }
  // The pointer goes into the vector, so it holds only until the next leaderboard is registered.
  const std::pair<std::string, ScoreOrder>* FindLeaderboard(std::string_view id) const {
    for (const auto& board : leaderboards) {
      if (board.first == id) return &board;
    }
    return nullptr;
  }
  // Null when there is no store or the tables could not be set up; SignIn turns that into a
  // failure, and the two writers into a false answer.
  SqliteDatabase* Database() const { return tablesReady && store ? store->Database() : nullptr; }
};

// The store must be in place before EnsureTables, which reads it. State is held by shared_ptr so
// that queued callbacks can keep a weak reference and notice that the platform is gone.
LocalGameServices::LocalGameServices(std::shared_ptr<KeyValueStore> store, std::string userName)
    : state(std::make_shared<State>()) {
  state->store = std::move(store);
  state->userName = std::move(userName);
  state->tablesReady = EnsureTables();
}

LocalGameServices::~LocalGameServices() = default;

// Not an owning pointer: a later SetActive may release the platform it points to.
LocalGameServices* LocalGameServices::Active() { return ActivePlatform().get(); }

void LocalGameServices::SetActive(std::shared_ptr<LocalGameServices> platform) {
  ActivePlatform() = std::move(platform);
}

std::string LocalGameServices::DefaultUserName() {
  const char* user = std::getenv("USER");
  return user && *user ? user : "Player";
}

bool LocalGameServices::EnsureTables() {
  // Asks the store directly, because State::Database() answers null until tablesReady is set from
  // this method's result.
  SqliteDatabase* database = state->store ? state->store->Database() : nullptr;
  if (!database) return false;
  // Created beside the store's own table; IF NOT EXISTS keeps what earlier runs earned.
  if (database->Execute("CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY NOT NULL, "
                        "unlocked_at_ms INTEGER NOT NULL) WITHOUT ROWID;"
                        "CREATE TABLE IF NOT EXISTS leaderboard_scores (id TEXT PRIMARY KEY NOT NULL, "
                        "best_score INTEGER NOT NULL, posted_at_ms INTEGER NOT NULL) WITHOUT ROWID") != SQLITE_OK) {
    Log::Error(fmt::format("Game services: cannot create their tables: {}", database->ErrorMessage()));
    return false;
  }
  // IF NOT EXISTS accepts an existing table of any shape, so preparing these queries also proves
  // that the needed columns are there. Both are prepared before a row is read, so a mismatch
  // leaves the maps empty.
  SqliteStatement achievements = database->Prepare("SELECT id, unlocked_at_ms FROM achievements");
  SqliteStatement scores = database->Prepare("SELECT id, best_score, posted_at_ms FROM leaderboard_scores");
  if (!achievements.IsValid() || !scores.IsValid()) {
    Log::Error(fmt::format("Game services: their tables are not as expected: {}", database->ErrorMessage()));
    return false;
  }
  while (achievements.Step() == SQLITE_ROW) {
    state->unlockedAt.insert_or_assign(achievements.ColumnText(0), achievements.ColumnInt64(1));
  }
  while (scores.Step() == SQLITE_ROW) {
    state->best.insert_or_assign(scores.ColumnText(0), State::Best{scores.ColumnInt64(1), scores.ColumnInt64(2)});
  }
  return true;
}

void LocalGameServices::RegisterAchievement(std::string_view id) {
  if (!state->KnowsAchievement(id)) state->achievementIds.emplace_back(id);
}

void LocalGameServices::RegisterLeaderboard(std::string_view id, ScoreOrder order) {
  if (!state->FindLeaderboard(id)) state->leaderboards.emplace_back(std::string(id), order);
}

void LocalGameServices::SignIn(SignInCallback callback) {
  // Decided now, delivered later: signedIn changes in the queued task, so an unlock or post made
  // right after a first SignIn is still refused.
  const bool success = state->Database() != nullptr;
  const std::string error = success ? std::string() : "the local game-services database is unavailable";
  MainThreadQueue::Post([weak = std::weak_ptr<State>(state), callback = std::move(callback), success, error] {
    const std::shared_ptr<State> alive = weak.lock();
    if (!alive) return;
    if (success) alive->signedIn = true;
    if (callback) callback(success, error);
  });
}

bool LocalGameServices::IsSignedIn() const { return state->signedIn; }

const std::string& LocalGameServices::UserName() const { return state->userName; }

// UnlockAchievement and PostScore send their results through here. Even a result known at once is
// queued, so a caller sees the same order of events on success and failure. An empty callback is
// accepted.
void LocalGameServices::Answer(const ResultCallback& callback, bool success) const {
  MainThreadQueue::Post([weak = std::weak_ptr<State>(state), callback, success] {
    if (weak.lock() && callback) callback(success);
  });
}

void LocalGameServices::UnlockAchievement(std::string_view id, ResultCallback callback) {
  if (!state->signedIn) {
    Log::Warning(fmt::format("Game services: achievement \"{}\" not unlocked: not signed in", id));
    return Answer(callback, false);
  }
  if (!state->KnowsAchievement(id)) {
    Log::Error(fmt::format("Game services: unknown achievement \"{}\"", id));
    return Answer(callback, false);
  }
  // Answered from memory, so the first unlock time is kept and the file is not touched.
  if (state->unlockedAt.find(id) != state->unlockedAt.end()) return Answer(callback, true);

  SqliteDatabase* database = state->Database();
  const std::int64_t now = NowUnixMs();
  // OR IGNORE lets an id that is already in the table count as done, not as a constraint error.
  SqliteStatement insert =
      database ? database->Prepare("INSERT OR IGNORE INTO achievements (id, unlocked_at_ms) VALUES (?1, ?2)")
               : SqliteStatement();
  if (insert.IsValid()) {
    insert.BindText(1, id);
    insert.BindInt64(2, now);
  }
  if (!insert.IsValid() || insert.Step() != SQLITE_DONE) {
    Log::Error(fmt::format("Game services: saving achievement \"{}\" failed: {}", id,
                           database ? database->ErrorMessage() : "the store is closed"));
    return Answer(callback, false);
  }
  // Done only after the file took the row, so memory does not claim an unlock that would be gone
  // at the next start. After a failure the id can be tried again.
  state->unlockedAt.emplace(std::string(id), now);
  Answer(callback, true);
}

void LocalGameServices::PostScore(std::string_view leaderboardId, std::int64_t score, ResultCallback callback) {
  if (!state->signedIn) {
    Log::Warning(fmt::format("Game services: score {} not posted to \"{}\": not signed in", score, leaderboardId));
    return Answer(callback, false);
  }
  const auto* board = state->FindLeaderboard(leaderboardId);
  if (!board) {
    Log::Error(fmt::format("Game services: unknown leaderboard \"{}\"", leaderboardId));
    return Answer(callback, false);
  }
  // A board without a stored score takes any first score. Otherwise a score that does not beat the
  // best is answered true without a write.
  const auto current = state->best.find(leaderboardId);
  if (current != state->best.end() && !Beats(board->second, score, current->second.score)) {
    return Answer(callback, true);
  }

  SqliteDatabase* database = state->Database();
  const std::int64_t now = NowUnixMs();
  // The id is the primary key, so a board has one row and REPLACE overwrites it whatever it holds.
  // The comparison above is what protects a better score.
  SqliteStatement upsert =
      database ? database->Prepare(
                     "INSERT OR REPLACE INTO leaderboard_scores (id, best_score, posted_at_ms) VALUES (?1, ?2, ?3)")
               : SqliteStatement();
  if (upsert.IsValid()) {
    upsert.BindText(1, leaderboardId);
    upsert.BindInt64(2, score);
    upsert.BindInt64(3, now);
  }
  if (!upsert.IsValid() || upsert.Step() != SQLITE_DONE) {
    Log::Error(fmt::format("Game services: saving score {} to \"{}\" failed: {}", score, leaderboardId,
                           database ? database->ErrorMessage() : "the store is closed"));
    return Answer(callback, false);
  }
  state->best.insert_or_assign(std::string(leaderboardId), State::Best{score, now});
  Answer(callback, true);
}

void LocalGameServices::SetScreens(AchievementsScreen achievements, LeaderboardsScreen leaderboards) {
  state->achievementsScreen = std::move(achievements);
  state->leaderboardsScreen = std::move(leaderboards);
}

bool LocalGameServices::ShowAchievementsScreen() const {
  if (!state->achievementsScreen) {
    Log::Message("Game services: there is no achievements screen to show");
    return false;
  }
  // The screen gets the platform as const, so through it rows can be read but nothing posted.
  state->achievementsScreen(*this);
  return true;
}

bool LocalGameServices::ShowLeaderboardsScreen(std::string_view leaderboardId) const {
  if (!state->leaderboardsScreen) {
    Log::Message("Game services: there is no leaderboards screen to show");
    return false;
  }
  state->leaderboardsScreen(*this, std::string(leaderboardId));
  return true;
}

std::vector<AchievementState> LocalGameServices::Achievements() const {
  std::vector<AchievementState> rows;
  // The dereference holds because each id comes from the registered list, the one thing
  // Achievement checks before it returns a row.
  for (const std::string& id : state->achievementIds) rows.push_back(*Achievement(id));
  return rows;
}

std::vector<LeaderboardState> LocalGameServices::Leaderboards() const {
  std::vector<LeaderboardState> rows;
  for (const auto& board : state->leaderboards) rows.push_back(*Leaderboard(board.first));
  return rows;
}

std::optional<AchievementState> LocalGameServices::Achievement(std::string_view id) const {
  // Registration decides, not the file: an id saved by an earlier run but not registered in this
  // one gives nullopt.
  if (!state->KnowsAchievement(id)) return std::nullopt;
  AchievementState row;
  row.id = std::string(id);
  if (const auto found = state->unlockedAt.find(id); found != state->unlockedAt.end()) {
    row.unlocked = true;
    row.unlockedAtUnixMs = found->second;
  }
  return row;
}

std::optional<LeaderboardState> LocalGameServices::Leaderboard(std::string_view id) const {
  const auto* board = state->FindLeaderboard(id);
  if (!board) return std::nullopt;
  LeaderboardState row;
  row.id = board->first;
  row.order = board->second;
  // A board with no score yet keeps bestScore empty, which sets it apart from a real score of 0.
  if (const auto found = state->best.find(id); found != state->best.end()) {
    row.bestScore = found->second.score;
    row.bestPostedAtUnixMs = found->second.postedAtUnixMs;
  }
  return row;
}

}  // namespace engine
