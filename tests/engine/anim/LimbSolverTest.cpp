/*
 * Poses a small arm of scene objects, lets a LimbSolver turn its bones towards a target and checks
 * where the joints land. The fixture builds the arm and its helpers convert between the body's
 * frame and the world, so goals can be written as if the body stood at the origin. Some tests call
 * Solve() directly to look at a single result, while others step frames so that the
 * AnimationSystem runs the solver, alone or after an Animator. Bone lengths are measured again
 * after solving, since a solver that reached its goal by stretching a bone would otherwise pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Rotation.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace engine;

// An arm below a body that is moved and turned, so that the solver must work in world space:
// shoulder → elbow (1 m) → wrist (1 m) → finger (0.5 m), straight along the body's x.
class LimbSolverTest : public testing_support::HeadlessFixture {
 protected:
  LimbSolverTest()
      : body(Create("Body")),
        shoulder(Create("shoulder", &body)),
        elbow(Create("elbow", &shoulder)),
        wrist(Create("wrist", &elbow)),
        finger(Create("finger", &wrist)),
        target(Create("Target")),
        pole(Create("Pole")) {
    engine->AddSystem<AnimationSystem>();
    body.GetTransform().SetPosition(Vector3(5.0f, 1.0f, -2.0f));
    body.GetTransform().SetRotation(Rotation::AngleAxis(30.0f, Vector3(0, 1, 0)));
    elbow.GetTransform().SetLocalPosition(Vector3(1, 0, 0));
    wrist.GetTransform().SetLocalPosition(Vector3(1, 0, 0));
    finger.GetTransform().SetLocalPosition(Vector3(0.5f, 0, 0));
  }

  // The chain runs from root to tip, and the last bone is the one brought to the target. Every
  // call adds another solver to the same body, so a test that needs a fresh one has to destroy or
  // disable the earlier one, or they work on the same bones.
  LimbSolver& AddSolver(std::vector<SceneObject*> chain) {
    LimbSolver& solver = body.AddComponent<LimbSolver>();
    for (SceneObject* bone : chain) solver.bones.emplace_back(bone);
    solver.target = &target;
    return solver;
  }

  // Places an object at a point given in the body's frame.
  void PlaceInBody(SceneObject& object, const Vector3& local) {
    object.GetTransform().SetPosition(body.GetTransform().TransformPoint(local));
  }
  Vector3 InBody(const SceneObject& object) const {
    return body.GetTransform().InverseTransformPoint(object.GetTransform().Position());
  }
  static float Distance(const SceneObject& a, const SceneObject& b) {
    return glm::length(a.GetTransform().Position() - b.GetTransform().Position());
  }
  void ExpectLengths(const std::vector<SceneObject*>& chain, const std::vector<float>& lengths) {
    // lengths[i] is the distance from chain[i] to chain[i + 1], so lengths needs one entry fewer
    // than chain: four bones go with {1, 1, 0.5}.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
      EXPECT_NEAR(Distance(*chain[i], *chain[i + 1]), lengths[i], 1e-4f) << chain[i + 1]->Name();
  }
  static bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

  // Members are initialised in this order, and each bone takes the address of its parent, so a
  // parent must stay declared above its children.
  SceneObject& body;
  SceneObject& shoulder;
  SceneObject& elbow;
  SceneObject& wrist;
  SceneObject& finger;
  SceneObject& target;
  SceneObject& pole;
};

TEST_F(LimbSolverTest, ReachesReachableTargetsKeepingBoneLengthsExact) {
  struct Case {
    bool threeBones;
    Vector3 goal;  // in the body's frame
  };
  // Two bones of 1 m reach from 0 to 2 m and the three-bone chain reaches 2.5 m, so these goals
  // can all be met. For the goal at 1.5 m on the x axis the elbow has to leave the line by sqrt(1
  // - 0.75²), about 0.66 m, although the straight start pose gives no hint of a side.
  const Case cases[] = {
      {false, Vector3(1.2f, 0.5f, 0.0f)}, {false, Vector3(0.0f, 1.5f, 0.3f)}, {false, Vector3(-0.5f, -0.5f, 1.0f)},
      {false, Vector3(0.3f, 0.0f, 0.0f)},  // folded nearly shut
      {false, Vector3(1.5f, 0.0f, 0.0f)},  // on the line of the straight arm: it must bend to get there
      {true, Vector3(1.0f, 1.0f, 1.0f)},  {true, Vector3(2.2f, 0.0f, 0.0f)},  {true, Vector3(-1.0f, 0.2f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "goal " << c.goal.x << ", " << c.goal.y << ", " << c.goal.z);
    // The previous case leaves the arm bent; without this reset the cases would depend on their
    // order and the collinear one would no longer start straight.
    for (SceneObject* bone : {&shoulder, &elbow, &wrist}) bone->GetTransform().SetLocalRotation(Rotation::Identity());
    const std::vector<SceneObject*> chain = c.threeBones ? std::vector<SceneObject*>{&shoulder, &elbow, &wrist, &finger}
                                                         : std::vector<SceneObject*>{&shoulder, &elbow, &wrist};
    LimbSolver& solver = AddSolver(chain);
    solver.iterations = 20;
    PlaceInBody(target, c.goal);
    // Taken before solving, because the root may turn but must not move.
    const Vector3 rootBefore = shoulder.GetTransform().Position();

    ASSERT_TRUE(solver.Solve());
    // The gap is measured from the scene first, then the solver's own figure is checked, so a
    // wrong LastError() cannot hide a miss.
    EXPECT_LE(Distance(*chain.back(), target), solver.tolerance);
    EXPECT_LE(solver.LastError(), solver.tolerance);
    ExpectLengths(chain, c.threeBones ? std::vector<float>{1.0f, 1.0f, 0.5f} : std::vector<float>{1.0f, 1.0f});
    EXPECT_LT(glm::length(shoulder.GetTransform().Position() - rootBefore), 1e-5f);
    // The next case adds its own solver with its own chain, so this one must not stay behind on
    // the body.
    engine->Destroy(solver);
    StepFrames(1);
  }
}

TEST_F(LimbSolverTest, AnOutOfReachTargetStretchesTheChainStraightTowardsIt) {
  LimbSolver& solver = AddSolver({&shoulder, &elbow, &wrist});
  elbow.GetTransform().SetLocalRotation(Rotation::AngleAxis(70.0f, Vector3(0, 0, 1)));  // start bent
  // The target is 5 m away in the direction (0.8, 0.6), but the arm is only 2 m long. Stretched
  // straight, the elbow lies at 1 m along that direction, (0.8, 0.6), the wrist at 2 m, (1.6,
  // 1.2), and 3 m of error remain.
  PlaceInBody(target, Vector3(4.0f, 3.0f, 0.0f));
  ASSERT_TRUE(solver.Solve());
  const Vector3 elbowAt = InBody(elbow);
  const Vector3 wristAt = InBody(wrist);
  EXPECT_NEAR(elbowAt.x, 0.8f, 1e-4f);
  EXPECT_NEAR(elbowAt.y, 0.6f, 1e-4f);
  EXPECT_NEAR(wristAt.x, 1.6f, 1e-4f);
  EXPECT_NEAR(wristAt.y, 1.2f, 1e-4f);
  EXPECT_NEAR(wristAt.z, 0.0f, 1e-4f);
  EXPECT_NEAR(solver.LastError(), 3.0f, 1e-4f);
  // A straight chain follows directly from the direction and the lengths, so no iteration may be
  // spent on it.
  EXPECT_EQ(solver.LastIterations(), 0);
}

TEST_F(LimbSolverTest, ThePoleDecidesWhichWayTheElbowBends) {
  struct Case {
    Vector3 pole;      // in the body's frame
    Vector3 bendSide;  // the elbow must lie on this side of the shoulder–wrist line
  };
  // With the wrist 1.2 m out on x, the elbow can lie anywhere on a circle around that axis. Each
  // pole stands off the axis on one side and must pick the matching point; bendSide is a unit
  // vector, so a dot product with it gives the elbow's distance to that side.
  const Case cases[] = {{Vector3(0.6f, 0.0f, 2.0f), Vector3(0, 0, 1)},
                        {Vector3(0.6f, 0.0f, -2.0f), Vector3(0, 0, -1)},
                        {Vector3(0.6f, 3.0f, 0.0f), Vector3(0, 1, 0)},
                        {Vector3(0.6f, -3.0f, 0.0f), Vector3(0, -1, 0)}};
  LimbSolver& solver = AddSolver({&shoulder, &elbow, &wrist});
  solver.pole = &pole;
  PlaceInBody(target, Vector3(1.2f, 0.0f, 0.0f));
  // The start direction is already of unit length, since 0.6² + 0.8² = 1, so the elbow begins at
  // the mirror image of its expected place.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pole " << c.pole.x << ", " << c.pole.y << ", " << c.pole.z);
    // Start bent the opposite way, so the pole has to flip the elbow over.
    shoulder.GetTransform().SetLocalRotation(
        Rotation::FromToRotation(Vector3(1, 0, 0), Vector3(0.6f, 0, 0) - c.bendSide * 0.8f));
    // With the elbow unturned the forearm continues the upper arm, which also clears the bend left
    // by the previous case.
    elbow.GetTransform().SetLocalRotation(Rotation::Identity());
    PlaceInBody(pole, c.pole);
    ASSERT_TRUE(solver.Solve());
    EXPECT_LE(solver.LastError(), solver.tolerance);
    EXPECT_NEAR(glm::dot(InBody(elbow), c.bendSide), 0.8f, 1e-3f);  // half of 1.2 along, 0.8 across
    ExpectLengths({&shoulder, &elbow, &wrist}, {1.0f, 1.0f});
  }
}

TEST_F(LimbSolverTest, ATargetOnTheRootAndZeroLengthBonesStayFinite) {
  // Two equal bones fold shut onto the root.
  LimbSolver& fold = AddSolver({&shoulder, &elbow, &wrist});
  // The distance from root to target is zero here, so there is no direction to normalise; a
  // division by that length would spread NaN into the bone positions.
  PlaceInBody(target, Vector3(0.0f));
  ASSERT_TRUE(fold.Solve());
  for (SceneObject* bone : {&shoulder, &elbow, &wrist}) EXPECT_TRUE(Finite(bone->GetTransform().Position()));
  ExpectLengths({&shoulder, &elbow, &wrist}, {1.0f, 1.0f});
  EXPECT_LE(fold.LastError(), fold.tolerance);
  fold.SetEnabled(false);

  // A zero-length bone in the middle of the chain: the wrist sits on the elbow.
  for (SceneObject* bone : {&shoulder, &elbow, &wrist}) bone->GetTransform().SetLocalRotation(Rotation::Identity());
  // The chain now has lengths 1, 0 and 0.5. The middle bone has no direction of its own, yet the
  // target about 1.16 m away stays within the 1.5 m reach.
  wrist.GetTransform().SetLocalPosition(Vector3(0.0f));
  LimbSolver& solver = AddSolver({&shoulder, &elbow, &wrist, &finger});
  PlaceInBody(target, Vector3(0.9f, 0.7f, 0.2f));
  ASSERT_TRUE(solver.Solve());
  for (SceneObject* bone : {&shoulder, &elbow, &wrist, &finger})
    EXPECT_TRUE(Finite(bone->GetTransform().Position())) << bone->Name();
  ExpectLengths({&shoulder, &elbow, &wrist, &finger}, {1.0f, 0.0f, 0.5f});
  EXPECT_LE(solver.LastError(), solver.tolerance);
}

TEST_F(LimbSolverTest, ADisabledSolverOrZeroWeightChangesNothingAndHalfWeightGoesPart) {
  LimbSolver& solver = AddSolver({&shoulder, &elbow, &wrist});
  PlaceInBody(target, Vector3(0.5f, 1.2f, 0.0f));
  // The straight arm has its wrist at (2, 0, 0), so the starting gap is sqrt(1.5² + 1.2²), about
  // 1.92 m.
  const float startError = Distance(wrist, target);

  solver.SetEnabled(false);
  StepFrames(3);
  // Disabling must hold for a direct call as well as for the system's frames, and the false result
  // tells the caller that nothing was solved.
  EXPECT_FALSE(solver.Solve());
  EXPECT_EQ(shoulder.GetTransform().LocalRotation(), Rotation::Identity());
  EXPECT_EQ(elbow.GetTransform().LocalRotation(), Rotation::Identity());

  solver.SetEnabled(true);
  solver.weight = 0.0f;
  StepFrames(1);
  // The comparison is exact on purpose: at zero weight the pose must not pick up even a rounding
  // error.
  EXPECT_EQ(shoulder.GetTransform().LocalRotation(), Rotation::Identity());
  EXPECT_EQ(elbow.GetTransform().LocalRotation(), Rotation::Identity());

  solver.weight = 0.5f;
  // One frame only, because nothing puts the bones back between frames and a second pass would
  // start from the partly corrected pose.
  StepFrames(1);
  const float halfError = Distance(wrist, target);
  EXPECT_LT(halfError, startError * 0.9f);
  // The lower bound shows that half weight stopped short of the target; the upper one above shows
  // that it moved at all.
  EXPECT_GT(halfError, solver.tolerance * 10.0f);
  ExpectLengths({&shoulder, &elbow, &wrist}, {1.0f, 1.0f});
}

TEST_F(LimbSolverTest, ChainsAreFoundByPathAndBrokenChainsWarnOnce) {
  LimbSolver& byPath = body.AddComponent<LimbSolver>();
  // Paths are relative to the object that carries the solver. Only bonePaths is filled in here;
  // the frame must resolve them into bones, in the same order, before it can solve.
  byPath.bonePaths = {"shoulder", "shoulder/elbow", "shoulder/elbow/wrist"};
  byPath.target = &target;
  PlaceInBody(target, Vector3(1.0f, 1.0f, 0.0f));
  StepFrames(1);
  EXPECT_LE(Distance(wrist, target), byPath.tolerance);
  ASSERT_EQ(byPath.bones.size(), 3u);
  EXPECT_EQ(byPath.bones[2].Get(), &wrist);
  byPath.SetEnabled(false);

  // Only warnings raised from here on are compared below.
  log.Clear();
  LimbSolver& missing = body.AddComponent<LimbSolver>();
  missing.bonePaths = {"shoulder", "shoulder/hand"};
  missing.target = &target;
  // The elbow is the wrist's parent, which breaks the rule that each bone lies below the one
  // before it.
  LimbSolver& reversed = AddSolver({&wrist, &elbow});
  // Three frames and a direct call meet the same broken chains, yet the exact list allows one
  // warning per solver, in the order the solvers were added.
  StepFrames(3);
  EXPECT_FALSE(reversed.Solve());
  EXPECT_EQ(
      log.Texts(LogLevel::Warning),
      (std::vector<std::string>{"LimbSolver on '/Body' finds no bone 'shoulder/hand' below it",
                                "LimbSolver on '/Body' has the chain bone '/Body/shoulder/elbow' that is not below "
                                "'/Body/shoulder/elbow/wrist'"}));
}

TEST_F(LimbSolverTest, SolversCorrectTheAnimatedPoseInTheSameFrame) {
  // The animation swings the shoulder every frame; the solver runs after it and still puts the wrist on
  // the target, turned as the target is.
  auto swing = std::make_shared<AnimationClip>();
  swing->name = "swing";
  swing->length = 1.0f;
  swing->loop = true;
  // The track turns the shoulder from -60 to 60 degrees and back within the second. First and last
  // keys are equal, so the loop has no jump.
  swing->tracks = {{"shoulder",
                    {},
                    {{0.0f, Rotation::AngleAxis(-60.0f, Vector3(0, 0, 1))},
                     {0.5f, Rotation::AngleAxis(60.0f, Vector3(0, 0, 1))},
                     {1.0f, Rotation::AngleAxis(-60.0f, Vector3(0, 0, 1))}},
                    {}}};
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {{"swing", swing, 1.0f, std::nullopt, nullptr, "", 0.0f, 1.0f}};
  // Created after the solver: the system still steps animators first.
  LimbSolver& solver = AddSolver({&shoulder, &elbow, &wrist});
  solver.matchTargetRotation = true;
  body.AddComponent<Animator>(controller);
  // About 1.59 m from the shoulder, inside the 2 m reach, so any miss comes from the order of the
  // steps and not from distance.
  PlaceInBody(target, Vector3(1.0f, -1.2f, 0.3f));
  target.GetTransform().SetRotation(Rotation::Euler(10.0f, 20.0f, 30.0f));

  // The animator writes the shoulder anew every frame, so a correction from the frame before does
  // not help. If the solver ran first, the wrist would end up where the clip puts it.
  for (int frame = 0; frame < 5; ++frame) {
    StepFrames(1);
    EXPECT_LE(Distance(wrist, target), solver.tolerance) << "frame " << frame;
    EXPECT_NEAR(Rotation::Angle(wrist.GetTransform().Rotation(), target.GetTransform().Rotation()), 0.0f, 0.05f);
  }
  ExpectLengths({&shoulder, &elbow, &wrist}, {1.0f, 1.0f});
}

}  // namespace
