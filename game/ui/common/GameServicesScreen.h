#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
class LocalGameServices;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class LocalizedText;

// The local game-services platform's own two screens, drawn over the game: the list of achievements (each
// locked or unlocked on a date) and the list of leaderboards with the player's best score in the board's
// unit. It installs itself as the active platform's screens when it starts and leaves when destroyed; the
// close button hides it, the switch button turns to the other list (a player reaches the achievements from
// the leaderboards, which the shed's board opens).
class GameServicesScreen : public engine::Behaviour {
 public:
  enum class Kind { Achievements, Leaderboards };

  // String table entries: the titles, the states and each entry's name ("SERVICES." + its id).
  static constexpr const char* LOC_KEY_PREFIX = "SERVICES.";
  static constexpr const char* LOC_KEY_ACHIEVEMENTS = "SERVICES.ACHIEVEMENTS";
  static constexpr const char* LOC_KEY_LEADERBOARDS = "SERVICES.LEADERBOARDS";
  static constexpr const char* LOC_KEY_LOCKED = "SERVICES.LOCKED";
  static constexpr const char* LOC_KEY_UNLOCKED = "SERVICES.UNLOCKED";
  static constexpr const char* LOC_KEY_NO_SCORE = "SERVICES.NO_SCORE";

  // What is shown and hidden; the object itself keeps running so the screens can be installed.
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<LocalizedText> title;
  // Rows are copies of rowTemplate (with "Name" and "Detail" texts and an "Icon" image) placed under list.
  engine::Ref<engine::RectTransform> list;
  engine::Ref<engine::SceneObject> rowTemplate;
  engine::Ref<engine::Button> closeButton;
  // Named after the list it turns to.
  engine::Ref<engine::Button> switchButton;
  engine::Ref<LocalizedText> switchLabel;
  engine::Color unlockedColor{0.98f, 0.72f, 0.2f, 1.0f};
  engine::Color lockedColor{0.45f, 0.48f, 0.56f, 1.0f};

  static void Reflect(engine::TypeBuilder<GameServicesScreen>& type);
  std::string TypeName() const override { return "GameServicesScreen"; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowAchievements(const engine::LocalGameServices& platform);
  // leaderboardId empty: every board.
  void ShowLeaderboards(const engine::LocalGameServices& platform, const std::string& leaderboardId);
  void Close();
  // The other list, read afresh from the active platform.
  void SwitchList();

  bool IsShown() const;
  Kind ShownKind() const { return shownKind; }
  // The rows now listed, in order.
  const std::vector<engine::Ref<engine::SceneObject>>& Rows() const { return rows; }

  // A board's best score in its unit: centimetres as metres, milliseconds as a time, hundredths of the pain
  // index as the index; the number itself for a board the game does not know.
  static std::string FormatScore(const std::string& leaderboardId, std::int64_t score);
  // "2026-12-23" (UTC).
  static std::string FormatDate(std::int64_t unixMs);

 private:
  void Install();
  void ClearRows();
  void AddRow(const std::string& name, const std::string& detail, bool highlighted);
  void Open(Kind kind);

  std::vector<engine::Ref<engine::SceneObject>> rows;
  Kind shownKind = Kind::Achievements;
  engine::Event<>::Token closeToken = 0;
  engine::Event<>::Token switchToken = 0;
  bool installed = false;
};

}  // namespace game
