/*
 * Polls the store's save problem each frame and raises a banner the first time there is one. Show
 * fills the message, turns the banner on and sets the time at which Update takes it down, while a
 * click on the dismiss button hides it earlier. The shown flag is set once and not cleared here,
 * so neither a hidden banner nor a second problem brings the notice back.
 */
#include "game/ui/common/StorageNotice.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/Button.h"
#include "game/ui/common/LocalizedText.h"

namespace game {
namespace {

const engine::StoreSaveProblem& CurrentProblem() { return engine::PlayerStore::Current().SaveProblem(); }

// The folder the player can look into: the store file's, or the file itself when it has no folder part.
std::string FolderOf(const std::filesystem::path& file) {
  // An empty path gives "?", "saves/player.dat" gives "saves" and a bare "player.dat" gives
  // itself, so the message has something to name.
  if (file.empty()) return "?";
  const std::filesystem::path folder = file.parent_path();
  return (folder.empty() ? file : folder).string();
}

}  // namespace

void StorageNotice::Reflect(engine::TypeBuilder<StorageNotice>& type) {
  type.Field("banner", &StorageNotice::banner)
      .Field("messageTxt", &StorageNotice::messageTxt)
      .Field("dismissButton", &StorageNotice::dismissButton)
      .Field("visibleSeconds", &StorageNotice::visibleSeconds, 12.0f);
}

void StorageNotice::Awake() {
  // When InitInstance returns false the object leaves before subscribing, so its clickToken stays
  // empty and OnDestroy has nothing to remove.
  if (!InitInstance(true)) return;
  Hide();
  if (engine::Button* button = dismissButton.Get()) clickToken = button->onClick.Subscribe([this] { Hide(); });
}

void StorageNotice::OnDestroy() {
  if (engine::Button* button = dismissButton.Get(); button && clickToken) button->onClick.Unsubscribe(*clickToken);
}

bool StorageNotice::ProgressIsSaved() { return CurrentProblem().kind == engine::StoreSaveProblem::Kind::None; }

void StorageNotice::Update() {
  if (!shown && !ProgressIsSaved()) Show();
  if (IsShowing() && engine::Time::UnscaledTime() >= hideAt) Hide();
}

bool StorageNotice::IsShowing() const {
  const engine::SceneObject* object = banner.Get();
  return object && object->ActiveSelf();
}

void StorageNotice::Show() {
  shown = true;
  const engine::StoreSaveProblem& problem = CurrentProblem();
  const std::string folder = FolderOf(engine::PlayerStore::Current().FilePath());
  engine::Log::Warning(
      fmt::format("Telling the player that progress is not being saved (folder \"{}\": {})", folder, problem.detail));
  if (LocalizedText* message = messageTxt.Get()) {
    message->localizedString.SetVariable("folder", folder);
    message->localizedString.SetVariable("reason", problem.detail);
    message->Init(problem.kind == engine::StoreSaveProblem::Kind::CannotOpen ? LOC_KEY_CANNOT_OPEN
                                                                             : LOC_KEY_CANNOT_WRITE);
  }
  if (engine::SceneObject* object = banner.Get()) object->SetActive(true);
  // With unscaled time 100 and 12 visible seconds the banner goes at 112.
  hideAt = engine::Time::UnscaledTime() + visibleSeconds;
}

void StorageNotice::Hide() {
  if (engine::SceneObject* object = banner.Get()) object->SetActive(false);
}

}  // namespace game
