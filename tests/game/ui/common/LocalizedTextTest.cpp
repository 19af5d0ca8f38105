/*
 * Checks that a label's text follows its localized entry: a reference is looked up in the loaded
 * string tables and written into a Text widget on waking, on Init or InitSmart, and again when the
 * selected locale changes. The fixture loads small English and German tables from memory. Labels
 * start with the text "authored", so an untouched widget can be told from a translated one. The
 * last test takes the same route from prefab JSON instead of from code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/core/ContentTypes.h"
#include "game/ui/common/LocalizedText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::LogLevel;
using game::LocalizedText;

// Builds a string file in memory: a [locale] section, then a [Texts] section whose name is the
// table the references below use. The entries bring their own line breaks, one "KEY = text" per
// line.
engine::ContentFile File(const std::string& code, const std::string& name, const std::string& entries) {
  return {code + ".strings", code + ".strings",
          "[locale]\ncode = " + code + "\nname = " + name + "\n[Texts]\n" + entries};
}

class LocalizedTextTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    localization.SetSystemLanguage("");
    // Both locales hold the same three keys, and RESULT names the same variables in both, so a
    // switch changes only the wording around the values.
    ASSERT_TRUE(
        localization
            .LoadFiles({File("en", "English", "LANDED = Landed!\nCRASHED = Crashed!\nRESULT = {who} flew {m} m\n"),
                        File("de", "German", "LANDED = Gelandet!\nCRASHED = Abgestürzt!\nRESULT = {who} flog {m} m\n")})
            .ok);
  }

  // A label with its authored text and a LocalizedText, optionally preset on an entry.
  LocalizedText& Label(const std::string& name, const std::string& presetEntry = "", bool active = true) {
    // Passing active as false puts off the waking, so the reference can be set first; otherwise it
    // is set on an object that is already active.
    engine::SceneObject& object = Create(name, nullptr, active);
    object.AddComponent<engine::Text>().SetText("authored");
    auto& localized = object.AddComponent<LocalizedText>();
    if (!presetEntry.empty()) localized.localizedString.SetReference("Texts", presetEntry);
    return localized;
  }
  static const std::string& Shown(const LocalizedText& label) { return label.GetComponent<engine::Text>()->GetText(); }

  engine::Localization localization;
};

TEST_F(LocalizedTextTest, APresetReferenceFillsItsWidgetWhenItWakesAndOnlyThen) {
  LocalizedText& preset = Label("Title", "LANDED", /*active=*/false);
  LocalizedText& unset = Label("Plain");
  StepFrames(1);
  EXPECT_EQ(Shown(preset), "authored");
  EXPECT_EQ(Shown(unset), "authored");
  preset.GetSceneObject().SetActive(true);
  // No frame is stepped after SetActive, so the text must be filled during the activation itself.
  EXPECT_EQ(Shown(preset), "Landed!");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalizedTextTest, ALocaleSwitchReTranslatesEveryLabelIncludingThoseSetByInit) {
  LocalizedText& preset = Label("Title", "LANDED");
  LocalizedText& byInit = Label("Status");
  LocalizedText& byInitSmart = Label("Result");
  byInit.Init("CRASHED");
  // InitSmart takes values by position, so the variables have to exist first: "who" gets "Ada" and
  // "m" gets "412.50".
  byInitSmart.localizedString.SetVariable("who", "");
  byInitSmart.localizedString.SetVariable("m", "");
  byInitSmart.InitSmart("RESULT", {"Ada", "412.50"});
  EXPECT_EQ(Shown(preset), "Landed!");
  EXPECT_EQ(Shown(byInit), "Crashed!");
  EXPECT_EQ(Shown(byInitSmart), "Ada flew 412.50 m");

  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  EXPECT_EQ(Shown(preset), "Gelandet!");
  EXPECT_EQ(Shown(byInit), "Abgestürzt!");
  EXPECT_EQ(Shown(byInitSmart), "Ada flog 412.50 m");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalizedTextTest, InitTwiceEndsWithTheSecondKeyAndAnotherWidgetCanBeNamed) {
  engine::SceneObject& shown = Create("Shown");
  auto& target = shown.AddComponent<engine::Text>();
  LocalizedText& label = Label("Title");
  label.txt = &target;
  label.Init("LANDED");
  label.Init("CRASHED");
  EXPECT_EQ(target.GetText(), "Crashed!");
  // Since txt names another widget, the Text on the label's own object is left alone.
  EXPECT_EQ(Shown(label), "authored");
}

TEST_F(LocalizedTextTest, InitSmartFillsTheVariablesInTheirOwnOrderAndWarnsOfACountMismatch) {
  LocalizedText& label = Label("Result");
  // Authored order, not the order the entry names them in.
  label.localizedString.SetVariable("m", "");
  label.localizedString.SetVariable("who", "");
  // The first value, "87", goes to m and the second, "Bo", to who, although the entry mentions
  // {who} first.
  label.InitSmart("RESULT", {"87", "Bo"});
  EXPECT_EQ(Shown(label), "Bo flew 87 m");
  EXPECT_TRUE(log.Entries().empty());

  // The first two values still go in; only the third is dropped, and the warning gives both
  // counts.
  label.InitSmart("RESULT", {"12", "Cy", "extra"});
  EXPECT_EQ(Shown(label), "Cy flew 12 m");
  EXPECT_EQ(
      log.Texts(LogLevel::Warning),
      std::vector<std::string>{
          "LocalizedText on \"Result\": 3 values for the 2 variables of \"RESULT\"; the extra values are left out"});
}

TEST_F(LocalizedTextTest, ADestroyedLabelNoLongerFollowsTheLocale) {
  LocalizedText& label = Label("Title", "LANDED");
  LocalizedText& other = Label("Other", "LANDED");
  // From here on only the other label is read, as the reference to the destroyed one may no longer
  // be valid.
  engine::Destroy(label.GetSceneObject());
  StepFrames(1);
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  EXPECT_EQ(Shown(other), "Gelandet!");
}

TEST_F(LocalizedTextTest, AReferenceAuthoredInContentReachesEveryCopyOfItsWidget) {
  engine::RegisterUiTypes();
  game::RegisterContentTypes();
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = registry.LoadFiles({{"prefabs/Title.json", "prefabs/Title.json", R"({"prefab": {
      "name": "Title", "components": [
        {"type": "Text", "fields": {"text": "authored"}},
        {"type": "LocalizedText", "fields": {"localizedString": {"table": "Texts", "entry": "RESULT",
            "variables": [{"name": "who", "value": "Ada"}, {"name": "m", "value": "7"}]}}}]}})"}});
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  const engine::Prefab* prefab = registry.Find<engine::Prefab>("prefabs/Title");
  ASSERT_NE(prefab, nullptr);
  engine::SceneObject* first = engine::Instantiate(*prefab);
  engine::SceneObject* second = engine::Instantiate(*prefab);
  ASSERT_TRUE(first && second);
  // Init on one copy must not reach the other: each keeps its own reference, so first still shows
  // RESULT with its authored values.
  second->GetComponent<LocalizedText>()->Init("LANDED");
  EXPECT_EQ(first->GetComponent<engine::Text>()->GetText(), "Ada flew 7 m");
  EXPECT_EQ(second->GetComponent<engine::Text>()->GetText(), "Landed!");
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  EXPECT_EQ(first->GetComponent<engine::Text>()->GetText(), "Ada flog 7 m");
  EXPECT_EQ(second->GetComponent<engine::Text>()->GetText(), "Gelandet!");
}

}  // namespace
