/*
 * Checks the string tables on disk against the code and the rest of the content. The fixture loads
 * the text directory and keeps a pointer to the English table, which serves as the reference:
 * other locales are compared with it in both directions, and keys named in Constants or built from
 * a prefix are looked up in it. Walk and GatherUses collect from the JSON files the ids, table
 * references and hint counts that the tables must satisfy. Most failures do not stop a test, so
 * one run can report several gaps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "engine/text/SmartFormat.h"
#include "game/core/Constants.h"
#include "tests/support/SourceTree.h"

namespace {

using engine::Localization;
using engine::StringTable;
using game::Constants;
namespace fs = std::filesystem;

using testing_support::ContentDirectory;

// What the rest of the content expects of the string table, gathered from every JSON file.
struct ContentUses {
  std::set<std::string> componentIds;                     // SO_BicycleComponent ids
  std::set<std::pair<std::string, std::string>> presets;  // localized-string records: (table, entry)
  std::vector<std::pair<std::string, int>> hintCounts;    // (file, hintsCount)
};

// Visits the node, then its children depth first, adding to uses. Objects are matched by shape,
// not by where they stand, so deeper nesting needs no change here.
void Walk(const nlohmann::json& node, const std::string& file, ContentUses& uses) {
  if (node.is_object()) {
    if (node.value("asset", "") == "SO_BicycleComponent" && node.contains("fields") && node["fields"].contains("id")) {
      uses.componentIds.insert(node["fields"]["id"].get<std::string>());
    }
    const auto table = node.find("table");
    const auto entry = node.find("entry");
    // Both fields must be strings and the entry non-empty; a record with an empty entry refers to
    // no text and puts no demand on the table.
    if (table != node.end() && entry != node.end() && table->is_string() && entry->is_string() &&
        !entry->get<std::string>().empty()) {
      uses.presets.emplace(table->get<std::string>(), entry->get<std::string>());
    }
    if (const auto count = node.find("hintsCount"); count != node.end() && count->is_number_integer()) {
      uses.hintCounts.emplace_back(file, count->get<int>());
    }
  }
  // Structured means object or array. Iterating over an object yields its values, and scalars end
  // the recursion.
  if (node.is_structured())
    for (const nlohmann::json& child : node) Walk(child, file, uses);
}

ContentUses GatherUses() {
  ContentUses uses;
  for (const auto& entry : fs::recursive_directory_iterator(ContentDirectory())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream stream(entry.path());
    // With exceptions off, a malformed file yields a discarded value: the expectation below names
    // the file, Walk finds nothing in it, and the remaining files are still read.
    const nlohmann::json parsed = nlohmann::json::parse(stream, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(parsed.is_discarded()) << entry.path();
    Walk(parsed, entry.path().lexically_relative(ContentDirectory()).generic_string(), uses);
  }
  return uses;
}

// The shipped string tables: complete in every locale, and holding every key the game uses or composes.
class TextsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::LoadResult result = localization.LoadDirectory(ContentDirectory() / "text");
    for (const std::string& error : result.errors) ADD_FAILURE() << error;
    ASSERT_TRUE(result.ok);
    // The tests dereference english without a check, so a missing table has to stop them here.
    english = localization.FindTable(Constants::LOCALIZATION_TABLE, Localization::FALLBACK_LOCALE_CODE);
    ASSERT_NE(english, nullptr);
  }

  Localization localization;
  const StringTable* english = nullptr;
};

TEST_F(TextsContentTest, OffersFiveLanguagesEachNamedOnItsButton) {
  std::vector<std::string> codes;
  for (const engine::Locale& locale : localization.AvailableLocales()) {
    codes.push_back(locale.code);
    EXPECT_TRUE(english->Contains(Constants::LOC_KEY_LANGUAGE + locale.code)) << locale.code;
  }
  // The comparison is ordered, so the locales must also come back sorted by code.
  EXPECT_EQ(codes, (std::vector<std::string>{"cs", "de", "en", "es", "fr"}));
}

TEST_F(TextsContentTest, EveryLocaleHasExactlyTheKeysOfEnglishWithTheSamePlaceholders) {
  for (const engine::Locale& locale : localization.AvailableLocales()) {
    SCOPED_TRACE(locale.code);
    const StringTable* table = localization.FindTable(Constants::LOCALIZATION_TABLE, locale.code);
    ASSERT_NE(table, nullptr);
    for (const auto& [key, text] : english->Entries()) {
      const std::string* translated = table->Find(key);
      if (!translated) {
        ADD_FAILURE() << "missing \"" << key << "\"";
        continue;
      }
      // A translation that names other variables would show "{name}" to the player.
      EXPECT_EQ(engine::SmartFormat::Placeholders(*translated), engine::SmartFormat::Placeholders(text)) << key;
    }
    // The loop above finds keys the translation lacks; this one finds keys that English lacks.
    for (const auto& [key, text] : table->Entries())
      EXPECT_TRUE(english->Contains(key)) << "\"" << key << "\" is not in English";
  }
}

TEST_F(TextsContentTest, HoldsEveryKeyTheGameUsesOrComposes) {
  for (const std::string* key :
       {&Constants::LOC_KEY_TIER, &Constants::LOC_KEY_WEIGHT, &Constants::LOC_KEY_LIFT, &Constants::LOC_KEY_DRAG,
        &Constants::LOC_KEY_AIR_SPEED, &Constants::LOC_KEY_GROUND_SPEED, &Constants::LOC_KEY_ENERGY_CONSUMPTION,
        &Constants::LOC_KEY_FLIGHT_TIME, &Constants::LOC_KEY_DISTANCE, &Constants::LOC_KEY_DAMAGE,
        &Constants::LOC_KEY_DONE, &Constants::LOC_KEY_IN_PROGRESS, &Constants::LOC_KEY_READY,
        &Constants::LOC_KEY_CRASHED, &Constants::LOC_KEY_LANDED}) {
    EXPECT_TRUE(english->Contains(*key)) << *key;
  }

  const ContentUses uses = GatherUses();
  // Guards against an empty gathering, with which the loop over the ids would pass without
  // checking anything.
  EXPECT_GE(uses.componentIds.size(), 12u);
  for (const std::string& id : uses.componentIds) EXPECT_TRUE(english->Contains(Constants::LOC_KEY_PARTS + id)) << id;
  for (const auto& [table, entry] : uses.presets) {
    EXPECT_EQ(table, Constants::LOCALIZATION_TABLE) << entry;
    EXPECT_TRUE(english->Contains(entry)) << "a widget in content shows \"" << entry << "\"";
  }

  // Hints are numbered from 0 without a gap; a hint count authored in content may not go past them.
  int hints = 0;
  while (english->Contains(Constants::LOC_KEY_HINT + std::to_string(hints))) ++hints;
  EXPECT_EQ(hints, 10);
  for (const auto& [key, text] : english->Entries()) {
    // rfind with position 0 matches only at the start, so just the keys beginning with the hint
    // prefix go on.
    if (key.rfind(Constants::LOC_KEY_HINT, 0) != 0) continue;
    const std::string number = key.substr(Constants::LOC_KEY_HINT.size());
    // The order matters: the text is known to be non-empty and all digits before stoi, which
    // throws on text without a number. With 10 hints, 7 passes and 12 fails, which catches a key
    // beyond a gap.
    EXPECT_TRUE(!number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
                std::stoi(number) < hints)
        << key << " is not one of HINT.0 to HINT." << hints - 1;
  }
  for (const auto& [file, count] : uses.hintCounts) {
    EXPECT_TRUE(count >= 1 && count <= hints) << file << " counts " << count << " hints; the table has " << hints;
  }
}

}  // namespace
