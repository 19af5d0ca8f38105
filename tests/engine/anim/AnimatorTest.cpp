/*
 * Exercises Animator on a small rig of three nested objects, with controllers and clips built in
 * code. The clips mainly slide or hold the innermost object along x, so a pose can be read as one
 * number and worked back to a state, a clip time or a blend weight. Tests either call Update on
 * the animator with exact steps, or step frames so that the AnimationSystem drives it by game
 * time. Events are gathered as strings in the fixture, and warnings are read from its captured
 * log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace engine;

// A clip that slides one bone along x from `from` to `to` over its length.
std::shared_ptr<AnimationClip> Slide(std::string name, float length, bool loop, std::string path, float from,
                                     float to) {
  // With keys at 0 and at length, x is from + (to - from) x time / length. Sliding 0 to 1 in 1 s
  // makes x equal to the clip time, which the tests use to read time from the pose.
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->tracks.push_back({std::move(path), {{0.0f, Vector3(from, 0, 0)}, {length, Vector3(to, 0, 0)}}, {}, {}});
  return clip;
}

// A clip that holds one bone at x.
std::shared_ptr<AnimationClip> Hold(std::string name, std::string path, float x, float length = 1.0f) {
  return Slide(std::move(name), length, false, std::move(path), x, x);
}

// Speed, loop and blend settings keep their defaults; without a loop setting of its own the state
// follows its clip's flag.
AnimatorState StateOf(std::string name, std::shared_ptr<const AnimationClip> clip) {
  AnimatorState state;
  state.name = std::move(name);
  state.clip = std::move(clip);
  return state;
}

AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                              float duration = 0.0f) {
  AnimatorTransition transition;
  transition.from = std::move(from);
  transition.to = std::move(to);
  transition.conditions = std::move(conditions);
  transition.duration = duration;
  return transition;
}

class AnimatorTest : public testing_support::HeadlessFixture {
 protected:
  AnimatorTest() : rig(Create("Rig")), arm(Create("arm", &rig)), hand(Create("hand", &arm)) {
    // StepFrames reaches the animators through this system; tests that call Update directly pass
    // their own step and need no frame.
    engine->AddSystem<AnimationSystem>();
  }

  Animator& AddAnimator(std::shared_ptr<AnimatorController> controller) {
    Animator& animator = rig.AddComponent<Animator>();
    animator.SetController(std::move(controller));
    // Events become plain strings so that order and count compare in one line: Middle with 7 is
    // kept as Middle:7, while a parameter of 0 leaves just the name.
    animator.onAnimationEvent.Subscribe([this](const AnimationEvent& event) {
      events.push_back(event.name + (event.intParameter ? ":" + std::to_string(event.intParameter) : ""));
    });
    return animator;
  }

  float HandX() const { return hand.GetTransform().LocalPosition().x; }

  // Declared parents first, because members are initialised in this order and each child's Create
  // needs its parent. The objects belong to the engine, so these references end with it.
  SceneObject& rig;
  SceneObject& arm;
  SceneObject& hand;
  std::vector<std::string> events;
};

TEST_F(AnimatorTest, LoopingClipsWrapAndOneShotClipsHoldTheirLastPose) {
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {StateOf("loop", Slide("loop", 1.0f, true, "arm/hand", 0.0f, 1.0f)),
                        StateOf("once", Slide("once", 1.0f, false, "arm/hand", 0.0f, 1.0f))};
  Animator& animator = AddAnimator(controller);
  // No defaultState is set, so the first state in the list is the one it starts in.
  ASSERT_EQ(animator.CurrentStateName(), "loop");

  animator.Update(0.25f);
  EXPECT_NEAR(HandX(), 0.25f, 1e-5f);
  animator.Update(1.5f);  // 1.75 s into a 1 s loop
  EXPECT_NEAR(HandX(), 0.75f, 1e-4f);
  // The normalized time goes on counting across loops: 1.75 here, while the pose is sampled at
  // 0.75.
  EXPECT_NEAR(animator.NormalizedTime(), 1.75f, 1e-5f);

  animator.Play("once");
  animator.Update(0.5f);
  EXPECT_NEAR(HandX(), 0.5f, 1e-5f);
  animator.Update(5.0f);
  EXPECT_NEAR(HandX(), 1.0f, 1e-5f);
  EXPECT_EQ(animator.CurrentStateName(), "once");

  // A state may override its clip's own loop flag, and its speed scales the clip's time.
  controller->states[1].loop = true;
  controller->states[1].speed = 2.0f;
  animator.SetController(controller);
  animator.Play("once");
  animator.Update(0.625f);  // 1.25 clip seconds
  // 0.625 x 2 = 1.25 clip seconds. The state's loop flag wraps that to 0.25; by the clip's own
  // flag the hand would be held at 1.
  EXPECT_NEAR(HandX(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingEvenWhenOneStepCrossesSeveral) {
  auto loop = Slide("loop", 1.0f, true, "arm/hand", 0.0f, 1.0f);
  loop->events = {{0.0f, "Start", 0, 0.0f, ""}, {0.5f, "Middle", 7, 0.0f, ""}};
  auto once = Slide("once", 1.0f, false, "arm/hand", 0.0f, 1.0f);
  once->events = {{0.5f, "Half", 0, 0.0f, ""}, {1.0f, "End", 0, 0.0f, ""}};
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {StateOf("loop", loop), StateOf("once", once)};
  Animator& animator = AddAnimator(controller);

  // Small steps: the start of each loop and the middle, each once.
  for (int i = 0; i < 8; ++i) animator.Update(0.25f);
  // Eight steps end exactly on 2.0, and the mark there counts as crossed at once. The next step
  // starts from 2.0 and must not deliver it again.
  EXPECT_EQ(events, (std::vector<std::string>{"Start", "Middle:7", "Start", "Middle:7", "Start"}));

  // One step of 2.6 s from 2.0: 2.5, 3.0, 3.5, 4.0 and 4.5 are crossed, in that order.
  events.clear();
  animator.Update(2.6f);
  EXPECT_EQ(events, (std::vector<std::string>{"Middle:7", "Start", "Middle:7", "Start", "Middle:7"}));

  // A one-shot clip delivers its events once, the one at its very end included, and then stays quiet.
  events.clear();
  animator.Play("once");
  animator.Update(0.4f);
  EXPECT_TRUE(events.empty());
  animator.Update(10.0f);
  animator.Update(10.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"Half", "End"}));

  // Delivered through the system too, by the frame's game time.
  events.clear();
  animator.Play("loop");
  StepFrames(3, 0.25f);  // 0.25 s frames: the 0.5 mark falls in the second
  EXPECT_EQ(events, (std::vector<std::string>{"Start", "Middle:7"}));
}

TEST_F(AnimatorTest, TriggersFireTransitionsOnceAndAreConsumed) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"lever", AnimatorParameterType::Trigger, 0.0f}};
  controller->states = {StateOf("sitting", Hold("sitting", "arm/hand", 0.0f)),
                        StateOf("lever", Hold("lever", "arm/hand", 5.0f))};
  controller->transitions = {
      Transition(AnimatorTransition::ANY_STATE, "lever", {{"lever", AnimatorConditionMode::If, 0.0f}})};
  Animator& animator = AddAnimator(controller);

  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "sitting");
  animator.SetTrigger("lever");
  EXPECT_TRUE(animator.GetTrigger("lever"));
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "lever");
  // Taken by the transition that used it; left set, it would fire again from the next state that
  // allows it.
  EXPECT_FALSE(animator.GetTrigger("lever"));
  EXPECT_NEAR(HandX(), 5.0f, 1e-5f);

  // A trigger reset before the update never fires.
  animator.Play("sitting");
  animator.SetTrigger("lever");
  animator.ResetTrigger("lever");
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "sitting");

  // An any-state transition does not restart its own destination unless it says so: the trigger waits.
  animator.Play("lever");
  animator.Update(0.5f);
  animator.SetTrigger("lever");
  animator.Update(0.1f);
  EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-5f);
  EXPECT_TRUE(animator.GetTrigger("lever"));
}

TEST_F(AnimatorTest, ExitTimeIsMetInsideTheStepThatCrossesIt) {
  auto first = Slide("first", 1.0f, false, "arm/hand", 0.0f, 1.0f);
  first->events = {{0.9f, "FirstLate", 0, 0.0f, ""}};
  auto second = Slide("second", 2.0f, false, "arm/hand", 10.0f, 12.0f);
  second->events = {{0.1f, "SecondEarly", 0, 0.0f, ""}};
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {StateOf("first", first), StateOf("second", second)};
  // No conditions: the exit time alone lets it go, and 1.0 is the end of the 1 s clip.
  AnimatorTransition done = Transition("first", "second", {});
  done.hasExitTime = true;
  done.exitTime = 1.0f;
  controller->transitions = {done};
  Animator& animator = AddAnimator(controller);

  animator.Update(0.5f);
  EXPECT_EQ(animator.CurrentStateName(), "first");
  // 0.75 s: 0.5 s to the end of the first clip, then 0.25 s into the second.
  animator.Update(0.75f);
  EXPECT_EQ(animator.CurrentStateName(), "second");
  // The second clip moves 2 units in 2 s, so the 0.25 s left over puts it at 10 + 0.25. Dropping
  // the remainder would give 10.
  EXPECT_NEAR(HandX(), 10.25f, 1e-4f);
  // The event before the exit point comes from the first part of the step, and the one after it
  // from the remainder, so both are delivered in time order.
  EXPECT_EQ(events, (std::vector<std::string>{"FirstLate", "SecondEarly"}));
}

TEST_F(AnimatorTest, ExitTimeOnALoopIsCheckedAtThatPointOfEveryLoop) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"go", AnimatorParameterType::Bool, 0.0f}};
  controller->states = {StateOf("idle", Slide("idle", 1.0f, true, "arm/hand", 0.0f, 1.0f)),
                        StateOf("next", Hold("next", "arm/hand", 9.0f))};
  AnimatorTransition leave = Transition("idle", "next", {{"go", AnimatorConditionMode::If, 0.0f}});
  leave.hasExitTime = true;
  leave.exitTime = 0.5f;
  controller->transitions = {leave};
  Animator& animator = AddAnimator(controller);

  animator.Update(0.7f);  // past the first loop's exit point while "go" is off
  animator.SetBool("go", true);
  animator.Update(0.5f);  // 1.2: not yet at the second loop's exit point
  EXPECT_EQ(animator.CurrentStateName(), "idle");
  animator.Update(0.5f);  // 1.7: crossed 1.5
  EXPECT_EQ(animator.CurrentStateName(), "next");
  // Only the part of the step after the crossing counts for the new state: 1.7 - 1.5 = 0.2 of a 1
  // s clip.
  EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeBlendsLinearlyOverItsDuration) {
  auto from = std::make_shared<AnimationClip>();
  from->name = "from";
  from->length = 1.0f;
  from->tracks = {{"arm/hand", {{0.0f, Vector3(0.0f)}}, {}, {}}};
  auto to = std::make_shared<AnimationClip>();
  to->name = "to";
  to->length = 1.0f;
  // The arm turns only in the destination: it fades from the pose it had when the fade began.
  to->tracks = {{"arm/hand", {{0.0f, Vector3(4.0f, 0.0f, 0.0f)}}, {}, {}},
                {"arm", {}, {{0.0f, Rotation::AngleAxis(80.0f, Vector3(0, 0, 1))}}, {}}};
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"go", AnimatorParameterType::Trigger, 0.0f}};
  controller->states = {StateOf("from", from), StateOf("to", to)};
  controller->transitions = {Transition("from", "to", {{"go", AnimatorConditionMode::If, 0.0f}}, 0.5f)};
  Animator& animator = AddAnimator(controller);
  arm.GetTransform().SetLocalRotation(Rotation::AngleAxis(-40.0f, Vector3(0, 0, 1)));

  animator.Update(0.125f);
  animator.SetTrigger("go");
  // Steps of 0.125 s in a 0.5 s fade add 0.25 each; the fourth step completes it.
  const float expectedWeights[] = {0.25f, 0.5f, 0.75f};
  for (const float weight : expectedWeights) {
    animator.Update(0.125f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "from");
    EXPECT_EQ(animator.NextStateName(), "to");
    EXPECT_NEAR(animator.TransitionWeight(), weight, 1e-5f);
    EXPECT_NEAR(HandX(), 4.0f * weight, 1e-4f);
    // From -40 to 80 is 120 degrees, so the three weights give -10, 20 and 50.
    EXPECT_NEAR(Rotation::Angle(arm.GetTransform().LocalRotation(),
                                Rotation::AngleAxis(-40.0f + 120.0f * weight, Vector3(0, 0, 1))),
                0.0f, 0.05f);
  }
  animator.Update(0.125f);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(animator.CurrentStateName(), "to");
  EXPECT_NEAR(HandX(), 4.0f, 1e-5f);
  // The destination has been running since the fade began: four steps of 0.125 s make 0.5, not 0.
  EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ZeroLengthTransitionsThatChaseEachOtherStopWithinOneUpdate) {
  auto controller = std::make_shared<AnimatorController>();
  // A bool is not consumed by a transition as a trigger is, so both conditions hold for good and
  // the two states would swap without end.
  controller->parameters = {{"flip", AnimatorParameterType::Bool, 1.0f}};
  controller->states = {StateOf("a", Hold("a", "arm/hand", 1.0f)), StateOf("b", Hold("b", "arm/hand", 2.0f))};
  controller->transitions = {Transition("a", "b", {{"flip", AnimatorConditionMode::If, 0.0f}}),
                             Transition("b", "a", {{"flip", AnimatorConditionMode::If, 0.0f}})};
  Animator& animator = AddAnimator(controller);
  animator.Update(0.1f);  // returns: the cycle is cut off after a bounded number of switches
  EXPECT_TRUE(animator.IsInState("a") || animator.IsInState("b"));
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesWhereTheyAre) {
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {StateOf("loop", Slide("loop", 1.0f, true, "arm/hand", 0.0f, 1.0f))};
  Animator& animator = AddAnimator(controller);
  StepFrames(3, 0.1f);
  EXPECT_NEAR(HandX(), 0.3f, 1e-4f);

  animator.SetEnabled(false);
  // The clip has 0 for y and z and an x between 0 and 1, so a single write from the animator would
  // be seen.
  hand.GetTransform().SetLocalPosition(Vector3(-7.0f, 1.0f, 2.0f));
  StepFrames(5, 0.1f);
  // The frames cover the path through the system, this call the direct one; neither may move the
  // bone.
  animator.Update(0.5f);
  EXPECT_EQ(hand.GetTransform().LocalPosition(), Vector3(-7.0f, 1.0f, 2.0f));

  // The same while its object is inactive, enabled or not.
  animator.SetEnabled(true);
  rig.SetActive(false);
  animator.Update(0.5f);
  EXPECT_EQ(hand.GetTransform().LocalPosition(), Vector3(-7.0f, 1.0f, 2.0f));
}

TEST_F(AnimatorTest, ReactivationRestartsFromTheDefaultStateWithDefaultParameters) {
  auto sitting = Slide("sitting", 2.0f, false, "arm/hand", 0.0f, 2.0f);
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"speed", AnimatorParameterType::Float, 0.5f},
                            {"lever", AnimatorParameterType::Trigger, 0.0f}};
  controller->states = {StateOf("idle", Hold("idle", "arm/hand", -1.0f)), StateOf("sitting", sitting)};
  controller->defaultState = "idle";
  Animator& animator = AddAnimator(controller);

  // Apply a pose once by a single one-second step, then freeze it.
  animator.Play("sitting");
  animator.Update(1.0f);
  animator.SetEnabled(false);
  EXPECT_NEAR(HandX(), 1.0f, 1e-5f);
  StepFrames(10, 0.1f);
  EXPECT_NEAR(HandX(), 1.0f, 1e-5f);

  // Deactivate, enable, reactivate: back to the default state with the default values.
  animator.SetFloat("speed", 3.0f);
  animator.SetTrigger("lever");
  // The animator is enabled while its object is inactive, so it comes to life at the last of these
  // three calls; the values set just above must be gone by then.
  rig.SetActive(false);
  animator.SetEnabled(true);
  rig.SetActive(true);
  EXPECT_EQ(animator.CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 0.5f);
  EXPECT_FALSE(animator.GetTrigger("lever"));
  StepFrames(1, 0.1f);
  EXPECT_NEAR(HandX(), -1.0f, 1e-5f);

  // Unless the animator is told to keep its state.
  animator.keepStateOnDisable = true;
  animator.Play("sitting");
  animator.SetFloat("speed", 3.0f);
  rig.SetActive(false);
  rig.SetActive(true);
  EXPECT_EQ(animator.CurrentStateName(), "sitting");
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 3.0f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceWithTheObjectPathAndChangeNothing) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Blend", AnimatorParameterType::Float, 0.0f}};
  controller->states = {StateOf("idle", Hold("idle", "arm/hand", 1.0f))};
  Animator& animator = AddAnimator(controller);
  // Cleared so that the list compared below holds just the warnings these calls cause.
  log.Clear();

  for (int i = 0; i < 3; ++i) {
    animator.Play("get_up_front");
    animator.SetTrigger("lever");
    // Names are case-sensitive: blend is unknown although Blend exists. The next call uses the
    // right name with the wrong type, which has a warning of its own.
    animator.SetFloat("blend", 1.0f);
    animator.SetTrigger("Blend");
  }
  // An unknown name reads as 0 and, like a write, adds a warning: the fifth in the list.
  EXPECT_FLOAT_EQ(animator.GetFloat("nothing"), 0.0f);
  EXPECT_EQ(animator.CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator.GetFloat("Blend"), 0.0f);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (std::vector<std::string>{"Animator on '/Rig' has no state 'get_up_front'",
                                      "Animator on '/Rig' has no parameter 'lever'",
                                      "Animator on '/Rig' has no parameter 'blend'",
                                      "Animator on '/Rig': parameter 'Blend' is a float, not a trigger",
                                      "Animator on '/Rig' has no parameter 'nothing'"}));
}

TEST_F(AnimatorTest, ControllerFaultsAreWarningsAndTheRestStillPlays) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "rider";
  controller->states = {StateOf("idle", Hold("idle", "arm/missing", 1.0f)),
                        StateOf("wave", Hold("wave", "arm/hand", 2.0f))};
  controller->defaultState = "sitting";
  controller->transitions = {Transition("idle", "jump", {}), Transition("idle", "wave", {{"go"}})};
  log.Clear();
  Animator& animator = AddAnimator(controller);
  animator.Update(0.1f);
  // No transition can lead here, as one points to a missing state and the other waits on a missing
  // parameter, so Play is used to show that a sound state still works.
  animator.Play("wave");
  animator.Update(0.1f);
  EXPECT_NEAR(HandX(), 2.0f, 1e-5f);
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (std::vector<std::string>{
                "Animator controller 'rider' has no state 'sitting' to start in; starting in 'idle'",
                "Animator controller 'rider' has no state 'jump'; the transition 'idle' -> 'jump' is skipped",
                "Animator controller 'rider' has no parameter 'go'; a transition to 'wave' waits on it",
                "Animator on '/Rig' finds no bone 'arm/missing' below it; its keys are skipped"}));
}

TEST_F(AnimatorTest, BlendStateFollowsItsFloatParameter) {
  // Each clip holds a constant x, 0 and 10, so the blended x is 10 times the weight; the lengths
  // differ for the timing check at the end.
  auto calm = Slide("calm", 1.0f, true, "arm/hand", 0.0f, 0.0f);
  auto windy = Slide("windy", 2.0f, true, "arm/hand", 10.0f, 10.0f);
  windy->tracks[0].rotationKeys = {{0.0f, Rotation::AngleAxis(60.0f, Vector3(1, 0, 0))}};
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Blend", AnimatorParameterType::Float, 0.0f}};
  AnimatorState scarf = StateOf("scarf", calm);
  scarf.blendClip = windy;
  scarf.blendParameter = "Blend";
  controller->states = {scarf};
  Animator& animator = AddAnimator(controller);

  struct Case {
    float blend;
    float x;
    float angle;  // of the hand, which only the windy clip turns
  };
  // At 0.25 the angle is the full 60, not 15: a bone that one clip alone turns takes that clip's
  // rotation unscaled. A parameter of 4 acts as 1.
  const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 2.5f, 60.0f}, {1.0f, 10.0f, 60.0f}, {4.0f, 10.0f, 60.0f}};
  for (const Case& c : cases) {
    // Undoes the turn left by the case before, so that each angle is due to its own case alone.
    hand.GetTransform().SetLocalRotation(Rotation::Identity());
    animator.SetFloat("Blend", c.blend);
    // A step of 0 still poses the bones, without moving the clips on.
    animator.Update(0.0f);
    EXPECT_NEAR(HandX(), c.x, 1e-4f) << "blend " << c.blend;
    EXPECT_NEAR(Rotation::Angle(hand.GetTransform().LocalRotation(), Rotation::Identity()), c.angle, 0.05f)
        << "blend " << c.blend;
  }

  // The two clips run in step; the state's length follows the blend (1.5 s half-way).
  animator.SetFloat("Blend", 0.5f);
  const float before = animator.NormalizedTime();
  animator.Update(0.75f);
  // Half-way the length is 1 + 0.5 x (2 - 1) = 1.5 s, and 0.75 / 1.5 = 0.5.
  EXPECT_NEAR(animator.NormalizedTime() - before, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, TheSystemStepsByGameTimeAfterUpdateAndBeforeLateUpdate) {
  struct Probe : Behaviour {
    SceneObject* bone = nullptr;
    std::vector<float> seenInUpdate, seenInLateUpdate;
    void Update() override { seenInUpdate.push_back(bone->GetTransform().LocalPosition().x); }
    void LateUpdate() override { seenInLateUpdate.push_back(bone->GetTransform().LocalPosition().x); }
  };
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {StateOf("loop", Slide("loop", 10.0f, true, "arm/hand", 0.0f, 10.0f))};
  Animator& animator = AddAnimator(controller);
  Probe& probe = Create("Probe").AddComponent<Probe>();
  probe.bone = &hand;

  StepFrames(2, 0.25f);
  // Update still sees the pose of the frame before, LateUpdate the one just sampled. Steps of 0.25
  // are exact in binary, so the floats can be compared for equality.
  EXPECT_EQ(probe.seenInUpdate, (std::vector<float>{0.0f, 0.25f}));
  EXPECT_EQ(probe.seenInLateUpdate, (std::vector<float>{0.25f, 0.5f}));

  Time::SetTimeScale(0.0f);
  StepFrames(2, 0.25f);
  // Still the 0.5 s played before the pause, on a 10 s clip: 0.05.
  EXPECT_NEAR(animator.NormalizedTime(), 0.05f, 1e-5f);
  // Set back before frames are stepped again below; at a scale of 0 the last check would see no
  // movement.
  Time::SetTimeScale(1.0f);

  // An animator enabled before the system was added is picked up by it.
  engine.reset();
  engine = std::make_unique<Engine>();
  SceneObject& early = Create("Early");
  SceneObject& bone = Create("bone", &early);
  auto other = std::make_shared<AnimatorController>();
  other->states = {StateOf("loop", Slide("loop", 10.0f, true, "bone", 0.0f, 10.0f))};
  early.AddComponent<Animator>(other);
  AnimationSystem& system = engine->AddSystem<AnimationSystem>();
  EXPECT_EQ(system.AnimatorCount(), 1u);
  StepFrames(1, 0.25f);
  EXPECT_NEAR(bone.GetTransform().LocalPosition().x, 0.25f, 1e-5f);
}

}  // namespace
