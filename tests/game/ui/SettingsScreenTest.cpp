#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/MenuAudioManager.h"
#include "game/core/Constants.h"
#include "game/flow/GameManager.h"
#include "game/progress/PrefsManager.h"
#include "game/shed/SettingsInteractable.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/common/UIButton.h"
#include "game/ui/menus/AudioToggle.h"
#include "game/ui/menus/GraphicsQualityChanger.h"
#include "game/ui/menus/LocalizationsChanger.h"
#include "game/ui/menus/SettingsCanvas.h"
#include "game/ui/menus/TutorialRestarter.h"
#include "tests/game/shed/ShedFixture.h"

namespace {

using game::Constants;
using game::Enums;
using game::UIButton;

// The shipped shed with the start-up scene's game manager and the shipped string tables, its settings screen
// opened by a tap on the settings object; every press is a tap on the screen.
class SettingsScreenTest : public shed_test::ShedFixture {
 protected:
  static constexpr const char* SCREEN = "/Menu Canvases/SettingsCanvas";
  static constexpr const char* SHEET = "/Menu Canvases/SettingsCanvas/Sheet";

  void BeforeLoad() override {
    ASSERT_TRUE(localization.LoadDirectory(shed_test::ContentDirectory() / "text").ok);
    localization.SetSelectedLocale("en");
    auto& manager = Create("Game Manager", nullptr, false).AddComponent<game::GameManager>();
    for (const char* level : {"data/quality/Low", "data/quality/Medium", "data/quality/High"})
      manager.QualityAssets.emplace_back(registry.Find<engine::RenderPipelineAsset>(level));
    manager.GetSceneObject().SetActive(true);
    engine::AudioSettings silent;
    silent.output = engine::AudioOutput::None;
    engine->AddSystem<engine::AudioSystem>(silent);
  }
  void SetUp() override {
    ShedFixture::SetUp();
    if (HasFatalFailure()) return;
    Frames(30);  // the shed's fade from black is over
    Tap(Get<game::SettingsInteractable>("/Radio"));
    Frames(60);  // the camera has flown to the settings object
  }
  void TearDown() override {
    ShedFixture::TearDown();
    engine::QualitySettings::Reset();
  }
  // A tap in the middle of an element of the screen.
  void Press(const std::string& path) { Press(Object(path)); }
  void Press(const engine::SceneObject& element) {
    const engine::UiRect area = element.GetComponent<engine::RectTransform>()->ScreenRect();
    TapAt(engine::Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f));
  }
  std::string TextOf(const std::string& path) { return Get<engine::Text>(path).GetText(); }
  static bool Selected(const UIButton& button) { return button.label->GetColor() == button.selectedFontColor; }
  game::GraphicsQualityChanger& Quality() {
    return Get<game::GraphicsQualityChanger>(std::string(SHEET) + "/Graphics");
  }
  game::LocalizationsChanger& Languages() {
    return Get<game::LocalizationsChanger>(std::string(SHEET) + "/Language/List");
  }
  std::vector<bool> QualitySelection() {
    std::vector<bool> shown;
    for (const auto& button : Quality().qualityButtons) shown.push_back(Selected(*button));
    return shown;
  }

  engine::Localization localization;
};

TEST_F(SettingsScreenTest, TheSettingsObjectOpensTheScreenWithTheVersionAndTheCurrentChoices) {
  const auto& screen = Get<game::SettingsCanvas>(SCREEN);
  EXPECT_TRUE(screen.GetComponent<engine::Canvas>()->Enabled());
  EXPECT_FLOAT_EQ(screen.GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  const std::string version = TextOf(std::string(SHEET) + "/Version");
  EXPECT_EQ(version.substr(0, 1), "v");
  EXPECT_EQ(version.substr(1), game::SettingsCanvas::ApplicationVersion());
  // Numbers between dots, as the build names itself ("0.1.0").
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_TRUE(std::all_of(version.begin() + 1, version.end(), [](char c) {
    return c == '.' || (c >= '0' && c <= '9');
  })) << version;
  EXPECT_EQ(QualitySelection(), (std::vector<bool>{false, true, false}));
  // One button per language, each named in its own language, the selected one marked.
  std::vector<std::string> names;
  std::vector<bool> marked;
  for (const auto& button : Languages().LangButtons()) {
    names.push_back(button->label->GetText());
    marked.push_back(Selected(*button));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Čeština", "Deutsch", "English", "Español", "Français"}));
  EXPECT_EQ(marked, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(TextOf(std::string(SHEET) + "/Tutorial/Status"), "Ready");
}

// Each press applies its level and stores it, and exactly that button is marked; pressing the selected one again
// keeps it selected and applies and stores it again.
TEST_F(SettingsScreenTest, QualityButtonsSelectOneLevelAndStoreIt) {
  struct Row {
    const char* button;
    Enums::QualityLevel level;
  };
  for (const Row& row : {Row{"Low", Enums::QualityLevel::Low}, Row{"High", Enums::QualityLevel::High},
                         Row{"Medium", Enums::QualityLevel::Medium}, Row{"Medium", Enums::QualityLevel::Medium}}) {
    SCOPED_TRACE(row.button);
    engine::PlayerStore::DeleteKey(Constants::KEY_GRAPHICS_QUALITY);
    Press(std::string(SHEET) + "/Graphics/" + row.button);
    const int index = static_cast<int>(row.level);
    EXPECT_EQ(game::GameManager::Instance()->QualityLevel(), row.level);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), index);
    EXPECT_EQ(engine::PlayerStore::GetInt(Constants::KEY_GRAPHICS_QUALITY, -1), index);
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(index)] = true;
    EXPECT_EQ(QualitySelection(), expected);
    EXPECT_EQ(Quality().SelectedIndex(), index);
  }
  // What the renderer draws differs from level to level, and each keeps the sun's shadows: without them the
  // sun lights the shed's interior through its walls.
  float reach = 0.0f;
  for (const char* button : {"Low", "Medium", "High"}) {
    SCOPED_TRACE(button);
    Press(std::string(SHEET) + "/Graphics/" + button);
    const engine::RenderPipelineAsset* drawn = engine::QualitySettings::CurrentPipeline();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->mainLightShadows);
    EXPECT_GT(drawn->shadowDistance, reach);
    reach = drawn->shadowDistance;
  }
}

TEST_F(SettingsScreenTest, TheSoundButtonTurnsTheSoundOffAndOnAgain) {
  const std::string toggle = std::string(SHEET) + "/Sound/Toggle";
  const auto& icon = Get<engine::Image>(toggle);
  const auto& sound = Get<game::AudioToggle>(std::string(SHEET) + "/Sound");
  const game::MenuAudioManager& audio = *game::MenuAudioManager::Instance();
  ASSERT_TRUE(audio.AudioOn());
  EXPECT_EQ(icon.sprite.Get(), sound.audioOn.Get());
  Press(toggle);
  EXPECT_FALSE(audio.AudioOn());
  EXPECT_EQ(icon.sprite.Get(), sound.audioOff.Get());
  EXPECT_EQ(engine::PlayerStore::GetInt(Constants::KEY_AUDIO, -1), 0);
  Press(toggle);
  EXPECT_TRUE(audio.AudioOn());
  EXPECT_EQ(icon.sprite.Get(), sound.audioOn.Get());
  EXPECT_EQ(engine::PlayerStore::GetInt(Constants::KEY_AUDIO, -1), 1);
}

// Choosing German turns the texts already on screen German at once (the screen's own, a button's, the shed's
// floating label), marks only German and stores the choice, which the next start restores.
TEST_F(SettingsScreenTest, ChoosingALanguageRetranslatesTheShedAtOnceAndHoldsAfterARestart) {
  ASSERT_EQ(TextOf(std::string(SHEET) + "/Title"), "Settings");
  const std::vector<engine::Ref<UIButton>>& buttons = Languages().LangButtons();
  ASSERT_EQ(buttons.size(), 5u);
  Press(buttons[1]->GetSceneObject());
  EXPECT_EQ(localization.SelectedLocale()->code, "de");
  EXPECT_EQ(TextOf(std::string(SHEET) + "/Title"), "Einstellungen");
  EXPECT_EQ(TextOf(std::string(SHEET) + "/Close/Label"), "Schließen");
  EXPECT_EQ(TextOf("/Radio/Label/Title"), "Einstellungen");
  EXPECT_TRUE(Selected(*buttons[1]));
  EXPECT_FALSE(Selected(*buttons[2]));
  EXPECT_EQ(Languages().LocaleIndex(), 1);
  EXPECT_EQ(engine::PlayerStore::GetString(Constants::KEY_LOCALIZATION), "German");
  EXPECT_FALSE(engine::PlayerStore::Current().HasPendingChanges());

  // The next start: a fresh service on the same tables picks its default, then the stored choice.
  engine::Localization restarted;
  ASSERT_TRUE(restarted.LoadDirectory(shed_test::ContentDirectory() / "text").ok);
  restarted.SetSystemLanguage("en_GB.UTF-8");
  restarted.SetSelectedLocale(restarted.DefaultLocale()->code);
  game::PrefsManager::LoadLocalization();
  EXPECT_EQ(restarted.SelectedLocale()->code, "de");
}

// The tutorial's status for the last completed step, and its restart, which only a begun tutorial offers: it
// forgets the progress, reads "Ready" again and greys out.
TEST_F(SettingsScreenTest, TheTutorialLineShowsHowFarItGotAndRestartsABegunOne) {
  auto& tutorial = Get<game::TutorialRestarter>(std::string(SHEET) + "/Tutorial");
  const UIButton& restart = *tutorial.restartBtn;
  struct Row {
    int completed;  // -1: nothing stored
    const char* status;
    bool restartable;
  };
  for (const Row& row :
       {Row{-1, "Ready", false}, Row{3, "In progress", true}, Row{6, "Done", true}, Row{9, "Done", true}}) {
    SCOPED_TRACE(row.completed);
    if (row.completed < 0) engine::PlayerStore::DeleteKey(Constants::KEY_COMPLETED_TUT_INDEX);
    else game::PrefsManager::SaveInt(Constants::KEY_COMPLETED_TUT_INDEX, row.completed);
    tutorial.Init();
    EXPECT_EQ(TextOf(std::string(SHEET) + "/Tutorial/Status"), row.status);
    EXPECT_EQ(restart.GetComponent<engine::Button>()->interactable, row.restartable);
  }

  game::PrefsManager::SaveInt(Constants::KEY_COMPLETED_TUT_INDEX, 3);
  tutorial.Init();
  Press(std::string(SHEET) + "/Tutorial/Restart");
  EXPECT_FALSE(engine::PlayerStore::HasKey(Constants::KEY_COMPLETED_TUT_INDEX));
  EXPECT_EQ(TextOf(std::string(SHEET) + "/Tutorial/Status"), "Ready");
  const engine::Button& button = *restart.GetComponent<engine::Button>();
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(restart.label->GetColor(), button.disabledColor);
  // A press on the greyed button does nothing.
  Press(std::string(SHEET) + "/Tutorial/Restart");
  EXPECT_FALSE(engine::PlayerStore::HasKey(Constants::KEY_COMPLETED_TUT_INDEX));
}

TEST_F(SettingsScreenTest, CloseLeavesTheSettingsObject) {
  Press(std::string(SHEET) + "/Close");
  EXPECT_FALSE(Get<game::SettingsCanvas>(SCREEN).GetComponent<engine::Canvas>()->Enabled());
  EXPECT_FALSE(input->IsUsingInteractable());
}

}  // namespace
