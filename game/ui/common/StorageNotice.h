#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Singleton.h"

namespace engine {
class Button;
}

namespace game {

class LocalizedText;

// Tells the player, once per run, that progress is not reaching the disk: what failed, that nothing is being
// saved and in which folder. It lives for the whole run on its own canvas above every screen and asks the
// store each frame, as a flush can start failing at any time (a disk that fills up). A tap, or its time
// running out, hides it; the landed screen's record line goes on saying so while it holds.
class StorageNotice : public Singleton<StorageNotice> {
 public:
  static constexpr const char* LOC_KEY_TITLE = "STORAGE.TITLE";
  static constexpr const char* LOC_KEY_CANNOT_OPEN = "STORAGE.CANNOT_OPEN";
  static constexpr const char* LOC_KEY_CANNOT_WRITE = "STORAGE.CANNOT_WRITE";

  engine::Ref<engine::SceneObject> banner;
  engine::Ref<LocalizedText> messageTxt;
  engine::Ref<engine::Button> dismissButton;
  // How long the notice stays up unless tapped, in unscaled seconds (the tutorial may stop game time).
  float visibleSeconds = 12.0f;

  static void Reflect(engine::TypeBuilder<StorageNotice>& type);
  std::string TypeName() const override { return "StorageNotice"; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool IsShowing() const;
  bool HasShown() const { return shown; }
  // Whether the player's progress is reaching the disk now.
  static bool ProgressIsSaved();

 private:
  void Show();
  void Hide();

  bool shown = false;
  float hideAt = 0.0f;
  std::optional<engine::Event<>::Token> clickToken;
};

}  // namespace game
