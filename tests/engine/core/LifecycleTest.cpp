/*
 * Drives scene objects frame by frame and compares the callbacks they receive with an expected
 * order. Recorder behaviours append to the journal owned by the fixture, and Take empties it, so
 * an expectation covers what happened since the previous Take. The tests change activation,
 * enabling, destruction and time scale between frames or from inside a callback. The last test
 * checks which passes a behaviour type is registered for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Behaviour;
using engine::SceneObject;
using Events = std::vector<std::string>;

// Writes every callback it receives into a shared journal, as "<label>.<callback>".
class Recorder : public Behaviour {
 public:
  Recorder(Events& journal, std::string label) : journal(journal), label(std::move(label)) {}
  std::function<void()> onUpdate;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  // The entry is written before the hook runs, so whatever the hook causes appears after this
  // Update in the journal.
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) { journal.push_back(label + "." + callback); }
  Events& journal;
  std::string label;
};

// Orders below the default run earlier, so this one precedes a plain Recorder even when created
// after it.
class EarlyRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  int ExecutionOrder() const override { return -100; }
};

class LifecycleTest : public testing_support::HeadlessFixture {
 protected:
  Events journal;
  // Hands over the journal and leaves it empty, so that entries are not compared twice.
  Events Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, ActiveObjectRunsTheWholeLifecycleInOrder) {
  SceneObject& object = Create("Object");
  object.AddComponent<Recorder>(journal, "A");
  // Awake and OnEnable happen during AddComponent; Start waits for the first frame.
  EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable"}));

  StepFrames(1, 0.02f);  // exactly one physics step owed
  EXPECT_EQ(Take(), (Events{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

  // Destroy marks the object at once but tears it down at the end of the next frame, so the
  // behaviour still gets that frame's passes.
  engine::Destroy(object);
  EXPECT_TRUE(object.IsDestroyed());
  StepFrames(1, 0.02f);
  EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
  StepFrames(1, 0.02f);
  EXPECT_TRUE(Take().empty());
}

// Awake needs an active object, even if the behaviour is disabled; OnEnable needs both. Start
// waits for the first frame after that.
TEST_F(LifecycleTest, InactiveOrDisabledBehavioursWaitForActivation) {
  struct Case {
    const char* name;
    bool objectActive;
    bool behaviourEnabled;
    Events onAdd;
    Events onActivate;  // after SetActive(true) and SetEnabled(true)
  };
  const Case cases[] = {
      {"inactive object", false, true, {}, {"A.Awake", "A.OnEnable"}},
      {"disabled behaviour", true, false, {"A.Awake"}, {"A.OnEnable"}},
      {"both", false, false, {}, {"A.Awake", "A.OnEnable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& object = Create(c.name, nullptr, c.objectActive);
    // Set up before attaching, the way a loader creates authored components.
    auto created = std::make_unique<Recorder>(journal, "A");
    // The flag must be set before attaching: attaching an enabled behaviour to an active object
    // would call OnEnable straight away.
    created->SetEnabled(c.behaviourEnabled);
    auto& recorder = static_cast<Recorder&>(object.AttachComponent(std::move(created)));
    EXPECT_EQ(Take(), c.onAdd);
    StepFrames(2);
    EXPECT_TRUE(Take().empty()) << "nothing runs while inactive or disabled";
    object.SetActive(true);
    recorder.SetEnabled(true);
    EXPECT_EQ(Take(), c.onActivate);
    StepFrames(1, 0.02f);
    EXPECT_EQ(Take(), (Events{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    engine::Destroy(object);
    // A frame of zero length owes no physics step but still carries out the destruction. The Take
    // after it drops the teardown entries, so the next case, which uses the same label, starts
    // with an empty journal.
    StepFrames(1, 0.0f);
    Take();
  }
}

TEST_F(LifecycleTest, ActivationCascadesToChildren) {
  SceneObject& parent = Create("Parent");
  SceneObject& child = Create("Child", &parent);
  SceneObject& hiddenChild = Create("Hidden", &parent, false);
  child.AddComponent<Recorder>(journal, "C");
  hiddenChild.AddComponent<Recorder>(journal, "H");
  EXPECT_EQ(Take(), (Events{"C.Awake", "C.OnEnable"}));

  // The parent's switch changes what the child is in the hierarchy, not the child's own flag, so
  // the child comes back when the parent does.
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_EQ(Take(), (Events{"C.OnDisable"}));

  hiddenChild.SetActive(true);  // still under an inactive parent
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  // C woke earlier and is merely enabled again, while H becomes active for the first time and so
  // gets Awake as well.
  EXPECT_EQ(Take(), (Events{"C.OnEnable", "H.Awake", "H.OnEnable"}));
}

// A root woken by activation finds its active parts already active (a prefab's root collects them in
// Awake), and an Awake that switches a part off keeps that part from waking.
TEST_F(LifecycleTest, AWakingParentSeesItsChildrenActiveAndMayDeactivateThem) {
  // The root starts inactive so that nothing wakes while the parts are being added.
  SceneObject& root = Create("Root", nullptr, false);
  SceneObject& part = Create("Part", &root);
  SceneObject& spare = Create("Spare", &root);
  part.AddComponent<Recorder>(journal, "P");
  spare.AddComponent<Recorder>(journal, "S");
  root.AddComponent<Recorder>(journal, "R");
  bool partActiveAtAwake = false;
  struct Switcher : Behaviour {
    std::function<void()> awake;
    void Awake() override { awake(); }
  };
  auto& switcher = root.AddComponent<Switcher>();
  // The hook has to be set before the root is activated, since Awake calls it without a check and
  // an empty std::function throws.
  switcher.awake = [&] {
    partActiveAtAwake = part.ActiveInHierarchy();
    spare.SetActive(false);
  };
  root.SetActive(true);
  EXPECT_TRUE(partActiveAtAwake);
  // R comes first although it was added last: the root wakes before its children. S is absent
  // because it was switched off before its turn.
  EXPECT_EQ(Take(), (Events{"R.Awake", "R.OnEnable", "P.Awake", "P.OnEnable"}));
  EXPECT_FALSE(spare.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAPassJoinTheNextPass) {
  SceneObject& spawner = Create("Spawner");
  auto& recorder = spawner.AddComponent<Recorder>(journal, "A");
  bool spawned = false;
  recorder.onUpdate = [&] {
    // The hook runs in each Update, so the flag limits it to a single spawn.
    if (spawned) return;
    spawned = true;
    Create("Spawned").AddComponent<Recorder>(journal, "B");
  };
  // With a delta of 0 no physics step is due, which keeps FixedUpdate out of the expected lists.
  StepFrames(1, 0.0f);
  // B is created inside A's Update: it starts before the next pass (LateUpdate) and takes part from there on.
  EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "B.Awake", "B.OnEnable", "B.Start",
                            "A.LateUpdate", "B.LateUpdate"}));
  StepFrames(1, 0.0f);
  EXPECT_EQ(Take(), (Events{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourDisabledOrDestroyedDuringAPass) {
  auto& first = Create("First").AddComponent<Recorder>(journal, "A");
  auto& second = Create("Second").AddComponent<Recorder>(journal, "B");
  StepFrames(1, 0.0f);
  Take();

  // Disabling takes effect in the middle of the pass: B gets OnDisable at once and misses the
  // Update that was still ahead of it.
  first.onUpdate = [&] { second.SetEnabled(false); };
  StepFrames(1, 0.0f);
  EXPECT_EQ(Take(), (Events{"A.Update", "B.OnDisable", "A.LateUpdate"}));

  // Enabling again logs an OnEnable, which the Take below discards before the destruction is
  // tested.
  second.SetEnabled(true);
  Take();
  first.onUpdate = [&] { engine::Destroy(second.GetSceneObject()); };
  StepFrames(1, 0.0f);
  // Destruction waits for the end of the frame: B still runs this frame.
  EXPECT_EQ(Take(), (Events{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, ExecutionOrderComesBeforeCreationOrder) {
  // Created first, so creation order alone would put Normal ahead of Early.
  Create("Late").AddComponent<Recorder>(journal, "Normal");
  Create("Early").AddComponent<EarlyRecorder>(journal, "Early");
  StepFrames(1, 0.0f);
  const Events events = Take();
  // The last four entries are the two passes; the waking and starting calls before them are not
  // under test here.
  const Events updates(events.end() - 4, events.end());
  EXPECT_EQ(updates, (Events{"Early.Update", "Normal.Update", "Early.LateUpdate", "Normal.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsAbsentOnceTheTargetIsFreed) {
  SceneObject& object = Create("Target");
  auto& recorder = object.AddComponent<Recorder>(journal, "A");
  engine::Ref<SceneObject> objectRef(object);
  engine::Ref<Recorder> componentRef(recorder);
  // A reference to the derived type converts to one of the base type and must go absent together
  // with it.
  engine::Ref<Behaviour> baseRef = componentRef;
  engine::Ref<SceneObject> never;

  engine::Destroy(object);
  EXPECT_TRUE(objectRef) << "still alive until the end of the frame";
  StepFrames(1, 0.0f);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(componentRef.Get(), nullptr);
  // Both references read absent, but WasDestroyed tells one that lost its target from one that had
  // none.
  EXPECT_TRUE(objectRef.WasDestroyed());
  EXPECT_FALSE(never.WasDestroyed());
}

TEST_F(LifecycleTest, DestroyingAParentTearsDownChildrenAndDelayedDestroyWaitsInGameTime) {
  SceneObject& parent = Create("Parent");
  SceneObject& child = Create("Child", &parent);
  child.AddComponent<Recorder>(journal, "C");
  engine::Ref<SceneObject> childRef(child);
  Take();

  engine::Destroy(parent, 0.5f);
  // Frames last 1/30 s by default, so ten of them stay short of the 0.5 s delay.
  StepFrames(10);  // 0.33 s
  EXPECT_TRUE(childRef);
  engine::Time::SetTimeScale(0.0f);
  // A full second of real time passes with game time stopped, so the delay must not run down.
  StepFrames(30);
  EXPECT_TRUE(childRef) << "a delayed destroy waits in game time";
  engine::Time::SetTimeScale(1.0f);
  // Six more frames add 0.2 s, for about 0.53 s of game time in total, just past the delay.
  StepFrames(6);
  EXPECT_FALSE(childRef);
  const Events events = Take();
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"C.OnDisable", "C.OnDestroy"}));
  // The child went with its parent, so the scene holds no objects.
  EXPECT_EQ(ActiveScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  SceneObject& object = Create("Object");
  auto& recorder = object.AddComponent<Recorder>(journal, "A");
  engine::Destroy(recorder);
  // The lookup fails straight after Destroy, although OnDisable and OnDestroy wait for the end of
  // the frame.
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr) << "a removed component is no longer found";
  StepFrames(1, 0.0f);
  EXPECT_TRUE(object.Components().empty());
  const Events events = Take();
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
  auto& recorder = Create("Object").AddComponent<Recorder>(journal, "A");
  (void)recorder;
  // Counting empties the journal through Take, so a result covers the frames since the previous
  // count.
  auto countSteps = [&] {
    int steps = 0;
    for (const std::string& e : Take()) steps += e == "A.FixedUpdate";
    return steps;
  };
  StepFrames(3);  // 0.1 s
  // The physics step is 0.02 s, so 0.1 s owes five steps.
  EXPECT_EQ(countSteps(), 5);
  engine::Time::SetTimeScale(0.0f);
  StepFrames(30);
  EXPECT_EQ(countSteps(), 0);
  engine::Time::SetTimeScale(0.5f);
  StepFrames(6);  // 0.1 s of game time
  EXPECT_EQ(countSteps(), 5);
  // Unscaled time ignores the time scale: 3 + 30 + 6 = 39 frames of 1/30 s, the paused ones
  // included.
  EXPECT_FLOAT_EQ(engine::Time::UnscaledTime(), 39.0f / 30.0f);
  // A stall of a whole second advances at most the maximum delta.
  engine::Time::SetTimeScale(1.0f);
  StepFrames(1, 1.0f);
  // A full second would owe 50 steps; the cap on the delta leaves 16.
  EXPECT_EQ(countSteps(), 16);
}

// Passes are narrowed to what a type overrides, also through a base that overrides; a name that hides the
// callback with another signature keeps the pass; a behaviour declared as a type it is not keeps them all.
class UpdateOnly : public Behaviour {
 public:
  explicit UpdateOnly(Events& journal) : journal(journal) {}
  void Update() override { journal.push_back("Update"); }
  Events& journal;
};
// Must be registered for Update too, which it overrides through its base and not itself.
class InheritsUpdate : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
  void FixedUpdate() override { journal.push_back("FixedUpdate"); }
};
// Adds an overload beside the virtual callback without overriding it, and is still counted for the
// pass.
class HidesLateUpdate : public Behaviour {
 public:
  using Behaviour::LateUpdate;
  void LateUpdate(float) {}
};

TEST_F(LifecycleTest, BehavioursTakePartOnlyInThePassesTheirTypesOverride) {
  static_assert(Behaviour::PassesOf<UpdateOnly>() == Behaviour::UPDATE_PASS);
  static_assert(Behaviour::PassesOf<InheritsUpdate>() == (Behaviour::UPDATE_PASS | Behaviour::FIXED_UPDATE_PASS));
  static_assert(Behaviour::PassesOf<HidesLateUpdate>() == Behaviour::LATE_UPDATE_PASS);
  static_assert(Behaviour::PassesOf<Behaviour>() == 0);
  SceneObject& object = Create("Object");
  const auto& derived = object.AddComponent<InheritsUpdate>(journal);
  EXPECT_EQ(derived.Passes(), Behaviour::UPDATE_PASS | Behaviour::FIXED_UPDATE_PASS);
  StepFrames(1, 0.02f);
  EXPECT_EQ(Take(), (Events{"FixedUpdate", "Update"}));
  // The object is an InheritsUpdate declared as its base. Narrowing to the base's passes would
  // lose its FixedUpdate, so it keeps the full set.
  InheritsUpdate loose(journal);
  Behaviour::DeclarePasses<UpdateOnly>(loose);
  EXPECT_EQ(loose.Passes(), Behaviour::ALL_PASSES);
}

}  // namespace
