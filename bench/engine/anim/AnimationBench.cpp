// The rider's per-frame animation cost: one animator over a 15-bone rig, then four limb solvers (two arms,
// two legs, three joints each) correcting the animated pose. The frame budget for all of it is 0.2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"

namespace {

using namespace engine;

constexpr float FRAME = 1.0f / 30.0f;
constexpr int KEYS_PER_TRACK = 31;  // a one-second clip keyed at 30 frames per second

struct BoneSpec {
  const char* name;
  const char* parent;  // null: below the rider's root
  Vector3 offset;
};

const BoneSpec RIG[] = {
    {"hips", nullptr, Vector3(0.0f, 1.0f, 0.0f)},       {"chest", "hips", Vector3(0.0f, 0.3f, 0.0f)},
    {"head", "chest", Vector3(0.0f, 0.3f, 0.0f)},       {"upperArm.L", "chest", Vector3(0.2f, 0.25f, 0.0f)},
    {"foreArm.L", "upperArm.L", Vector3(0.3f, 0, 0)},   {"hand.L", "foreArm.L", Vector3(0.25f, 0, 0)},
    {"upperArm.R", "chest", Vector3(-0.2f, 0.25f, 0)},  {"foreArm.R", "upperArm.R", Vector3(-0.3f, 0, 0)},
    {"hand.R", "foreArm.R", Vector3(-0.25f, 0, 0)},     {"thigh.L", "hips", Vector3(0.1f, -0.05f, 0.0f)},
    {"shin.L", "thigh.L", Vector3(0.0f, -0.45f, 0.0f)}, {"foot.L", "shin.L", Vector3(0.0f, -0.45f, 0.0f)},
    {"thigh.R", "hips", Vector3(-0.1f, -0.05f, 0.0f)},  {"shin.R", "thigh.R", Vector3(0.0f, -0.45f, 0.0f)},
    {"foot.R", "shin.R", Vector3(0.0f, -0.45f, 0.0f)},
};

struct Rider {
  explicit Rider(Engine& engine) {
    Scene& scene = engine.Scenes().ActiveScene();
    root = &scene.CreateObject("Rider");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "pedal";
    clip->length = 1.0f;
    clip->loop = true;
    clip->events = {{0.5f, "Half", 0, 0.0f, ""}};
    for (const BoneSpec& boneDef : RIG) {
      SceneObject* parent =
          boneDef.parent ? &root->GetTransform().Find(PathOf(boneDef.parent))->GetSceneObject() : root;
      SceneObject& bone = scene.CreateObject(boneDef.name, parent);
      bone.GetTransform().SetLocalPosition(boneDef.offset);
      BoneTrack track;
      track.path = PathOf(boneDef.name);
      for (int k = 0; k < KEYS_PER_TRACK; ++k) {
        const float t = static_cast<float>(k) / (KEYS_PER_TRACK - 1);
        const float swing = 25.0f * std::sin(6.2831853f * t + static_cast<float>(track.path.size()));
        track.rotationKeys.push_back({t, Rotation::Euler(swing, 0.3f * swing, 0.0f)});
        if (parent == root) track.positionKeys.push_back({t, boneDef.offset + Vector3(0.0f, 0.0008f * swing, 0.0f)});
      }
      clip->tracks.push_back(std::move(track));
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "rider";
    AnimatorState pedal;
    pedal.name = "pedal";
    pedal.clip = clip;
    controller->states = {pedal};
    animator = &root->AddComponent<Animator>(controller);

    const char* limbs[4][3] = {{"upperArm.L", "foreArm.L", "hand.L"},
                               {"upperArm.R", "foreArm.R", "hand.R"},
                               {"thigh.L", "shin.L", "foot.L"},
                               {"thigh.R", "shin.R", "foot.R"}};
    const Vector3 goals[4] = {Vector3(0.5f, 1.3f, 0.3f), Vector3(-0.5f, 1.3f, 0.3f), Vector3(0.15f, 0.3f, 0.3f),
                              Vector3(-0.15f, 0.2f, -0.2f)};
    for (int limb = 0; limb < 4; ++limb) {
      SceneObject& target = scene.CreateObject(std::string("target.") + limbs[limb][2]);
      target.GetTransform().SetPosition(goals[limb]);
      SceneObject& pole = scene.CreateObject(std::string("pole.") + limbs[limb][2]);
      pole.GetTransform().SetPosition(goals[limb] + Vector3(0.0f, 0.0f, 1.0f));
      LimbSolver& solver = root->AddComponent<LimbSolver>();
      for (const char* bone : limbs[limb]) solver.bonePaths.push_back(PathOf(bone));
      solver.target = &target;
      solver.pole = &pole;
      solvers.push_back(&solver);
    }
  }

  std::string PathOf(const std::string& name) const {
    for (const BoneSpec& boneDef : RIG)
      if (name == boneDef.name) return boneDef.parent ? PathOf(boneDef.parent) + "/" + name : name;
    return name;
  }

  SceneObject* root = nullptr;
  Animator* animator = nullptr;
  std::vector<LimbSolver*> solvers;
};

// The whole per-frame animation pass of the rider, as the frame loop runs it.
void BM_RiderAnimationFrame(benchmark::State& state) {
  Engine engine;
  AnimationSystem& system = engine.AddSystem<AnimationSystem>();
  Rider rider(engine);
  for (auto _ : state) system.Animate(FRAME);
  benchmark::DoNotOptimize(rider.solvers.front()->LastError());
}
BENCHMARK(BM_RiderAnimationFrame);

// The animator's share: sample 15 tracks of 31 keys, write the pose, deliver a clip event twice a second.
void BM_AnimatorUpdate15Bones(benchmark::State& state) {
  Engine engine;
  Rider rider(engine);
  for (auto _ : state) rider.animator->Update(FRAME);
  benchmark::DoNotOptimize(rider.animator->NormalizedTime());
}
BENCHMARK(BM_AnimatorUpdate15Bones);

// One three-joint solver from a freshly animated pose (the animator resets the limb every frame).
void BM_LimbSolverThreeJoints(benchmark::State& state) {
  Engine engine;
  Rider rider(engine);
  LimbSolver& solver = *rider.solvers[2];
  solver.Solve();                 // finds its bones by path
  rider.animator->Update(FRAME);  // and the animation puts the limb back
  const std::vector<Transform*> bones = {&solver.bones[0]->GetTransform(), &solver.bones[1]->GetTransform()};
  const Quaternion thigh = bones[0]->LocalRotation();
  const Quaternion shin = bones[1]->LocalRotation();
  for (auto _ : state) {
    bones[0]->SetLocalRotation(thigh);
    bones[1]->SetLocalRotation(shin);
    solver.Solve();
  }
  benchmark::DoNotOptimize(solver.LastError());
}
BENCHMARK(BM_LimbSolverThreeJoints);

}  // namespace
