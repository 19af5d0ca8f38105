/*
 * Feeds animation content written as JSON through the asset registry and checks what it turns
 * into, or how it is refused. The documents name each other by path without the extension, so a
 * prefab brings in a controller and the controller its clips. One test loads a whole set,
 * instantiates the figure and steps frames until the animated bones, the event and the limb solver
 * can be checked against hand-worked values. The other loads one faulty document at a time and
 * compares the complete error list.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Rotation.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace engine;

// Authored as a content file would be; it lives with the tests until the game registers the animation types
// for its content check.
std::string SampleClipText() {
  // A fixture that cannot be opened gives an empty text rather than an error here, which is why
  // the playing test first asserts that it is not empty.
  std::ifstream file(testing_support::SourceDirectory() / "tests/engine/anim/fixtures/sample_wave.json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first path gives the asset its name, so animations/rest.json is found as animations/rest;
// the second, under content/, is the one that error messages show.
ContentFile File(const std::string& path, std::string text) {
  return ContentFile{path, "content/" + path, std::move(text)};
}

const char* const CONTROLLER = R"({"animatorController": {
  "parameters": [{"name": "wave", "type": "trigger"}, {"name": "Blend", "type": "float", "defaultValue": 0.25}],
  "defaultState": "rest",
  "states": [{"name": "rest", "clip": "animations/rest"},
             {"name": "waving", "clip": "animations/sample_wave", "speed": 0.5}],
  "transitions": [{"from": "*", "to": "waving", "conditions": [{"parameter": "wave", "mode": "if"}],
                   "duration": 0.25}]
}})";

// No length is given, so the clip's length comes from the key at 2 s. Both keys hold the same
// angle, so the arm stays at -30 wherever the clip is sampled.
const char* const REST = R"({"animationClip": {"tracks": [
  {"path": "arm", "rotationKeys": [{"time": 0, "value": [0, 0, -30]}, {"time": 2, "value": [0, 0, -30]}]}]}})";

// A figure whose arm is animated and whose hand reaches for a target, all authored in content.
const char* const FIGURE = R"({"prefab": {
  "name": "Figure",
  "components": [{"type": "Animator", "fields": {"controller": "animations/waver"}},
                 {"type": "LimbSolver", "enabled": false,
                  "fields": {"bones": ["/Figure/arm", "/Figure/arm/hand", "/Figure/arm/hand/tip"],
                             "target": "/Figure/target", "iterations": 15}}],
  "children": [{"name": "arm", "children": [{"name": "hand", "transform": {"position": [1, 0, 0]},
                                             "children": [{"name": "tip", "transform": {"position": [1, 0, 0]}}]}]},
               {"name": "target", "transform": {"position": [0.5, 1.2, 0]}}]
}})";

class AnimationContentTest : public testing_support::HeadlessFixture {
 protected:
  // The registry can only read these types once they are registered, so this has to happen before
  // any Load.
  AnimationContentTest() { RegisterAnimationTypes(); }

  LoadResult Load(std::vector<ContentFile> extra) {
    // The sample clip goes along with every load, because controllers in both tests refer to it by
    // its path.
    std::vector<ContentFile> files = {File("animations/sample_wave.json", SampleClipText())};
    for (ContentFile& file : extra) files.push_back(std::move(file));
    return registry.LoadFiles(std::move(files));
  }

  AssetRegistry registry;
};

TEST_F(AnimationContentTest, ClipsControllersAndAnimatedPrefabsLoadAndPlay) {
  ASSERT_FALSE(SampleClipText().empty());
  const LoadResult result = Load({File("animations/rest.json", REST), File("animations/waver.json", CONTROLLER),
                                  File("prefabs/Figure.json", FIGURE)});
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());

  const auto* wave = registry.Find<AnimationClipAsset>("animations/sample_wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->Clip()->name, "animations/sample_wave");
  EXPECT_FLOAT_EQ(wave->Length(), 1.0f);
  EXPECT_TRUE(wave->Clip()->loop);
  EXPECT_FLOAT_EQ(registry.Find<AnimationClipAsset>("animations/rest")->Length(), 2.0f);  // from its last key
  const auto* waver = registry.Find<AnimatorControllerAsset>("animations/waver");
  ASSERT_NE(waver, nullptr);
  ASSERT_EQ(waver->Controller()->states.size(), 2u);
  // Pointers are compared: the state plays the registry's own clip object, not a copy.
  EXPECT_EQ(waver->Controller()->states[1].clip, wave->Clip());

  AnimationSystem& system = engine->AddSystem<AnimationSystem>();
  SceneObject* figure = Instantiate(*registry.Find<Prefab>("prefabs/Figure"));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(system.AnimatorCount(), 1u);  // the template itself stays out of the frame
  auto* animator = figure->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->CurrentStateName(), "rest");
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.25f);
  std::vector<int> waves;
  animator->onAnimationEvent.Subscribe([&](const AnimationEvent& event) {
    if (event.name == "Wave") waves.push_back(event.intParameter);
  });

  Transform& arm = *figure->GetTransform().Find("arm");
  StepFrames(1, 0.25f);
  // The resting -30 degrees reads back as 330, the same angle counted upward from 0.
  EXPECT_NEAR(arm.LocalEulerAngles().z, 330.0f, 0.05f);
  animator->SetTrigger("wave");
  StepFrames(1, 0.25f);  // the whole cross-fade: now in "waving", at half speed an eighth of a second in
  EXPECT_EQ(animator->CurrentStateName(), "waving");
  // 0.125 + 3 x 0.25 x 0.5 = 0.5 clip seconds, because the state's speed of 0.5 halves each
  // frame's step.
  StepFrames(3, 0.25f);  // half a clip second: the wave's peak
  EXPECT_NEAR(arm.LocalEulerAngles().z, 60.0f, 0.05f);
  EXPECT_NEAR(figure->GetTransform().Find("arm/hand")->LocalScale().x, 1.5f, 1e-4f);
  // The event came once although several frames have passed; the 1 is its int parameter, not a
  // count.
  EXPECT_EQ(waves, (std::vector<int>{1}));

  // The solver's references point into the copy, not at the template.
  auto* solver = figure->GetComponent<LimbSolver>();
  ASSERT_NE(solver, nullptr);
  ASSERT_EQ(solver->bones.size(), 3u);
  EXPECT_EQ(solver->bones[0].Get(), &arm.GetSceneObject());
  EXPECT_EQ(solver->target.Get(), &figure->GetTransform().Find("target")->GetSceneObject());
  EXPECT_EQ(solver->iterations, 15);
  // Authored disabled, so the solver could not disturb the arm angles checked above. The target is
  // sqrt(0.5 x 0.5 + 1.2 x 1.2) = 1.3 from the arm, and the two bones reach 2 at scale 1, so it
  // can be met.
  solver->SetEnabled(true);
  StepFrames(1, 0.25f);
  EXPECT_LE(solver->LastError(), solver->tolerance);
}

TEST_F(AnimationContentTest, BadClipsAndControllersNameTheFileTheFieldAndTheProblem) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text has a single fault and is valid otherwise: the transition to jump, for instance, has
  // an exit time, so that the rule about needing a condition or an exit time is not broken as
  // well.
  const Case cases[] = {
      {R"({"animationClip": {"tracks": [{"path": "arm", "rotationKeys": [
          {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, 0]}]}]}})",
       "content/animations/bad.json: tracks[0].rotationKeys[1].time: keys must be in increasing time order "
       "(0.25 follows 0.5)"},
      {R"({"animationClip": {"tracks": [{"path": "arm"}, {"path": "arm"}]}})",
       "content/animations/bad.json: tracks[1].path: a second track for the bone \"arm\""},
      {R"({"animationClip": {"length": 1, "events": [{"time": 2, "name": "Late"}]}})",
       "content/animations/bad.json: events[0].time: 2 is outside the clip, which runs from 0 to 1"},
      {R"({"animatorController": {"states": [{"name": "idle"}]}})",
       "content/animations/bad.json: states[0].clip: a state needs a clip"},
      {R"({"animatorController": {"defaultState": "sitting",
          "states": [{"name": "idle", "clip": "animations/sample_wave"}]}})",
       "content/animations/bad.json: defaultState: there is no state \"sitting\""},
      {R"({"animatorController": {"states": [{"name": "idle", "clip": "animations/sample_wave"}],
          "transitions": [{"from": "*", "to": "jump", "hasExitTime": true}]}})",
       "content/animations/bad.json: transitions[0].to: there is no state \"jump\""},
      {R"({"animatorController": {"states": [{"name": "idle", "clip": "animations/sample_wave"}],
          "transitions": [{"from": "idle", "to": "idle"}]}})",
       "content/animations/bad.json: transitions[0]: a transition needs a condition or an exit time"},
      {R"({"animatorController": {"parameters": [{"name": "lever", "type": "trigger"}],
          "states": [{"name": "idle", "clip": "animations/sample_wave"}],
          "transitions": [{"from": "*", "to": "idle", "conditions": [{"parameter": "lever", "mode": "greater"}]}]}})",
       "content/animations/bad.json: transitions[0].conditions[0].mode: this test does not fit the trigger "
       "parameter \"lever\""},
      {R"({"animatorController": {"parameters": [{"name": "Blend", "type": "bool"}],
          "states": [{"name": "scarf", "clip": "animations/sample_wave", "blendClip": "animations/sample_wave",
                      "blendParameter": "Blend"}]}})",
       "content/animations/bad.json: states[0].blendParameter: a blend needs a float parameter; \"Blend\" is none"},
  };
  for (const Case& c : cases) {
    // All cases go through one registry under one path, so a refused load must leave nothing
    // behind that would add an error to the next. Comparing the whole list also fails on any
    // second, follow-on error.
    const LoadResult result = Load({File("animations/bad.json", c.text)});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors, (std::vector<std::string>{c.error}));
  }
}

}  // namespace
