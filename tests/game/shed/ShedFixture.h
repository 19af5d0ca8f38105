#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ContentTypes.h"
#include "game/shed/Interactable.h"
#include "game/shed/ShedCameraOperator.h"
#include "game/shed/ShedInputManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"

namespace shed_test {

using testing_support::ContentDirectory;

// The shipped shed scene, loaded from content into a headless engine with physics and the interface's input
// stage, a store in memory, and the input scripted frame by frame. Taps are real ray casts into the room.
class ShedFixture : public testing_support::HeadlessFixture {
 protected:
  static constexpr const char* SCENE = "MainMenu";

  void SetUp() override {
    engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    BeforeLoad();
    engine->AddSystem<engine::PhysicsSystem>();
    ui = &engine->AddSystem<engine::UiSystem>(nullptr);
    registry.RegisterScenes(engine->Scenes());
    ASSERT_TRUE(engine->Scenes().LoadScene(SCENE));
    Frames(1);  // the scene replaces the empty one at the end of this frame
    input = game::ShedInputManager::Instance();
    rig = game::ShedCameraOperator::Instance();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(rig, nullptr);
    camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    Frames(1);
  }
  void TearDown() override {
    engine->Tasks().WaitIdle();  // a test that leaves for the flight scene starts its terrain workers
    HeadlessFixture::TearDown();
    engine::PlayerStore::Close();
    engine::PhysicsLayers::Reset();
    engine::MainThreadQueue::Discard();
    engine::RenderSettings::Reset();
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }
  // Runs before the scene loads (the content is loaded).
  virtual void BeforeLoad() {}

  // Frames of the given length. Input events fed between frames belong to the next one.
  void Frames(int count, float seconds = FRAME) {
    for (int i = 0; i < count; ++i) {
      engine->RunFrame(seconds);
      state.BeginFrame();
    }
  }
  // Frames of exactly one physics step.
  void Steps(int count) { Frames(count, engine::Time::FIXED_DELTA_TIME); }

  engine::SceneObject& Object(const std::string& path) {
    engine::Transform* found = nullptr;
    const size_t slash = path.find('/', 1);
    const std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (const auto& object : ActiveScene().Roots()) {
      if (object->Name() != root) continue;
      found =
          slash == std::string::npos ? &object->GetTransform() : object->GetTransform().Find(path.substr(slash + 1));
      break;
    }
    EXPECT_NE(found, nullptr) << path;
    if (!found) throw std::runtime_error("no object " + path);
    return found->GetSceneObject();
  }
  template <class T>
  T& Get(const std::string& path) {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    if (!component) throw std::runtime_error("no component on " + path);
    return *component;
  }

  // Where a world point shows on the screen, in pixels.
  engine::Vector2 ScreenPoint(const engine::Vector3& world) const {
    const engine::Vector3 point = camera->WorldToScreenPoint(world);
    EXPECT_GT(point.z, 0.0f) << "the point is behind the camera";
    return engine::Vector2(point.x, point.y);
  }
  // A finger's tap at the screen point: down for one frame, up the next, when the touch kit reports it.
  static constexpr int TAP_FRAMES = 2;
  void TapAt(const engine::Vector2& screen) {
    state.PointerDown(TAP_FINGER, screen, false);
    Frames(1);
    state.PointerUp(TAP_FINGER, screen);
    Frames(1);
  }
  void TapOn(const engine::Vector3& world) { TapAt(ScreenPoint(world)); }
  // A click raised now, in the middle of a frame, with the mouse over the world point (as the kit raises a
  // click during its update): for what must happen within one frame.
  void ClickNow(const engine::Vector3& world) {
    const engine::Vector2 screen = ScreenPoint(world);
    state.SetMousePosition(screen);
    input->HandleClick(engine::Vector3(screen, 0.0f), false, false);
  }
  // A point of the picture where nothing of the shed can be tapped (the floor near the feet).
  void TapNothing() { TapAt(engine::Vector2(40.0f, 20.0f)); }
  // Turns the camera rig (and the camera with it) to look straight at a world point.
  void LookAt(const engine::Vector3& world) {
    rig->GetTransform().LookAt(world);
    Frames(1);
  }
  // The interactable on the object at that path, its collider's centre being a point that taps reach.
  template <class T>
  T& Interactable(const std::string& path) {
    return Get<T>(path);
  }
  engine::Vector3 TapPoint(const game::Interactable& object) const {
    const auto* collider = object.GetSceneObject().GetComponent<engine::BoxCollider>();
    EXPECT_NE(collider, nullptr);
    return object.GetTransform().TransformPoint(collider ? collider->Center() : engine::Vector3(0.0f));
  }
  // Looks at the object first while the view is free (a viewpoint holds the camera otherwise), then taps it.
  void Tap(const game::Interactable& object) {
    if (rig->Enabled()) LookAt(TapPoint(object));
    TapOn(TapPoint(object));
  }

  static constexpr int64_t TAP_FINGER = 9;

  engine::AssetRegistry registry;
  engine::InputState state;
  engine::ScopedInputSource scopedInput{state};
  engine::UiSystem* ui = nullptr;
  game::ShedInputManager* input = nullptr;
  game::ShedCameraOperator* rig = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace shed_test
