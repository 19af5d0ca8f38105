#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Rotation.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenFade.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"

namespace render_testing {

// An RGBA pixel read back from the frame.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  int Brightness() const { return r + g + b; }
};

// A box of the given size around its origin, one colour, flat faces (four vertices per face).
inline std::shared_ptr<engine::Mesh> MakeBox(const engine::Vector3& size,
                                             const engine::Color& color = engine::Color(1.0f)) {
  using engine::Vector3;
  const Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<Vector3> positions;
  std::vector<Vector3> faceNormals;
  std::vector<uint32_t> indices;
  for (const Vector3& n : normals) {
    // Two axes across the face with u × v = n, so cross(b − a, c − a) points out of the box: the winding
    // model recipes use (the right-hand rule about the outward normal).
    const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 v = glm::cross(n, u);
    const auto base = static_cast<uint32_t>(positions.size());
    const Vector3 centre = n * h;
    const Vector3 du = u * h, dv = v * h;
    positions.push_back(centre - du - dv);
    positions.push_back(centre + du - dv);
    positions.push_back(centre + du + dv);
    positions.push_back(centre - du + dv);
    for (int i = 0; i < 4; ++i) faceNormals.push_back(n);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto mesh = std::make_shared<engine::Mesh>("box");
  mesh->SetPositions(positions);
  mesh->SetNormals(faceNormals);
  mesh->SetColors(std::vector<engine::Color>(positions.size(), color));
  mesh->SetIndices(indices);
  return mesh;
}

inline std::shared_ptr<engine::Material> Unlit(const engine::Color& color) {
  auto material = std::make_shared<engine::Material>("unlit");
  material->color = color;
  return material;
}

// A fresh engine with a hidden window's GL context and a render system drawing into a small frame, with the
// scene-wide settings at their defaults. Tests that cannot get a GL context skip, saying why.
class GlTestScene : public testing_support::HeadlessFixture {
 protected:
  static constexpr int WIDTH = 96;
  static constexpr int HEIGHT = 64;

  void SetUp() override {
    engine::RenderSettings::Reset();
    engine::ScreenFade::SetAlpha(0.0f);
    engine::WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.hidden = true;
    std::string error;
    window = engine::Window::Create(settings, error);
    if (!window) GTEST_SKIP() << "no GL context here: " << error;
    renderer = &engine->AddSystem<engine::RenderSystem>(testing_support::ContentDirectory() / "shaders");
    renderer->SetPresentToScreen(false);
    renderer->SetScreenSize(WIDTH, HEIGHT);
    ASSERT_TRUE(renderer->LoadBuiltinShaders()) << "the built-in shaders must build";
  }

  void TearDown() override {
    // The renderer's GL objects go before the context does.
    HeadlessFixture::TearDown();
    window.reset();
    engine::RenderSettings::Reset();
    engine::ScreenFade::SetAlpha(0.0f);
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }

  // A camera at position looking at target, tagged as the main camera, clearing to a dark solid colour.
  engine::Camera& AddCamera(const engine::Vector3& position, const engine::Vector3& target) {
    engine::SceneObject& object = Create("Camera");
    object.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    object.GetTransform().SetPosition(position);
    object.GetTransform().LookAt(target);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = BACKGROUND;
    return camera;
  }

  engine::MeshRenderer& AddObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material, const engine::Vector3& position) {
    engine::SceneObject& object = Create(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  }

  // One frame through the engine (the render system draws in it).
  void DrawFrame() { StepFrames(1); }

  // x from the left, y from the bottom.
  Pixel At(int x, int y) const {
    uint8_t rgba[4];
    renderer->FrameTarget()->ReadPixel(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  Pixel AtScreenPoint(const engine::Vector3& screen) const {
    return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  static constexpr engine::Color BACKGROUND{0.0f, 0.0f, 0.2f, 1.0f};

  std::unique_ptr<engine::Window> window;
  engine::RenderSystem* renderer = nullptr;
};

}  // namespace render_testing
