/*
 * Checks how the content loader refuses bad files: the exact text of its messages, and that a
 * failed load leaves the registry empty. Most cases sit in one table of small JSON files held in
 * memory, which a single test loads case by case. Two further tests load real folders, one set
 * kept in the source tree and one built on the spot with links in it. Messages are compared word
 * for word, so a change to the loader's wording has to be made here and in the fixture folders
 * too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/engine/reflect/ContentFixture.h"
#include "tests/support/TempDirectory.h"

namespace reflect_test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// One load that must fail. The files are pairs of a path below content/ and the JSON text; the
// errors are the complete list expected, in order, so an extra or missing message fails the case
// as well.
struct BadCase {
  const char* name;
  Files files;
  std::vector<std::string> errors;
};

// Builds a prefab whose root is named P and holds one component, which is why the expected
// messages start at /P. The fields and children are pasted in as raw JSON, so they must be valid
// on their own. OneComponent("Probe", "{}") gives {"prefab": {"name": "P", "components": [{"type":
// "Probe", "fields": {}}], "children": []}}.
std::string OneComponent(const char* type, const char* fields, const char* children = "[]") {
  return std::string(R"({"prefab": {"name": "P", "components": [{"type": ")") + type + R"(", "fields": )" + fields +
         R"(}], "children": )" + children + "}}";
}

// An object without components: it can be referred to as an object, but not as a Probe.
const char* const PROBE_CHILD = R"([{"name": "Child"}])";
// Siblings may share a name. It becomes an error once a reference has to choose between them.
const char* const TWINS = R"([{"name": "Twin"}, {"name": "Twin"}])";
// A sound prefab for others to nest. An instance goes by the nested prefab's own name, so inside P
// its path is /P/W, and the override key "[Probe]" means the component on that root.
const char* const WHEEL = R"({"prefab": {"name": "W", "components": [{"type": "Probe"}]}})";

// A message gives the file, then the place, then the problem. A component's field reads as object
// path, type in brackets and field name, as in "/P [Probe].label". Where the component's type is
// not known, or the fault is in a key beside its fields, the place is a position such as
// "/P.components[0]". Indexes count from 0, so the "x" in [1, "x", 3] is v3[1], and map entries
// show their key, as in counts["a"].
const std::vector<BadCase>& Cases() {
  // Built on the first call and kept, so the returned reference stays valid. Two neighbouring
  // number cases fail at different stages: 3e777 does not fit a double, so the JSON parser refuses
  // the whole file, while 1e300 parses well and is refused at the field, since a float ends near
  // 3.4e38. In the invalid JSON case the column counts from 1 on the second line, where the stray
  // brace is character 22.
  static const std::vector<BadCase> cases = {
      {"a field of the wrong type",
       {{"prefabs/Bicycle.json", R"({"prefab": {"name": "Bicycle", "children": [{"name": "Rear wheel",
           "components": [{"type": "EveryField", "fields": {"speed": "big"}}]}]}})"}},
       {R"(content/prefabs/Bicycle.json: /Bicycle/Rear wheel [EveryField].speed: expected a number, got "big")"}},
      {"an unknown field",
       {{"prefabs/P.json", OneComponent("Probe", R"({"lable": "x"})")}},
       {"content/prefabs/P.json: /P [Probe].lable: unknown field (Probe has: label, other, partner, partners)"}},
      {"an unknown component type",
       {{"prefabs/P.json", OneComponent("Prob", "{}")}},
       {R"(content/prefabs/P.json: /P.components[0].type: unknown component type "Prob")"}},
      {"an unknown enum value",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"mood": "Sad"})")}},
       {R"(content/prefabs/P.json: /P [EveryField].mood: expected one of "Calm", "Angry", got "Sad")"}},
      {"a reference to a missing object",
       {{"prefabs/P.json", OneComponent("Probe", R"({"other": "/P/Nope"})", PROBE_CHILD)}},
       {R"(content/prefabs/P.json: /P [Probe].other: no object "/P/Nope" (/P has no child named "Nope"))"}},
      {"a reference to an object without the component",
       {{"prefabs/P.json", OneComponent("Probe", R"({"partner": "/P/Child"})", PROBE_CHILD)}},
       {R"(content/prefabs/P.json: /P [Probe].partner: "/P/Child" has no Probe component)"}},
      {"an ambiguous reference",
       {{"prefabs/P.json", OneComponent("Probe", R"({"other": "/P/Twin"})", TWINS)}},
       {R"(content/prefabs/P.json: /P [Probe].other: "/P/Twin" is ambiguous: /P has two children named "Twin")"}},
      {"an asset of the wrong type",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"settings": "prefabs/P"})")}},
       {R"(content/prefabs/P.json: /P [EveryField].settings: "prefabs/P" is a prefab, expected a SO_TestSettings)"}},
      {"a missing asset",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"settings": "data/Gone"})")}},
       {R"(content/prefabs/P.json: /P [EveryField].settings: no asset "data/Gone")"}},
      {"a fraction for a whole number",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"count": 1.5})")}},
       {"content/prefabs/P.json: /P [EveryField].count: expected a whole number, got 1.5"}},
      {"a fixed array of the wrong length",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"triple": [1, 2]})")}},
       {"content/prefabs/P.json: /P [EveryField].triple: expected an array of 3 entries, got an array of 2"}},
      {"a bad vector entry",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"v3": [1, "x", 3]})")}},
       {R"(content/prefabs/P.json: /P [EveryField].v3[1]: expected a number, got "x")"}},
      {"a bad colour",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"tint": "#12345"})")}},
       {R"(content/prefabs/P.json: /P [EveryField].tint: expected a colour ("#rrggbb", "#rrggbbaa" or an array of 4 numbers), got "#12345")"}},
      {"a bad field inside a list of records",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"waypoints": [{}, {"weight": "heavy"}]})")}},
       {R"(content/prefabs/P.json: /P [EveryField].waypoints[1].weight: expected a whole number, got "heavy")"}},
      {"curve keys out of order",
       {{"prefabs/P.json", OneComponent("EveryField", R"({"curve": [[1, 0], [0, 1]]})")}},
       {"content/prefabs/P.json: /P [EveryField].curve[1]: keys must be in time order"}},
      {"a plain component disabled",
       {{"prefabs/P.json", R"({"prefab": {"name": "P", "components": [{"type": "Marker", "enabled": false}]}})"}},
       {"content/prefabs/P.json: /P.components[0].enabled: Marker is not a behaviour and cannot be disabled"}},
      {"a name with a slash",
       {{"prefabs/P.json", R"({"prefab": {"name": "P", "children": [{"name": "a/b"}]}})"}},
       {R"(content/prefabs/P.json: /P.children[0].name: an object name cannot contain "/")"}},
      {"an unknown key on an object",
       {{"prefabs/P.json", R"({"prefab": {"name": "P", "colour": "red"}})"}},
       {R"(content/prefabs/P.json: /P.colour: unknown key (an object takes "name", "tag", "layer", "active", "transform", "components", "children"))"}},
      {"an unknown layer",
       {{"prefabs/P.json", R"({"prefab": {"name": "P", "layer": "Sky"}})"}},
       {R"(content/prefabs/P.json: /P.layer: unknown layer "Sky")"}},
      {"a missing nested prefab",
       {{"prefabs/P.json", R"({"prefab": {"name": "P", "children": [{"instance": "prefabs/Gone"}]}})"}},
       {R"(content/prefabs/P.json: /P.children[0].instance: no asset "prefabs/Gone")"}},
      {"an override of a missing object",
       {{"prefabs/W.json", WHEEL}, {"prefabs/P.json", R"({"prefab": {"name": "P", "children": [{"instance": "prefabs/W",
            "overrides": {"Nope [Probe]": {"fields": {"label": "x"}}}}]}})"}},
       {R"(content/prefabs/P.json: /P/W.overrides["Nope [Probe]"]: no object "Nope [Probe]" (/P/W has no child named "Nope"))"}},
      {"a bad field in an override",
       {{"prefabs/W.json", WHEEL}, {"prefabs/P.json", R"({"prefab": {"name": "P", "children": [{"instance": "prefabs/W",
            "overrides": {"[Probe]": {"fields": {"label": 3}}}}]}})"}},
       {"content/prefabs/P.json: /P/W [Probe].label: expected a string, got 3"}},
      {"prefabs nested in a loop",
       {{"prefabs/A.json", R"({"prefab": {"name": "A", "children": [{"instance": "prefabs/B"}]}})"},
        {"prefabs/B.json", R"({"prefab": {"name": "B", "children": [{"instance": "prefabs/A"}]}})"}},
       {"content/prefabs/B.json: /B.children[0].instance: the prefab \"prefabs/A\" contains itself "
        "(prefabs/A → prefabs/B → prefabs/A)"}},
      {"a data asset field of the wrong type",
       {{"data/S.json", R"({"asset": "SO_TestSettings", "fields": {"counts": {"a": "one"}}})"}},
       {R"(content/data/S.json: counts["a"]: expected a whole number, got "one")"}},
      {"an unknown data asset type",
       {{"data/S.json", R"({"asset": "SO_Nope"})"}},
       {R"(content/data/S.json: asset: unknown data asset type "SO_Nope")"}},
      {"an unknown kind of file",
       {{"data/S.json", R"({"prefabs": {}})"}},
       {R"(content/data/S.json: prefabs: unknown key (a content file holds one of "asset", "prefab", "scene", "material", "model", "renderTexture"))"}},
      {"invalid JSON",
       {{"data/S.json", "{\"asset\": \"SO_TestSettings\",\n \"fields\": {\"speed\": }}"}},
       {"content/data/S.json: invalid JSON: line 2, column 22: syntax error while parsing value - unexpected '}'; "
        "expected '[', '{', or a literal"}},
      {"a number too large for any type",
       {{"data/S.json", R"({"asset": "SO_TestSettings", "fields": {"speed": 3e777}})"}},
       {"content/data/S.json: invalid JSON: number overflow parsing '3e777'"}},
      {"a number too large for a float",
       {{"data/S.json", R"({"asset": "SO_TestSettings", "fields": {"speed": 1e300}})"}},
       {"content/data/S.json: speed: expected a number within float range, got 1e+300"}},
      {"an object name ending in a bracket",
       {{"prefabs/P.json", R"({"prefab": {"name": "P", "children": [{"name": "Lamp [old]"}]}})"}},
       {R"(content/prefabs/P.json: /P.children[0].name: an object name cannot end with "]")"}},
      {"two files whose paths differ only in case",
       {{"prefabs/P.json", R"({"prefab": {"name": "P"}})"}, {"prefabs/p.json", R"({"prefab": {"name": "p"}})"}},
       {"content/prefabs/p.json: has the same asset path as content/prefabs/P.json (asset paths ignore case)"}},
      {"two scenes with one build index",
       {{"scenes/A.json", R"({"scene": {"name": "A", "buildIndex": 1, "objects": []}})"},
        {"scenes/B.json", R"({"scene": {"name": "B", "buildIndex": 1, "objects": []}})"}},
       {"content/scenes/B.json: scene.buildIndex: the build index 1 is also used by content/scenes/A.json"}},
      {"a model part out of range",
       {{"models/M.json", R"({"model": {"parts": [{"shape": "box"}, {"shape": "cylinder", "radius": 0}]}})"}},
       {"content/models/M.json: parts[1].radius: must be greater than 0"}},
      {"a model profile that crosses itself",
       {{"models/M.json",
         R"({"model": {"parts": [{"shape": "extrude", "profile": [[0, 0], [2, 0], [2, 2], [1, -1], [0, 2]]}]}})"}},
       {"content/models/M.json: parts[0].profile: crosses itself"}},
      {"one error per bad file, none for a file that only uses a bad one",
       {{"prefabs/A.json", OneComponent("Probe", R"({"label": 1})")},
        {"prefabs/B.json", R"({"prefab": {"name": "B", "children": [{"instance": "prefabs/A"}]}})"},
        {"data/C.json", R"({"asset": "SO_TestSettings", "fields": {"speed": true, "names": 3}})"}},
       {"content/data/C.json: speed: expected a number, got true",
        "content/prefabs/A.json: /P [Probe].label: expected a string, got 1"}},
  };
  // The last case shows three rules at once. C.json has two bad fields but reports the first
  // alone; B.json only nests the bad A.json and gets no message; and the errors come in path
  // order, data before prefabs, although C was listed last. A loop of prefabs is likewise reported
  // once, in the file whose instance closes it.
  return cases;
}

TEST(BadContentTest, EachBadFileGivesOnePreciseErrorAndNothingStaysLoaded) {
  for (const BadCase& bad : Cases()) {
    SCOPED_TRACE(bad.name);
    // A fresh registry for each case, so that nothing carries over and the count of 0 below speaks
    // for this load alone.
    engine::AssetRegistry registry;
    const engine::LoadResult result = LoadTexts(registry, bad.files);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, bad.errors);
    // Loading is all or nothing. Some cases pair a bad file with a sound one, such as W.json in
    // the override cases, and the sound one must not stay either.
    EXPECT_EQ(registry.Count(), 0u);
  }
}

// Uses one registry for three loads in a row: good, bad, good. A load replaces what was there, and
// a failed one must leave the registry empty but still usable.
TEST(BadContentTest, AFailedLoadLeavesNothingAndALaterGoodLoadWorks) {
  engine::AssetRegistry registry;
  ASSERT_TRUE(LoadTexts(registry, {{"prefabs/P.json", R"({"prefab": {"name": "P"}})"}}).ok);
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_FALSE(LoadTexts(registry, {{"prefabs/P.json", R"({"prefab": {"name": 1}})"}}).ok);
  // The P from the first load is gone too: a failed load does not fall back to the earlier
  // content.
  EXPECT_EQ(registry.Find("prefabs/P"), nullptr);
  ASSERT_TRUE(LoadTexts(registry, {{"prefabs/Q.json", R"({"prefab": {"name": "Q"}})"}}).ok);
  // The file is Q.json and the lookup says q, because asset paths ignore case. The same rule makes
  // P.json and p.json clash in the table above.
  EXPECT_NE(registry.Find("prefabs/q"), nullptr);
}

// The folders the game's --check-content is run on by the suite: each holds what it must print.
TEST(BadContentTest, TheCheckFixtureFoldersGiveTheMessagesTheyExpect) {
  // Types must be known before the loading starts. A missing registration would show up as an
  // unknown type and change the printed text.
  RegisterTestTypes();
  engine::RegisterRenderTypes();
  // The folder below is given as a relative path, so the test moves to the source tree first. The
  // working directory belongs to the whole process and is put back after the loop; the checks
  // inside are EXPECTs, which do not return, so a failed one still gets there.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(SourceDirectory());
  size_t folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator("tests/engine/reflect/fixtures/bad")) {
    SCOPED_TRACE(entry.path().string());
    // If expected.txt cannot be opened the expected text stays empty, and a folder that prints
    // errors then fails the comparison.
    std::ifstream file(entry.path() / "expected.txt");
    std::stringstream expected;
    expected << file.rdbuf();
    engine::AssetRegistry registry;
    const engine::LoadResult result = registry.LoadDirectory(entry.path());
    std::string printed;
    // Each message ends with a line break, the last one included, so expected.txt must end with
    // one too.
    for (const std::string& error : result.errors) printed += error + "\n";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(printed, expected.str());
    ++folders;
  }
  std::filesystem::current_path(previous);
  // Guards against passing with nothing checked, as an empty folder would skip the loop
  // altogether.
  EXPECT_GE(folders, 5u);
}

// Links in a content folder: a file link is read like the file; a link to a folder (here one back up the tree,
// which would loop), a link in a circle and a broken link are skipped, each with a warning that names it.
TEST(BadContentTest, LinksToFoldersAndLinksThatLoopOrLeadNowhereAreSkippedWithAWarningNamingThem) {
  testing_support::TempDirectory folder;
  // Messages carry the path given to LoadDirectory. Naming the folder content gives them a known
  // ending to search for, wherever the temporary directory lies.
  const std::filesystem::path content = folder.Path() / "content";
  std::filesystem::create_directories(content / "prefabs");
  std::ofstream(content / "prefabs" / "P.json") << R"({"prefab": {"name": "P"}})";
  std::filesystem::create_directory_symlink(content, content / "prefabs" / "up");
  // The link's target is the link itself, so following it never reaches a file and the system
  // gives up with an error.
  std::filesystem::create_symlink(content / "prefabs" / "round", content / "prefabs" / "round");
  // A link can be made to a target that does not exist; the failure comes only when the loader
  // follows it.
  std::filesystem::create_symlink(content / "missing.json", content / "gone.json");
  std::filesystem::create_symlink(content / "prefabs" / "P.json", content / "Q.json");
  // Must exist before the load, or the warnings would be logged with nobody collecting them.
  engine::LogCapture log;
  engine::AssetRegistry registry;
  const engine::LoadResult result = registry.LoadDirectory(content);
  // Skipped links are warnings and not errors, so the load as a whole still succeeds.
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
  EXPECT_NE(registry.Find("prefabs/P"), nullptr);
  // The asset path comes from the link's own place and name, not from its target or the prefab's
  // name. The same text is therefore loaded twice, as prefabs/P and as Q.
  EXPECT_NE(registry.Find("Q"), nullptr);
  const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
  // One each for up, round and gone.json; the file link gives none. This is an ASSERT because
  // warnings[0] is read below.
  ASSERT_EQ(warnings.size(), 3u);
  // Looks through the whole list, since the order in which a directory's entries are visited is
  // not fixed.
  const auto warned = [&](const std::string& part) {
    for (const std::string& text : warnings)
      if (text.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(warned("content/prefabs/up: a link to a folder;")) << warnings[0];
  // The words in brackets are the system's own text for the error, so this line and the next
  // depend on the platform's wording.
  EXPECT_TRUE(warned("content/prefabs/round: a link that cannot be followed (Too many levels of symbolic links)"));
  EXPECT_TRUE(warned("content/gone.json: a link that cannot be followed (No such file or directory)"));
}

}  // namespace
}  // namespace reflect_test
