/*
 * Loads one prefab and one data asset that cover the supported field kinds, compares the loaded
 * values with expected ones, saves both and loads the saved text into a second registry. The same
 * checks run on both registries, so anything the writer drops or alters shows up as a wrong value
 * after the second load. A second test covers the opposite case, fields that are left out, and
 * reads field names, defaults and type names from the type registry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ContentWriter.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/reflect/ContentFixture.h"

namespace reflect_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// References are written as text: an object by its path, a component by a path plus its type in
// brackets, an asset by its content path. In "[Probe#1]" the number counts from zero among
// components of that type, so it means the probe labelled "second". The child is inactive and the
// component disabled so that both switches have to survive the round trip too.
const char* const ALL_FIELDS = R"({"prefab": {
  "name": "Root", "tag": "Player", "layer": "Bicycle",
  "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30], "scale": 2},
  "components": [{"type": "EveryField", "enabled": false, "fields": {
    "flag": true, "count": -42, "speed": 0.35, "text": "wheel \"quoted\"", "mood": "Angry",
    "v2": [1, 2], "v3": [1.5, -2, 3], "v4": [0.1, 0.2, 0.3, 0.4], "tint": "#ff800080", "turn": [0, 90, 0],
    "curve": [[0, 0], [1, 2, 0.5, 0.5]],
    "target": "/Root/Child", "probe": "/Root/Child [Probe#1]", "settings": "data/Settings", "prefab": "prefabs/Other",
    "floats": [1, 2.5], "flags": [true, false, true], "triple": [1, 2, 3],
    "targets": ["/Root", null, "/Root/Child"],
    "waypoints": [{"label": "a", "point": [1, 1, 1], "marker": "/Root/Child", "weight": 3}, {"label": "b"}],
    "weights": {"x": 1, "y": 2.5}, "grid": [[1, 2], [3]]}}],
  "children": [{"name": "Child", "active": false, "components": [
    {"type": "Probe", "fields": {"label": "first"}}, {"type": "Probe", "fields": {"label": "second"}},
    {"type": "Marker"}]}]}})";

// The fallback names the asset itself, so the reference can only be filled in once the object it
// belongs to exists.
const char* const SETTINGS = R"({"asset": "SO_TestSettings", "fields": {
  "speed": 3, "fallback": "data/Settings", "spawn": "prefabs/Other", "counts": {"a": 1, "b": -2}, "names": ["x", "y"]}})";
const char* const OTHER = R"({"prefab": {"name": "Other"}})";

// Neither lookup is checked for null, so call this only after a load that succeeded and included
// prefabs/All.
const EveryField& FieldsOf(const engine::AssetRegistry& registry) {
  return *registry.Find<engine::Prefab>("prefabs/All")->Root().GetComponent<EveryField>();
}

// Pointers are compared with objects of the registry passed in, so a reference that led into
// another registry would fail. A failed ASSERT in here leaves only this helper; the calling test
// carries on.
void ExpectLoadedValues(const engine::AssetRegistry& registry) {
  const engine::SceneObject& root = registry.Find<engine::Prefab>("prefabs/All")->Root();
  EXPECT_EQ(root.Tag(), "Player");
  // The file gives the layer by name, "Bicycle", and the loader turns it into the number 8.
  EXPECT_EQ(root.Layer(), 8);
  EXPECT_EQ(root.GetTransform().LocalPosition(), Vector3(1, 2, 3));
  // A single number for scale applies to all three axes: 2 becomes (2, 2, 2).
  EXPECT_EQ(root.GetTransform().LocalScale(), Vector3(2, 2, 2));
  // The angles are converted to a rotation and, on the second pass, have also been through saved
  // text. The check therefore measures the angle between the two rotations and allows a small
  // error instead of asking for equality.
  EXPECT_LT(engine::Rotation::Angle(root.GetTransform().LocalRotation(), engine::Rotation::Euler(10, 20, 30)), 0.01f);
  const engine::SceneObject& child = *root.Children().at(0);
  EXPECT_FALSE(child.ActiveSelf());
  ASSERT_EQ(child.GetComponents<Probe>().size(), 2u);
  EXPECT_NE(child.GetComponent<Marker>(), nullptr);

  const EveryField& f = FieldsOf(registry);
  EXPECT_FALSE(f.Enabled());
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.count, -42);
  EXPECT_EQ(f.speed, 0.35f);
  EXPECT_EQ(f.text, "wheel \"quoted\"");
  EXPECT_EQ(f.mood, Mood::Angry);
  EXPECT_EQ(f.v2, Vector2(1, 2));
  EXPECT_EQ(f.v3, Vector3(1.5f, -2, 3));
  EXPECT_EQ(f.v4, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  // The colour is read in pairs of hex digits, red, green, blue, then alpha: ff is 255 and gives
  // 1, 80 is 128 and gives 128/255, 00 gives 0, and the last 80 is the alpha.
  EXPECT_EQ(f.tint, Vector4(1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_LT(engine::Rotation::Angle(f.turn, engine::Rotation::Euler(0, 90, 0)), 0.01f);
  ASSERT_EQ(f.curve.Keys().size(), 2u);
  // This key has four numbers in the file while the first has two, so both forms must be accepted.
  EXPECT_EQ(f.curve.Keys()[1], (engine::Curve::Key{1.0f, 2.0f, 0.5f, 0.5f}));
  EXPECT_EQ(f.target.Get(), &child);
  // Both probes sit on the same child, so only the index tells them apart; without it the first
  // one would be an easy wrong match.
  EXPECT_EQ(f.probe.Get(), child.GetComponents<Probe>()[1]);
  EXPECT_EQ(f.settings.Get(), registry.Find("data/Settings"));
  EXPECT_EQ(f.prefab.Get(), registry.Find("prefabs/Other"));
  EXPECT_EQ(f.floats, (std::vector<float>{1.0f, 2.5f}));
  EXPECT_EQ(f.flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(f.triple, (std::array<int, 3>{1, 2, 3}));
  ASSERT_EQ(f.targets.size(), 3u);
  EXPECT_EQ(f.targets[0].Get(), &root);
  // A null in the list keeps its place as an empty reference. Dropping it would move the child
  // from index 2 to index 1.
  EXPECT_EQ(f.targets[1].Get(), nullptr);
  EXPECT_EQ(f.targets[2].Get(), &child);
  ASSERT_EQ(f.waypoints.size(), 2u);
  EXPECT_EQ(f.waypoints[0].label, "a");
  EXPECT_EQ(f.waypoints[0].point, Vector3(1, 1, 1));
  EXPECT_EQ(f.waypoints[0].marker.Get(), &child);
  EXPECT_EQ(f.waypoints[0].weight, 3);
  EXPECT_EQ(f.waypoints[1].weight, 1) << "a record field left out takes its declared default";
  EXPECT_EQ(f.weights, (std::map<std::string, float>{{"x", 1.0f}, {"y", 2.5f}}));
  EXPECT_EQ(f.grid, (std::vector<std::vector<int>>{{1, 2}, {3}}));

  const auto& settings = *registry.Find<SO_TestSettings>("data/Settings");
  EXPECT_EQ(settings.speed, 3.0f);
  EXPECT_EQ(settings.fallback.Get(), &settings);
  EXPECT_EQ(settings.spawn.Get(), registry.Find("prefabs/Other"));
  EXPECT_EQ(settings.counts, (std::map<std::string, int>{{"a", 1}, {"b", -2}}));
  EXPECT_EQ(settings.names, (std::vector<std::string>{"x", "y"}));
}

TEST(FieldRoundTripTest, EveryFieldTypeLoadsAndSurvivesSavingAndLoadingAgain) {
  engine::AssetRegistry first;
  // The prefab is listed ahead of the settings and the other prefab it names, and its references
  // to them must still resolve.
  const engine::LoadResult loaded = LoadTexts(
      first, {{"prefabs/All.json", ALL_FIELDS}, {"data/Settings.json", SETTINGS}, {"prefabs/Other.json", OTHER}});
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  ExpectLoadedValues(first);

  const engine::ContentWriter::Output prefab =
      engine::ContentWriter::SavePrefab(first.Find<engine::Prefab>("prefabs/All")->Root());
  const engine::ContentWriter::Output settings =
      engine::ContentWriter::SaveDataAsset(*first.Find<SO_TestSettings>("data/Settings"));
  // Saving reports trouble through this list, so it has to be empty before the text is worth
  // loading again.
  EXPECT_TRUE(prefab.problems.empty());
  EXPECT_TRUE(settings.problems.empty());

  // A fresh registry makes sure the values come from the saved text and not from objects of the
  // first load.
  engine::AssetRegistry second;
  const engine::LoadResult reloaded = LoadTexts(
      second,
      {{"prefabs/All.json", prefab.text}, {"data/Settings.json", settings.text}, {"prefabs/Other.json", OTHER}});
  ASSERT_TRUE(reloaded.ok) << (reloaded.errors.empty() ? "" : reloaded.errors.front()) << "\n" << prefab.text;
  ExpectLoadedValues(second);
  // Saved text is stable: what was saved once saves the same again.
  EXPECT_EQ(engine::ContentWriter::SaveDataAsset(*second.Find<SO_TestSettings>("data/Settings")).text, settings.text);
}

TEST(FieldRoundTripTest, LeftOutFieldsTakeDeclaredDefaultsAndInspectionListsFieldsInOrder) {
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = LoadTexts(
      registry, {{"prefabs/Plain.json", R"({"prefab": {"name": "P", "components": [{"type": "EveryField", "fields": {}},
                                            {"type": "LoudProbe", "fields": {"label": "l", "volume": 0.5}}]}})"}});
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  // The file was loaded as prefabs/Plain; the lower-case spelling finds it because case does not
  // matter in asset paths.
  const engine::SceneObject& root = registry.Find<engine::Prefab>("prefabs/plain")->Root();
  const EveryField& f = *root.GetComponent<EveryField>();
  EXPECT_EQ(f.count, 7);
  EXPECT_EQ(f.speed, 1.5f);
  EXPECT_EQ(f.text, "hello");
  EXPECT_TRUE(f.Enabled());
  const LoudProbe& loud = *root.GetComponent<LoudProbe>();
  EXPECT_EQ(loud.label, "l");
  EXPECT_EQ(loud.volume, 0.5f);

  const engine::TypeInfo& type = *engine::TypeRegistry::Find("LoudProbe");
  std::vector<std::string> names;
  for (const engine::FieldInfo& field : type.Fields()) names.push_back(field.name);
  // The fields that Probe also has come first and volume comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"label", "other", "partner", "partners", "volume"}));
  // The default belongs to the type: it is still 1.0 although the component above was loaded with
  // a volume of 0.5.
  EXPECT_EQ(type.DefaultValue(*type.FindField("volume")), nlohmann::json(1.0));
  EXPECT_TRUE(type.DefaultValue(*type.FindField("label")).is_null()) << "no declared default";
  // A list's type name is built from its element's name, for a reference as well as for a record.
  EXPECT_EQ(type.FindField("partners")->type->Name(), "list of reference to Probe");
  EXPECT_EQ(engine::TypeRegistry::Find("EveryField")->FindField("waypoints")->type->Name(), "list of Waypoint");
}

}  // namespace
}  // namespace reflect_test
