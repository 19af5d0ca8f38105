/*
 * Shows the achievements and leaderboards of the local services platform as rows copied from a
 * template. Start hands the platform two callbacks, and a call to either clears the old rows,
 * builds new ones from the platform's state and then opens the panel with matching titles. The
 * switch button takes the same path with the active platform. Rows are a snapshot taken when a
 * list is shown, so later changes in the platform appear only when it is shown again.
 */
#include "game/ui/common/GameServicesScreen.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/services/LocalGameServices.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/FunctionLibrary.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/ui/common/LocalizedText.h"

namespace game {
namespace {

// Looks the key up once, in the language selected now. Row texts therefore keep their language
// until the list is rebuilt, while the title and switch label are LocalizedText and follow a
// change.
std::string Localized(const std::string& key) {
  return engine::Localization::Current().GetString(Constants::LOCALIZATION_TABLE, key);
}

}  // namespace

void GameServicesScreen::Reflect(engine::TypeBuilder<GameServicesScreen>& type) {
  type.Field("panel", &GameServicesScreen::panel)
      .Field("title", &GameServicesScreen::title)
      .Field("list", &GameServicesScreen::list)
      .Field("rowTemplate", &GameServicesScreen::rowTemplate)
      .Field("closeButton", &GameServicesScreen::closeButton)
      .Field("switchButton", &GameServicesScreen::switchButton)
      .Field("switchLabel", &GameServicesScreen::switchLabel)
      .Field("unlockedColor", &GameServicesScreen::unlockedColor, engine::Color(0.98f, 0.72f, 0.2f, 1.0f))
      .Field("lockedColor", &GameServicesScreen::lockedColor, engine::Color(0.45f, 0.48f, 0.56f, 1.0f));
}

// Dividing by a floating-point number keeps the fraction: 12345 centimetres become "123.45m",
// 83500 milliseconds reach FormatTime as 83.5 seconds, and a pain index of 250 becomes "2.50".
std::string GameServicesScreen::FormatScore(const std::string& leaderboardId, std::int64_t score) {
  if (leaderboardId == GameServiceIds::leaderboard_best_distance) return fmt::format("{:.2f}m", score / 100.0);
  if (leaderboardId == GameServiceIds::leaderboard_best_time) return FunctionLibrary::FormatTime(score / 1000.0f);
  if (leaderboardId == GameServiceIds::leaderboard_best_pain_index) return fmt::format("{:.2f}", score / 100.0);
  return std::to_string(score);
}

std::string GameServicesScreen::FormatDate(std::int64_t unixMs) {
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm utc{};
  // A time that cannot be broken down into a calendar date gives an empty string, so the row then
  // shows the unlocked label alone.
  if (!gmtime_r(&seconds, &utc)) return "";
  // The tm structure counts years from 1900 and months from 0, hence the two corrections: 86400000
  // ms is 86400 s and prints as "1970-01-02".
  return fmt::format("{:04}-{:02}-{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

void GameServicesScreen::Awake() {
  if (engine::SceneObject* shown = panel.Get()) shown->SetActive(false);
  // The template stays hidden as a pattern; only its copies are switched on, in AddRow.
  if (engine::SceneObject* templateRow = rowTemplate.Get()) templateRow->SetActive(false);
  if (engine::Button* button = closeButton.Get()) closeToken = button->onClick.Subscribe([this] { Close(); });
  if (engine::Button* button = switchButton.Get()) switchToken = button->onClick.Subscribe([this] { SwitchList(); });
}

void GameServicesScreen::Start() { Install(); }

void GameServicesScreen::Install() {
  // The platform the game's services report to; made here when the screen comes first.
  engine::LocalGameServices& platform = SocialPlatformManager::ActivatePlatform();
  // The callbacks hold a checked reference instead of a bare this, so a call that comes after the
  // screen is gone does nothing.
  const engine::Ref<GameServicesScreen> self(this);
  platform.SetScreens(
      [self](const engine::LocalGameServices& shownPlatform) {
        if (GameServicesScreen* screen = self.Get()) screen->ShowAchievements(shownPlatform);
      },
      [self](const engine::LocalGameServices& shownPlatform, const std::string& id) {
        if (GameServicesScreen* screen = self.Get()) screen->ShowLeaderboards(shownPlatform, id);
      });
  installed = true;
}

void GameServicesScreen::OnDestroy() {
  if (engine::Button* button = closeButton.Get()) button->onClick.Unsubscribe(closeToken);
  if (engine::Button* button = switchButton.Get()) button->onClick.Unsubscribe(switchToken);
  // A platform that outlives this screen must not keep calling into it.
  if (engine::LocalGameServices* platform = installed ? engine::LocalGameServices::Active() : nullptr) {
    platform->SetScreens({}, {});
  }
}

bool GameServicesScreen::IsShown() const {
  const engine::SceneObject* shown = panel.Get();
  // Reads the panel's own flag, the one Open and Close set, so a hidden parent does not change the
  // answer.
  return shown && shown->ActiveSelf();
}

void GameServicesScreen::ClearRows() {
  for (const engine::Ref<engine::SceneObject>& row : rows) {
    if (engine::SceneObject* object = row.Get()) {
      // Out of the list at once, so the layout never shows the old rows beside the new ones.
      object->SetActive(false);
      engine::Destroy(*object);
    }
  }
  rows.clear();
}

// Without a template or a list no row is added. The children are found by name, and a missing
// child or component only leaves that part of the row as the template has it.
void GameServicesScreen::AddRow(const std::string& name, const std::string& detail, bool highlighted) {
  const engine::SceneObject* templateRow = rowTemplate.Get();
  engine::RectTransform* parent = list.Get();
  if (!templateRow || !parent) return;
  engine::SceneObject* row = engine::Instantiate(*templateRow, &parent->GetSceneObject());
  if (!row) return;
  // The copy is made from a template that Awake switched off, so it has to be switched on itself.
  row->SetActive(true);
  if (engine::Transform* label = row->GetTransform().Find("Name"))
    if (engine::Text* text = label->GetSceneObject().GetComponent<engine::Text>()) text->SetText(name);
  if (engine::Transform* label = row->GetTransform().Find("Detail"))
    if (engine::Text* text = label->GetSceneObject().GetComponent<engine::Text>()) text->SetText(detail);
  if (engine::Transform* icon = row->GetTransform().Find("Icon"))
    if (engine::Image* image = icon->GetSceneObject().GetComponent<engine::Image>())
      image->SetColor(highlighted ? unlockedColor : lockedColor);
  rows.push_back(row);
}

// Called after the rows are built, so the panel appears with its new content. The switch label
// gets the opposite title of the list on show.
void GameServicesScreen::Open(Kind kind) {
  shownKind = kind;
  const bool achievements = kind == Kind::Achievements;
  if (LocalizedText* text = title.Get()) text->Init(achievements ? LOC_KEY_ACHIEVEMENTS : LOC_KEY_LEADERBOARDS);
  if (LocalizedText* text = switchLabel.Get()) text->Init(achievements ? LOC_KEY_LEADERBOARDS : LOC_KEY_ACHIEVEMENTS);
  if (engine::SceneObject* shown = panel.Get()) shown->SetActive(true);
}

void GameServicesScreen::ShowAchievements(const engine::LocalGameServices& platform) {
  ClearRows();
  for (const engine::AchievementState& achievement : platform.Achievements()) {
    const std::string detail = achievement.unlocked
                                   ? Localized(LOC_KEY_UNLOCKED) + " " + FormatDate(achievement.unlockedAtUnixMs)
                                   : Localized(LOC_KEY_LOCKED);
    // The name's key is the prefix plus the id, so an achievement with the id "x" is looked up as
    // "SERVICES.x".
    AddRow(Localized(LOC_KEY_PREFIX + achievement.id), detail, achievement.unlocked);
  }
  Open(Kind::Achievements);
}

void GameServicesScreen::ShowLeaderboards(const engine::LocalGameServices& platform, const std::string& leaderboardId) {
  ClearRows();
  for (const engine::LeaderboardState& board : platform.Leaderboards()) {
    // An id that matches no board leaves the list empty, yet the panel still opens.
    if (!leaderboardId.empty() && board.id != leaderboardId) continue;
    // Tests whether a score exists, not its value: a best score of 0 is formatted and highlighted
    // like any other.
    const std::string detail = board.bestScore ? FormatScore(board.id, *board.bestScore) : Localized(LOC_KEY_NO_SCORE);
    AddRow(Localized(LOC_KEY_PREFIX + board.id), detail, board.bestScore.has_value());
  }
  Open(Kind::Leaderboards);
}

// Hides the panel only. The rows and shownKind stay until the next list replaces them.
void GameServicesScreen::Close() {
  if (engine::SceneObject* shown = panel.Get()) shown->SetActive(false);
}

void GameServicesScreen::SwitchList() {
  const engine::LocalGameServices* platform = engine::LocalGameServices::Active();
  if (!platform) return;
  if (shownKind == Kind::Achievements) {
    // The empty id lists every board, even if the leaderboards were first opened for a single one.
    ShowLeaderboards(*platform, "");
  } else {
    ShowAchievements(*platform);
  }
}

}  // namespace game
