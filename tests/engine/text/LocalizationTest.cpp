/*
 * Exercises string tables from loading to display: files are parsed into locales, one locale is
 * selected, and texts are looked up with English as the fallback. LocalizedString objects are not
 * handed a Localization; they work through the current one and push new text to their subscribers
 * when the locale, the reference, a variable or the tables change. Loading is all or nothing, so a
 * failed load leaves texts and selection as they were. Missing texts are logged once, not on each
 * lookup, and the tests compare the captured log with that.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/text/LocalizedString.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::ContentFile;
using engine::Localization;
using engine::LocalizedString;
using engine::LogLevel;

ContentFile File(const std::string& code, const std::string& name, const std::string& entries) {
  return {code + ".strings", "text/" + code + ".strings",
          "[locale]\ncode = " + code + "\nname = " + name + "\n[Texts]\n" + entries};
}

// ONLY_EN is left out of Czech and German on purpose, to exercise the fallback. English comes
// first here although the locales are later listed by code.
std::vector<ContentFile> ThreeLocales() {
  return {File("en", "English", "HELLO = Hello\nBYE = Goodbye\nONLY_EN = English only\nGREET = Hi {name}, {n} km\n"),
          File("cs", "Czech", "HELLO = Ahoj\nBYE = Nashledanou\nGREET = Ahoj {name}, {n} km\n"),
          File("de", "German", "HELLO = Hallo\nBYE = Auf Wiedersehen\nGREET = Hallo {name}, {n} km\n")};
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the load, which picks the default locale from it. An empty language keeps
    // the choice independent of the machine's settings.
    localization.SetSystemLanguage("");
    const engine::LoadResult result = localization.LoadFiles(ThreeLocales());
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
  }

  // Declared before the localization, so it already captures while that is constructed and is
  // destroyed after it.
  engine::LogCapture log;
  Localization localization;
};

TEST_F(LocalizationTest, OffersEveryLocaleInCodeOrderAndStartsInEnglish) {
  ASSERT_EQ(localization.AvailableLocales().size(), 3u);
  EXPECT_EQ(localization.AvailableLocales()[0], (engine::Locale{"cs", "Czech"}));
  EXPECT_EQ(localization.AvailableLocales()[1].code, "de");
  EXPECT_EQ(localization.AvailableLocales()[2].code, "en");
  EXPECT_EQ(localization.SelectedLocale()->code, "en");
  EXPECT_EQ(&Localization::Current(), &localization);
  EXPECT_EQ(localization.GetString("Texts", "HELLO"), "Hello");
  // An explicit code looks in that locale and leaves the selection alone.
  EXPECT_EQ(localization.GetString("Texts", "HELLO", "de"), "Hallo");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalizationTest, TheSystemLanguagePicksTheDefaultWhenOffered) {
  const struct {
    const char* language;
    // The language is cut at the region and compared without regard to case, so "DE_at@euro" picks
    // "de". French is not offered and falls back to "en".
    const char* selected;
  } cases[] = {{"cs_CZ.UTF-8", "cs"}, {"de", "de"}, {"DE_at@euro", "de"}, {"fr_FR.UTF-8", "en"}, {"", "en"}};
  for (const auto& c : cases) {
    Localization fresh;
    fresh.SetSystemLanguage(c.language);
    ASSERT_TRUE(fresh.LoadFiles(ThreeLocales()).ok);
    EXPECT_EQ(fresh.SelectedLocale()->code, c.selected) << c.language;
  }
}

TEST_F(LocalizationTest, AMissingEntryFallsBackToEnglishWithOneWarningPerKeyAndLocale) {
  ASSERT_TRUE(localization.SetSelectedLocale("cs"));
  // Repeats the lookup as a game would on successive frames; only the first may warn.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(localization.GetString("Texts", "ONLY_EN"), "English only");
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{
                "String table \"Texts\" has no entry \"ONLY_EN\" in locale \"cs\"; showing the en text"});
  // The same key in another locale counts separately, so this brings the second warning.
  EXPECT_EQ(localization.GetString("Texts", "ONLY_EN", "de"), "English only");
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);

  // Not even English has it: the key shows, with one error.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(localization.GetString("Texts", "NOWHERE"), "NOWHERE");
  // A table that does not exist is handled like a missing entry: the key is shown and an error of
  // its own is logged.
  EXPECT_EQ(localization.GetString("Menus", "HELLO"), "HELLO");
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{
                "String table \"Texts\" has no entry \"NOWHERE\" in locale \"cs\" nor in \"en\"; showing the key",
                "String table \"Menus\" has no entry \"HELLO\" in locale \"cs\" nor in \"en\"; showing the key"}));
}

TEST_F(LocalizationTest, ALocaleSwitchReTranslatesEveryLiveReference) {
  LocalizedString hello("Texts", "HELLO");
  LocalizedString bye("Texts", "BYE");
  std::vector<std::string> shownHello;
  std::string shownBye;
  int changes = 0;
  // Subscribing delivers the current text at once, so "Hello" arrives before any switch.
  hello.SubscribeStringChanged([&](const std::string& text) { shownHello.push_back(text); });
  bye.SubscribeStringChanged([&](const std::string& text) { shownBye = text; });
  localization.onSelectedLocaleChanged.Subscribe([&](const engine::Locale& locale) {
    ++changes;
    // Every reference has its new text by the time the change is announced.
    EXPECT_EQ(shownBye, localization.GetString("Texts", "BYE", locale.code));
  });
  EXPECT_EQ(shownHello, std::vector<std::string>{"Hello"});
  EXPECT_EQ(shownBye, "Goodbye");

  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  EXPECT_EQ(shownBye, "Auf Wiedersehen");
  ASSERT_TRUE(localization.SetSelectedLocale("cs"));
  EXPECT_TRUE(localization.SetSelectedLocale("cs"));  // no change, nothing delivered
  EXPECT_EQ(shownHello, (std::vector<std::string>{"Hello", "Hallo", "Ahoj"}));
  EXPECT_EQ(changes, 2);

  // An unknown code is refused with a warning and the previous selection stays in force.
  EXPECT_FALSE(localization.SetSelectedLocale("xx"));
  EXPECT_EQ(localization.SelectedLocale()->code, "cs");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Localization: no locale \"xx\" is loaded; the selection stays \"cs\""));

  // The reference changes: its subscribers get the new entry at once.
  hello.SetReference("Texts", "BYE");
  EXPECT_EQ(shownHello.back(), "Nashledanou");
}

TEST_F(LocalizationTest, ReferencesGoneOrUnsubscribedAreNoLongerReached) {
  auto doomed = std::make_unique<LocalizedString>("Texts", "HELLO");
  LocalizedString survivor("Texts", "BYE");
  LocalizedString quiet("Texts", "BYE");
  int survivorCalls = 0;
  int quietCalls = 0;
  // The first reference to hear of the switch destroys the next one before its turn.
  survivor.SubscribeStringChanged([&](const std::string&) {
    ++survivorCalls;
    if (survivorCalls > 1) doomed.reset();
  });
  doomed->SubscribeStringChanged([&](const std::string&) {});
  const auto token = quiet.SubscribeStringChanged([&](const std::string&) { ++quietCalls; });
  // The single call counted for this reference is the one made on subscribing; neither switch may
  // add another.
  EXPECT_TRUE(quiet.UnsubscribeStringChanged(token));
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  ASSERT_TRUE(localization.SetSelectedLocale("cs"));
  // One call on subscribing and one for each switch. The second call destroys the other reference
  // in the middle of the delivery, which must go on unharmed; the third resets a pointer that is
  // already null.
  EXPECT_EQ(survivorCalls, 3);
  EXPECT_EQ(quietCalls, 1);
  EXPECT_EQ(doomed, nullptr);
}

TEST_F(LocalizationTest, VariablesFillTheSmartEntryAndCopiesKeepTheirOwnSubscribers) {
  LocalizedString greet("Texts", "GREET");
  greet.SetVariable("name", "Ada");
  // An empty value still counts as a variable: it leaves two spaces in "Hi Ada,  km" and causes no
  // warning, whereas a variable that is not set leaves "{n}" in the text.
  greet.SetVariable("n", "");
  std::vector<std::string> shown;
  greet.SubscribeStringChanged([&](const std::string& text) { shown.push_back(text); });
  // Values are assigned by position, "Bo" to name and "12" to n. The third has no variable to go
  // to, so 2 is returned. Subscribers hear of both changes in one delivery; one per variable would
  // have shown "Hi Bo,  km" in between.
  EXPECT_EQ(greet.SetVariableValues({"Bo", "12", "extra"}), 2u);
  EXPECT_EQ(shown, (std::vector<std::string>{"Hi Ada,  km", "Hi Bo, 12 km"}));

  // Copy assignment brings the other's reference and variables to this one's subscribers only.
  LocalizedString other("Texts", "HELLO");
  greet = other;
  EXPECT_EQ(shown.back(), "Hello");
  // Copy construction takes the reference but none of the subscribers, unlike the assignment
  // above, where the target keeps its own.
  LocalizedString copy(greet);
  EXPECT_EQ(copy.SubscriberCount(), 0u);
  EXPECT_EQ(copy.Entry(), "HELLO");

  // A placeholder without its variable is shown as written, with one warning.
  LocalizedString partial("Texts", "GREET");
  partial.SetVariable("name", "Cy");
  EXPECT_EQ(partial.GetLocalizedString(), "Hi Cy, {n} km");
  EXPECT_EQ(partial.GetLocalizedString(), "Hi Cy, {n} km");
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"String table \"Texts\" entry \"GREET\" names \"{n}\", which its reference has "
                                     "no variable for; it is shown as written"});
}

TEST_F(LocalizationTest, AnEmptyReferenceDeliversNothingUntilItIsSet) {
  // Without a table and entry there is nothing to look up, so neither subscribing nor a switch
  // calls back. Setting the reference delivers at once, in the locale selected by then.
  LocalizedString reference;
  int calls = 0;
  reference.SubscribeStringChanged([&](const std::string&) { ++calls; });
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  EXPECT_EQ(calls, 0);
  reference.SetReference("Texts", "HELLO");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reference.GetLocalizedString(), "Hallo");
}

TEST_F(LocalizationTest, ABadLoadRefusesEverythingAndKeepsWhatWasLoaded) {
  // A selection other than the default shows that a failed load does not reset it either; the
  // lookups below must still give the German text.
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  struct Case {
    std::vector<ContentFile> files;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {{File("en", "English", "A = 1\n"), File("de", "German", "A = 1\nA = 2\n")},
       {"text/de.strings:6: duplicate key \"A\" in [Texts] (first on line 5)"}},
      {{File("en", "English", "A = 1\n"), File("de", "English", "A = 1\n"), File("en", "Englisch", "A = 1\n")},
       {"text/de.strings: locale name \"English\" is already given by text/en.strings",
        "text/en.strings: locale code \"en\" is already given by text/en.strings"}},
      {{File("de", "German", "A = 1\n")},
       {"text/de.strings: no file gives the locale \"en\", which every missing text falls back on"}},
      {{}, {"no string table files to load"}},
  };
  for (const Case& c : cases) {
    // The same object goes through all the cases, so each failure also has to leave it fit for the
    // next load.
    const engine::LoadResult result = localization.LoadFiles(c.files);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(localization.AvailableLocales().size(), 3u);
    EXPECT_EQ(localization.GetString("Texts", "HELLO"), "Hallo");
  }
}

TEST_F(LocalizationTest, LoadsAFolderAndAReloadKeepsTheSelectionItStillOffers) {
  testing_support::TempDirectory directory;
  const auto write = [&](const std::string& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it.
    std::ofstream(directory.Path() / file, std::ios::binary) << text;
  };
  for (const ContentFile& file : ThreeLocales()) write(file.path, file.text);
  // This is no valid table, so the loads below succeed only if files with other extensions are
  // skipped.
  write("notes.txt", "not a table");
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  LocalizedString hello("Texts", "HELLO");
  std::string shown;
  hello.SubscribeStringChanged([&](const std::string& text) { shown = text; });

  // Replaces the German table while German is selected. The reload must keep the selection and
  // still push the changed text, although the locale itself does not change.
  write("de.strings", File("de", "German", "HELLO = Guten Tag\n").text);
  ASSERT_TRUE(localization.LoadDirectory(directory.Path()).ok);
  EXPECT_EQ(localization.SelectedLocale()->code, "de");
  EXPECT_EQ(shown, "Guten Tag");

  // With its file gone the selected locale is no longer offered, so the reload goes back to the
  // default and tells the subscriber.
  std::filesystem::remove(directory.Path() / "de.strings");
  ASSERT_TRUE(localization.LoadDirectory(directory.Path()).ok);
  EXPECT_EQ(localization.SelectedLocale()->code, "en");
  EXPECT_EQ(shown, "Hello");

  write("cs.strings", "[locale]\ncode = cs\nname = Czech\n[Texts]\nHELLO\n");
  const engine::LoadResult bad = localization.LoadDirectory(directory.Path());
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_NE(bad.errors[0].find("cs.strings:5: expected \"key = text\""), std::string::npos) << bad.errors[0];
  const engine::LoadResult missing = localization.LoadDirectory(directory.Path() / "absent");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].find("absent: no such string table folder"), std::string::npos);
}

TEST(LocalizationWithoutTablesTest, KeysShowThemselvesSilently) {
  engine::LogCapture log;
  // Nothing is ever loaded here, so no locale is selected. In that state a lookup returns the key
  // without logging, whereas with tables loaded a missing key is an error.
  Localization empty;
  LocalizedString reference("Texts", "GAMEPLAY.RESTART");
  EXPECT_EQ(reference.GetLocalizedString(), "GAMEPLAY.RESTART");
  EXPECT_EQ(empty.SelectedLocale(), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
