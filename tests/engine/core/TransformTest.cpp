/*
 * Checks the rotation helpers and the transform hierarchy. The rotation tests are pure arithmetic:
 * they turn known vectors and compare the results within a tolerance. The transform tests build
 * small parent and child trees in a headless scene, move one member and read the others, covering
 * world and local poses, reparenting and the changed flags. Angles are in degrees, +z is forward,
 * +x right and +y up.
 */
#include <gtest/gtest.h>

#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Quaternion;
using engine::Rotation;
using engine::Vector3;

// Compares each component with an absolute tolerance and reports all that differ. Angle
// comparisons pass a looser one, as their values run into the hundreds.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RotationTest, EulerAnglesFollowTheAxisConventions) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  // The combined rows fix the order z, x, y about fixed axes. For {90, 90, 0}, x first turns
  // forward to (0, -1, 0), which y leaves alone; y first would have ended at (1, 0, 0).
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns forward to the right
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // positive z rotation raises the nose of a +x forward
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // positive pitch looks down
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z first, then y about the fixed axis
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z first, then x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Rotation::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(RotationTest, EulerAnglesRoundTripInto0To360) {
  const Vector3 angles[] = {{0, 0, 0},    {10, 20, 30},   {-10, -20, -30}, {80, 190, 359}, {89.9f, 0, 5}, {90, 45, 0},
                            {-90, 30, 0}, {170, 10, 200}, {0, 0, 720},     {45, -135, 60}, {1e-3f, 0, 0}, {270, 0, 0}};
  for (const Vector3& e : angles) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const Quaternion q = Rotation::Euler(e);
    const Vector3 back = Rotation::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The upper end is excluded: a tiny negative angle plus 360 rounds to 360.0f and would fail
      // here.
      EXPECT_LT(back[i], 360.0f);
    }
    // Rotations are compared, not angles, because several triples can mean one rotation: {170, 10,
    // 200} equals {10, 190, 20}, and at a pitch of 90 or -90 yaw and roll merge into one turn.
    EXPECT_LT(Rotation::Angle(Rotation::Euler(back), q), 0.05f);
  }
  ExpectNear(Rotation::EulerAngles(Rotation::Euler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(RotationTest, LookRotationTurnsForwardOntoTheDirectionWithUpKeptUp) {
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 0}, {-3, 0.5f, 2}, {0, -1, 0.01f}};
  for (const Vector3& d : directions) {
    const Quaternion q = Rotation::LookRotation(d, {0, 1, 0});
    ExpectNear(q * Vector3(0, 0, 1), glm::normalize(d));
    const Vector3 right = q * Vector3(1, 0, 0);
    EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "no roll: right stays horizontal";
    // A horizontal right axis alone would also allow an upside-down result.
    EXPECT_GE((q * Vector3(0, 1, 0)).y, 0.0f);
  }
  ExpectNear(Rotation::EulerAngles(Rotation::LookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
  // Degenerate inputs still give a valid rotation.
  EXPECT_FLOAT_EQ(Rotation::Angle(Rotation::LookRotation({0, 0, 0}), Rotation::Identity()), 0.0f);
  // Looking along up itself leaves no way to derive a right axis, so only the forward direction is
  // checked, not the roll.
  ExpectNear(Rotation::LookRotation({0, 1, 0}, {0, 1, 0}) * Vector3(0, 0, 1), {0, 1, 0});
}

// Supplies the scene, the object creation and the log capture that the plain rotation tests do
// without.
class TransformTest : public testing_support::HeadlessFixture {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  auto& parent = Create("Parent").GetTransform();
  auto& child = Create("Child", &parent.GetSceneObject()).GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Rotation::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});

  // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), yaw turns it to (2, 0,
  // 0), and the parent adds 10.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
  // A direction is only rotated and keeps its length, while the vector on the next line is scaled
  // by 2 as well.
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});

  // Moving the parent moves the child with it.
  parent.SetPosition({0, 5, 0});
  ExpectNear(child.Position(), {2, 5, 0});
  child.SetPosition({0, 0, 0});
  // Going back from world to local: 0 - 5 is -5 along y, which the yaw leaves alone, and the scale
  // of 2 halves it to -2.5.
  ExpectNear(child.LocalPosition(), {0, -2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
  auto& parent = Create("Parent").GetTransform();
  parent.SetPosition({5, 0, 0});
  parent.SetRotation(Rotation::Euler(0, 0, 90));
  auto& a = Create("A").GetTransform();
  auto& b = Create("B").GetTransform();
  a.SetPosition({1, 1, 1});
  b.SetPosition({1, 1, 1});

  a.SetParent(&parent, true);
  ExpectNear(a.Position(), {1, 1, 1});
  b.SetParent(&parent, false);
  ExpectNear(b.LocalPosition(), {1, 1, 1});
  // With its local pose kept, b moves in the world: the roll turns (1, 1, 1) into (-1, 1, 1), and
  // the parent adds 5 to x.
  ExpectNear(b.Position(), {4, 1, 1});
  EXPECT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(&parent.GetChild(1), &b);
  // Both children have left the list of roots, leaving the parent.
  EXPECT_EQ(ActiveScene().Roots().size(), 1u);

  b.SetSiblingIndex(0);
  EXPECT_EQ(&parent.GetChild(0), &b);
  EXPECT_EQ(parent.Find("A"), &a);
  EXPECT_EQ(parent.Find("Missing"), nullptr);

  a.SetParent(nullptr);
  // Without the flag the world pose is kept. Keeping the local one would have put a at (1, 4, 1).
  ExpectNear(a.Position(), {1, 1, 1});
  EXPECT_EQ(ActiveScene().Roots().size(), 2u);
}

TEST_F(TransformTest, ACycleIsRefused) {
  auto& parent = Create("Parent").GetTransform();
  auto& child = Create("Child", &parent.GetSceneObject()).GetTransform();
  parent.SetParent(&child);
  // Both links stay as they were, so walking up from the child still ends at a root.
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
  auto& t = Create("Camera").GetTransform();
  t.SetPosition({0, 0, 0});
  // The argument is a point, not a direction; the two agree here because the camera stands at the
  // origin.
  t.LookAt(Vector3(0, 0, 50) + Vector3(10, 0, 0));
  ExpectNear(t.Forward(), glm::normalize(Vector3(10, 0, 50)));
  t.SetRotation(Rotation::Identity());
  t.SetPosition({1, 0, 0});
  // Both position and orientation turn: a yaw of 90 takes +x to -z and forward to +x.
  t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(t.Position(), {0, 0, -1});
  ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, ChangesAreFlaggedDownTheHierarchy) {
  auto& parent = Create("Parent").GetTransform();
  auto& child = Create("Child", &parent.GetSceneObject()).GetTransform();
  // Both flags are cleared first, so the one seen below can only come from the parent's move.
  parent.SetHasChanged(false);
  child.SetHasChanged(false);
  parent.SetPosition({1, 0, 0});
  EXPECT_TRUE(child.HasChanged());
}

// A subtree already marked is not walked again, yet a transform below it that was told it had not changed
// (as the physics layer does after pushing a pose, without reading it) is flagged again by the next move.
TEST_F(TransformTest, AMoveAfterAClearedFlagBelowFlagsItAgain) {
  auto& root = Create("Root").GetTransform();
  auto& middle = Create("Middle", &root.GetSceneObject()).GetTransform();
  auto& leaf = Create("Leaf", &middle.GetSceneObject()).GetTransform();
  root.SetPosition({1, 0, 0});
  // No pose is read between the two root moves, so the second one meets a subtree that is still
  // marked.
  leaf.SetHasChanged(false);
  root.SetPosition({2, 0, 0});
  EXPECT_TRUE(leaf.HasChanged());
  leaf.SetHasChanged(false);
  // The same must hold for a move that starts halfway down the tree.
  middle.SetLocalPosition({0, 3, 0});
  EXPECT_TRUE(leaf.HasChanged());
  ExpectNear(leaf.Position(), {2, 3, 0});
  // One joining under a marked parent follows that parent's later moves.
  auto& late = Create("Late", &middle.GetSceneObject()).GetTransform();
  late.SetLocalPosition({0, 0, 1});
  root.SetPosition({5, 0, 0});
  // Root gives x 5, Middle y 3 and the object itself z 1.
  ExpectNear(late.Position(), {5, 3, 1});
  ExpectNear(leaf.Position(), {5, 3, 0});
}

}  // namespace
