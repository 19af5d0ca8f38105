/*
 * Checks how single settings and records pass through PrefsManager to the player store: saves
 * reach the disk at once, missing or malformed values read as a default, and deletes stay pending.
 * Tests write through PrefsManager, or straight through PlayerStore to plant values of the wrong
 * type or range, and then reopen the store to see what a later run would read. The captured log
 * tells which reads gave a warning. The language test also builds a Localization, which
 * PrefsManager finds without being handed it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PlayerStore.h"
#include "engine/text/Localization.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::LogLevel;
using engine::PlayerStore;
using game::Constants;
using game::Enums;
using game::PrefsManager;

// PlayerStore is static state shared by the whole process, so each test opens it on a temporary
// directory of its own and starts with no stored keys.
class PrefsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerStore::Open(directory.Path()); }
  // Runs before the members are destroyed, so the store is closed by the time the directory object
  // goes.
  void TearDown() override { PlayerStore::Close(); }
  // A new run on the same file.
  void Restart() { PlayerStore::Open(directory.Path()); }

  testing_support::TempDirectory directory;
  // Exists before SetUp runs, so messages from opening the store count too. Tests interested in a
  // single read clear it first.
  engine::LogCapture log;
};

TEST_F(PrefsManagerTest, AFreshStoreReadsTheDocumentedDefaults) {
  EXPECT_FALSE(PrefsManager::GetBool(Constants::KEY_PRIVACY));
  EXPECT_EQ(PrefsManager::LoadGraphicsQuality(), Enums::QualityLevel::Medium);
  EXPECT_EQ(PrefsManager::GetString(Constants::KEY_LOCALIZATION), "");
  // Pointers, because an initializer list cannot hold references and the strings need no copying.
  for (const std::string* key :
       {&Constants::KEY_BEST_DISTANCE, &Constants::KEY_BEST_TIME, &Constants::KEY_BEST_PAIN_INDEX}) {
    EXPECT_EQ(PrefsManager::GetFloat(*key), 0.0f) << *key;
  }
  for (const std::string* key : {&Constants::KEY_CUSTOMIZATION_OUTFIT, &Constants::KEY_CUSTOMIZATION_SCARF,
                                 &Constants::KEY_UNLOCKED_PROPELLER_INDEX, &Constants::KEY_UNLOCKED_CHAIN_INDEX,
                                 &Constants::KEY_UNLOCKED_WINGS_INDEX, &Constants::KEY_COMPLETED_TUT_INDEX}) {
    EXPECT_EQ(PrefsManager::GetInt(*key), 0) << *key;
  }
  EXPECT_FALSE(PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED));
  EXPECT_EQ(PrefsManager::GetString(Constants::KEY_COMPONENT_UNLOCKED), "");
  EXPECT_FALSE(PrefsManager::GetBool(Constants::KEY_INTRO_SHOWN));
  // Reading defaults writes nothing, except the audio switch, which is written as on at its first read.
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_GRAPHICS_QUALITY));
  // Has to come before LoadAudioState, which creates the key.
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_AUDIO));
  EXPECT_TRUE(PrefsManager::LoadAudioState(Constants::KEY_AUDIO));
  // The audio switch written by that first read is flushed by the read itself; no save is called
  // here.
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges());
  Restart();
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_AUDIO), 1);
  EXPECT_TRUE(log.Entries().empty());
}

// Saves one value under each listed key, reopens the store and reads them all back. Saving
// everything before reading anything means that two constants with the same key text would
// overwrite each other and show up as a wrong value, unless their values agree.
TEST_F(PrefsManagerTest, EveryKeySurvivesARestartAndEverySaveIsFlushedAtOnce) {
  enum class Kind { Bool, Int, Float, String };
  struct Entry {
    // A reference is enough, as the constants outlive the table.
    const std::string& key;
    Kind kind;
    // Only the value field that matches `kind` is used; the others are fillers.
    int intValue;  // bools and ints
    float floatValue;
    const char* stringValue;
  };
  const std::vector<Entry> entries = {
      {Constants::KEY_PRIVACY, Kind::Bool, 1, 0, ""},
      {Constants::KEY_AUDIO, Kind::Bool, 0, 0, ""},
      {Constants::KEY_GRAPHICS_QUALITY, Kind::Int, 2, 0, ""},
      {Constants::KEY_LOCALIZATION, Kind::String, 0, 0, "fr"},
      {Constants::KEY_PROPELLER, Kind::String, 0, 0, "PropellerT3"},
      {Constants::KEY_CHAIN, Kind::String, 0, 0, "ChainT2"},
      {Constants::KEY_WINGS, Kind::String, 0, 0, "WingsT4"},
      {Constants::KEY_BEST_DISTANCE, Kind::Float, 0, 87.654f, ""},
      {Constants::KEY_BEST_TIME, Kind::Float, 0, 12.3456f, ""},
      {Constants::KEY_BEST_PAIN_INDEX, Kind::Float, 0, 1234.5f, ""},
      {Constants::KEY_CUSTOMIZATION_OUTFIT, Kind::Int, 3, 0, ""},
      {Constants::KEY_CUSTOMIZATION_SCARF, Kind::Int, 1, 0, ""},
      {Constants::KEY_UNLOCKED_PROPELLER_INDEX, Kind::Int, 2, 0, ""},
      {Constants::KEY_UNLOCKED_CHAIN_INDEX, Kind::Int, 1, 0, ""},
      {Constants::KEY_UNLOCKED_WINGS_INDEX, Kind::Int, 3, 0, ""},
      {Constants::KEY_COMPLETED_TUT_INDEX, Kind::Int, static_cast<int>(Enums::TutorialStepID::Flight), 0, ""},
      {Constants::KEY_GAME_COMPLETED, Kind::Bool, 1, 0, ""},
      {Constants::KEY_COMPONENT_UNLOCKED, Kind::String, 0, 0, "WingsT2"},
      {Constants::KEY_INTRO_SHOWN, Kind::Bool, 1, 0, ""},
  };
  // Guards the table against a row dropped by accident; a new key needs a row and a higher count.
  ASSERT_EQ(entries.size(), 19u);
  for (const Entry& entry : entries) {
    switch (entry.kind) {
      case Kind::Bool: PrefsManager::SaveBool(entry.key, entry.intValue == 1); break;
      case Kind::Int: PrefsManager::SaveInt(entry.key, entry.intValue); break;
      case Kind::Float: PrefsManager::SaveFloat(entry.key, entry.floatValue); break;
      case Kind::String: PrefsManager::SaveString(entry.key, entry.stringValue); break;
    }
    // Asked after each save and before the restart, since reopening flushes what is pending and
    // would make a save without a flush look right.
    EXPECT_FALSE(PlayerStore::Current().HasPendingChanges()) << entry.key << " was not flushed";
  }
  Restart();
  for (const Entry& entry : entries) {
    switch (entry.kind) {
      case Kind::Bool:
        EXPECT_EQ(PrefsManager::GetBool(entry.key), entry.intValue == 1) << entry.key;
        // The default of -1 tells a missing key from a stored 0, which is what the audio row
        // expects.
        EXPECT_EQ(PlayerStore::GetInt(entry.key, -1), entry.intValue) << entry.key << " is stored as 1 or 0";
        break;
      case Kind::Int: EXPECT_EQ(PrefsManager::GetInt(entry.key), entry.intValue) << entry.key; break;
      // Exact equality on purpose: a value such as 87.654f must come back from the file without
      // rounding.
      case Kind::Float: EXPECT_EQ(PrefsManager::GetFloat(entry.key), entry.floatValue) << entry.key; break;
      case Kind::String: EXPECT_EQ(PrefsManager::GetString(entry.key), entry.stringValue) << entry.key; break;
    }
  }
  // The stored 0 is respected: the switch is written as on when the key is missing or unreadable,
  // not when the player turned it off.
  EXPECT_FALSE(PrefsManager::LoadAudioState(Constants::KEY_AUDIO));
  // The table stored 2, which is the High level.
  EXPECT_EQ(PrefsManager::LoadGraphicsQuality(), Enums::QualityLevel::High);
  EXPECT_TRUE(log.Entries().empty());

  // Deleting does not flush: the build bench and the restart buttons leave that to the next save or the quit.
  PrefsManager::DeleteKey(Constants::KEY_COMPONENT_UNLOCKED);
  // The delete is visible to reads at once, although it has not been written to the file yet.
  EXPECT_EQ(PrefsManager::GetString(Constants::KEY_COMPONENT_UNLOCKED), "");
  EXPECT_TRUE(PlayerStore::Current().HasPendingChanges());
  Restart();
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_COMPONENT_UNLOCKED)) << "the quit flushes the delete";
}

// What a damaged or hand-edited store can hold, and what the game makes of it.
TEST_F(PrefsManagerTest, BadStoredValuesReadAsTheDocumentedDefaultWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // `store` plants the raw value past PrefsManager's typed saves, and `expect` reads it back
  // through PrefsManager after the restart.
  struct Case {
    const char* what;
    std::function<void()> store;
    std::function<void()> expect;
  };
  const std::vector<Case> cases = {
      {"a bool holding 2", [] { PlayerStore::SetInt(Constants::KEY_INTRO_SHOWN, 2); },
       [] { EXPECT_FALSE(PrefsManager::GetBool(Constants::KEY_INTRO_SHOWN)); }},
      {"a bool holding a string", [] { PlayerStore::SetString(Constants::KEY_PRIVACY, "1"); },
       [] { EXPECT_FALSE(PrefsManager::GetBool(Constants::KEY_PRIVACY)); }},
      {"the audio switch holding a float", [] { PlayerStore::SetFloat(Constants::KEY_AUDIO, 0.0f); },
       [] {
         // The planted 0.0 is not converted to off: a float is the wrong type, so the switch reads
         // as on, and the load replaces the bad value with the int 1.
         EXPECT_TRUE(PrefsManager::LoadAudioState(Constants::KEY_AUDIO));
         EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_AUDIO), 1);
       }},
      {"the quality holding a string", [] { PlayerStore::SetString(Constants::KEY_GRAPHICS_QUALITY, "High"); },
       [] { EXPECT_EQ(PrefsManager::LoadGraphicsQuality(), Enums::QualityLevel::Medium); }},
      {"an int holding a float", [] { PlayerStore::SetFloat(Constants::KEY_CUSTOMIZATION_OUTFIT, 2.0f); },
       [] { EXPECT_EQ(PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_OUTFIT), 0); }},
      {"a string holding an int", [] { PlayerStore::SetInt(Constants::KEY_LOCALIZATION, 7); },
       [] { EXPECT_EQ(PrefsManager::GetString(Constants::KEY_LOCALIZATION), ""); }},
      {"a negative best distance", [] { PlayerStore::SetFloat(Constants::KEY_BEST_DISTANCE, -5.0f); },
       [] { EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE), 0.0f); }},
      {"a best time that is not a number", [nan] { PlayerStore::SetFloat(Constants::KEY_BEST_TIME, nan); },
       [] { EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_TIME), 0.0f); }},
      {"an infinite pain index",
       [] { PlayerStore::SetFloat(Constants::KEY_BEST_PAIN_INDEX, std::numeric_limits<float>::infinity()); },
       [] { EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_PAIN_INDEX), 0.0f); }},
      {"a record holding a string", [] { PlayerStore::SetString(Constants::KEY_BEST_DISTANCE, "120"); },
       [] { EXPECT_EQ(PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE), 0.0f); }},
  };
  for (const Case& badCase : cases) {
    SCOPED_TRACE(badCase.what);
    // Removes the previous row's key, so one bad value is stored at a time.
    PlayerStore::DeleteAll();
    badCase.store();
    PlayerStore::Flush();
    Restart();  // what a later run finds on disk
    // Drops messages from planting and reopening, so the count below belongs to the read alone.
    log.Clear();
    badCase.expect();
    // Exactly one, also for the audio row, where the value is read a second time after the load
    // has repaired it.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  }
}

// Unlike a value of the wrong type, an int out of range is not replaced: 7 comes back as 7
// although High is 2. Callers must not assume that the result is one of the named levels.
TEST_F(PrefsManagerTest, AQualityOutsideTheLevelsIsHandedOnUnchanged) {
  PrefsManager::SaveInt(Constants::KEY_GRAPHICS_QUALITY, 7);
  EXPECT_EQ(static_cast<int>(PrefsManager::LoadGraphicsQuality()), 7);
}

TEST_F(PrefsManagerTest, LoadLocalizationRestoresAStoredLanguageByNameAndKeepsTheDefaultOtherwise) {
  // Builds a strings file in memory. For "cs" and "Czech" it holds a locale section with that code
  // and name, and a single text A whose value is "Czech".
  const auto file = [](const std::string& code, const std::string& name) {
    return engine::ContentFile{code + ".strings", code + ".strings",
                               "[locale]\ncode = " + code + "\nname = " + name + "\n[Texts]\nA = " + name + "\n"};
  };
  engine::Localization localization;
  localization.SetSystemLanguage("");
  ASSERT_TRUE(localization.LoadFiles({file("en", "English"), file("cs", "Czech"), file("fr", "French")}).ok);
  const struct {
    const char* what;
    std::function<void()> store;
    const char* selected;
    // Expected number of warnings: none when nothing is stored or the name matches, one when a
    // stored value names no loaded language.
    size_t warnings;
  } cases[] = {
      {"nothing stored", [] {}, "en", 0},
      {"a stored name", [] { PrefsManager::SaveString(Constants::KEY_LOCALIZATION, "French"); }, "fr", 0},
      // Names are matched exactly: neither a code nor another case is a name.
      {"a code", [] { PrefsManager::SaveString(Constants::KEY_LOCALIZATION, "cs"); }, "en", 1},
      {"another case", [] { PrefsManager::SaveString(Constants::KEY_LOCALIZATION, "czech"); }, "en", 1},
      {"a language no longer offered", [] { PrefsManager::SaveString(Constants::KEY_LOCALIZATION, "Klingon"); }, "en",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerStore::DeleteAll();
    c.store();
    Restart();
    // Back to English before each load. Otherwise the French restored by the second row would
    // still be selected in the rows after it, which expect English to be kept.
    ASSERT_TRUE(localization.SetSelectedLocale("en"));
    log.Clear();
    PrefsManager::LoadLocalization();
    EXPECT_EQ(localization.SelectedLocale()->code, c.selected);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.warnings);
  }
  // The log is cleared at the start of a row, not at its end, so it still holds the message from
  // the last one.
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "Stored \"LOCALIZATION\" names no language the game offers (\"Klingon\"); keeping \"English\""));

  // The player's choice survives a restart.
  PrefsManager::SaveLocalization(*localization.FindLocale("cs"));
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges());
  Restart();
  // The last row left English selected, so the stored value has to bring Czech back. It must have
  // been saved as the name "Czech", because the load turns down the code "cs", as a row above
  // shows.
  PrefsManager::LoadLocalization();
  EXPECT_EQ(localization.SelectedLocale()->code, "cs");
}

}  // namespace
