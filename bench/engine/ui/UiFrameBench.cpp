// CPU cost of the interface per frame: a flight-screen-like canvas of about 40 graphics (texts, filled and
// sliced images, buttons) laid out, hit-tested for a held finger and submitted to the GL in one draw; and the
// glyph atlas built at start.
//
// As the render benchmark does, the GL is Mesa's with GALLIUM_NOOP set (the driver's front end runs, no
// pixel is drawn), so the figures are the CPU's. PEDALWING_BENCH_DRAW=1 draws with llvmpipe instead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGpu.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/ui/UiSystem.h"

namespace {

// Builds a canvas of images, texts and buttons and times one interface frame over it; a second
// benchmark times loading a font and preparing its Latin glyphs. For the frame, BuildScreen
// creates the scene once and hands back the few elements that change. The loop then alters those,
// lays the canvas out, processes one held touch and runs the render pass into an offscreen target,
// in that order. The UiSystem and the pass are driven by hand here, and the engine itself runs a
// single frame before timing starts.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// Returns null and fills in the error when no window can be made. The environment variable has to
// be set before Window::Create, because the driver reads it while the GL context is being set up.
std::unique_ptr<engine::Window> OpenWindow(std::string& error) {
  const char* draw = std::getenv("PEDALWING_BENCH_DRAW");
  // Only the exact value 1 asks for drawing; unset or anything else selects the no-op driver,
  // replacing whatever value GALLIUM_NOOP had.
  if (!(draw && std::string(draw) == "1")) setenv("GALLIUM_NOOP", "1", 1);
  engine::WindowSettings settings;
  // The window only supplies the GL context. Frames go to a separate WIDTH × HEIGHT target, so its
  // own size can stay small.
  settings.width = 64;
  settings.height = 64;
  settings.hidden = true;
  settings.vsync = false;
  return engine::Window::Create(settings, error);
}

std::unique_ptr<engine::Sprite> RoundedSprite() {
  auto sprite = std::make_unique<engine::Sprite>();
  sprite->width = sprite->height = 48;
  // A border of 16 on each side of 48 pixels leaves a middle of 16. The corner radius is also 16,
  // so the curves stay inside the corner pieces and a sliced image can stretch the rest without
  // bending them.
  sprite->border = engine::Vector4(16.0f);
  engine::SpriteShape shape;
  shape.kind = engine::SpriteShapeKind::RoundedRect;
  shape.center = engine::Vector2(24.0f);
  shape.size = engine::Vector2(48.0f);
  shape.radius = 16.0f;
  sprite->shapes.push_back(shape);
  sprite->Rasterise();
  return sprite;
}

// Creates a child object whose two anchors are the same point, so it is placed by a fixed size and
// an offset from that point instead of stretching with its parent. The caller adds the graphic to
// the object.
engine::RectTransform& Element(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                               engine::Vector2 size, engine::Vector2 position) {
  engine::SceneObject& object = parent.GetScene().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = size;
  rect.anchoredPosition = position;
  return rect;
}

// What changes every frame on the flight screen: the energy, the distance readouts, a turning ring.
struct Screen {
  // These pointers are borrowed from the scene that BuildScreen filled and must not be used after
  // that scene is gone.
  engine::Image* energy = nullptr;
  engine::Image* pedal = nullptr;
  engine::Text* distance = nullptr;
  engine::Text* missing = nullptr;
  engine::SceneObject* ring = nullptr;
  // One for each image or text the two helpers in BuildScreen add; Button components do not count.
  // The total is 37: 24 images and 13 texts... of which the five buttons give ten.
  int graphics = 0;
};

// Positions and sizes are in units of the 1920 × 1080 reference resolution. Several images keep
// the address of the rounded sprite, so the caller must keep it alive while frames are being
// drawn.
Screen BuildScreen(engine::Scene& scene, engine::Sprite& rounded) {
  using engine::Vector2;
  Screen screen;
  engine::SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>().referenceResolution = Vector2(1920.0f, 1080.0f);
  auto image = [&](engine::SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                   engine::Color color) -> engine::Image& {
    auto& added = Element(parent, name, anchor, size, position).GetSceneObject().AddComponent<engine::Image>();
    added.color = color;
    ++screen.graphics;
    return added;
  };
  auto text = [&](engine::SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                  const std::string& content, float fontSize) -> engine::Text& {
    auto& added = Element(parent, name, anchor, size, position).GetSceneObject().AddComponent<engine::Text>();
    added.text = content;
    added.fontSize = fontSize;
    // Labels lie on top of their buttons, so texts are left out of hit-testing and a touch reaches
    // the image behind.
    added.raycastTarget = false;
    ++screen.graphics;
    return added;
  };
  // Minimap strip with markers and two readouts.
  engine::Image& strip = image(root, "Minimap", {0.5f, 1.0f}, {900, 12}, {0, -60}, {1, 1, 1, 0.6f});
  // The three markers land at x = -300, 0 and 300, evenly spread around the middle of the strip.
  for (int i = 0; i < 3; ++i)
    image(strip.GetSceneObject(), "Marker", {0.5f, 0.5f}, {24, 24}, {-300.0f + 300.0f * i, 20}, {1, 0.8f, 0.2f, 1});
  screen.distance = &text(root, "Distance", {0.5f, 1.0f}, {300, 50}, {-200, -110}, "0.00m", 36);
  screen.missing = &text(root, "Missing", {0.5f, 1.0f}, {300, 50}, {200, -110}, "500.00m", 36);
  // Energy bar: background, fill, frame, icon.
  engine::Image& bar = image(root, "EnergyBar", {0.0f, 1.0f}, {400, 40}, {260, -60}, {0, 0, 0, 0.5f});
  // At 390 × 30 inside the 400 × 40 bar, the full fill leaves a margin of 5 on each side.
  screen.energy = &image(bar.GetSceneObject(), "Fill", {0.5f, 0.5f}, {390, 30}, {0, 0}, {0.3f, 0.9f, 0.3f, 1});
  screen.energy->type = engine::ImageType::Filled;
  image(bar.GetSceneObject(), "Frame", {0.5f, 0.5f}, {400, 40}, {0, 0}, {1, 1, 1, 0.3f}).sprite = &rounded;
  text(bar.GetSceneObject(), "Caption", {0.5f, 0.5f}, {380, 30}, {0, 0},
       "<b>Energie</b> / <color=#FFD040>Energy</color>", 22);
  // Controls: tilt left, tilt right, go; navigation: home, restart. Each an image, a button and a label.
  const Vector2 buttons[] = {{140, 140}, {340, 140}, {-160, 140}, {60, -60}, {180, -60}};
  const Vector2 anchors[] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 1}};
  const char* labels[] = {"◀", "▶", "Šlapat", "Domů", "Znovu"};
  for (int i = 0; i < 5; ++i) {
    engine::Image& back = image(root, labels[i], anchors[i], {160, 160}, buttons[i], {0.2f, 0.3f, 0.5f, 0.8f});
    back.sprite = &rounded;
    back.type = engine::ImageType::Sliced;
    back.GetSceneObject().AddComponent<engine::Button>();
    text(back.GetSceneObject(), "Label", {0.5f, 0.5f}, {150, 60}, {0, 0}, labels[i], 30).horizontalAlignment =
        engine::HorizontalAlignment::Center;
  }
  // The pedal: a radial fill, a turning dotted ring, a propeller icon and a guide.
  screen.pedal = &image(root, "Pedal", {1, 0}, {180, 180}, {-400, 200}, {0.2f, 0.6f, 1, 1});
  screen.pedal->type = engine::ImageType::Filled;
  screen.pedal->fillMethod = engine::FillMethod::Radial360;
  // Only the ring's scene object is kept, since the frame loop turns its transform and leaves the
  // image alone.
  screen.ring = &image(screen.pedal->GetSceneObject(), "Ring", {0.5f, 0.5f}, {220, 220}, {0, 0}, {1, 1, 1, 0.5f})
                     .GetSceneObject();
  image(root, "Propeller", {1, 0}, {120, 120}, {-400, 520}, {1, 1, 1, 1});
  image(root, "Guide", {1, 0}, {20, 200}, {-400, 370}, {1, 1, 1, 0.3f});
  // A hint panel with a wrapped paragraph and a title, and a few badges.
  engine::Image& panel = image(root, "Hint", {0.5f, 0.5f}, {700, 220}, {0, 0}, {0, 0, 0, 0.6f});
  panel.sprite = &rounded;
  panel.type = engine::ImageType::Sliced;
  text(panel.GetSceneObject(), "Title", {0.5f, 1.0f}, {660, 50}, {0, -35}, "<size=120%>Tip</size>", 34);
  engine::Text& hint = text(panel.GetSceneObject(), "Body", {0.5f, 0.5f}, {660, 120}, {0, -20},
                            "Táhněte pedál k vrtuli, až budete ve vzduchu. Zieh das Pedal zum Propeller, "
                            "sobald du fliegst. Arrastra el pedal hasta la hélice.",
                            24);
  // The body may take any size from 14 to 28, so the 24 passed above does not fix it.
  hint.autoSize = true;
  hint.fontSizeMin = 14;
  hint.fontSizeMax = 28;
  // Eight badges 60 apart run from x = -210 to 210, centred on the anchor, with gaps of 12 between
  // their 48-wide squares.
  for (int i = 0; i < 8; ++i)
    image(root, "Badge", {0.5f, 0.0f}, {48, 48}, {-210.0f + 60.0f * i, 60}, {1, 0.4f + 0.05f * i, 0.2f, 1});
  text(root, "Time", {0.5f, 0.0f}, {300, 40}, {0, 120}, "00:12.345", 28);
  text(root, "Record", {0.5f, 0.0f}, {300, 40}, {0, 160}, "<s> 1234.56m</s>", 28);
  return screen;
}

void BM_InterfaceFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  std::string error;
  std::unique_ptr<engine::Window> window = OpenWindow(error);
  if (!window) {
    state.SkipWithError(("unavailable: no GL context: " + error).c_str());
    return;
  }
  {
    // The engine, target and interface objects end with this block, while the window and its GL
    // context still exist.
    engine::Engine engine;
    auto& renderer = engine.AddSystem<engine::RenderSystem>(std::string(PEDALWING_SOURCE_DIR) + "/content/shaders");
    renderer.SetScreenSize(WIDTH, HEIGHT);
    engine::UiSystem ui(nullptr);
    engine::UiRenderPass pass(ui, std::make_shared<engine::UiGpu>());
    engine::RenderTarget target(WIDTH, HEIGHT);
    const std::unique_ptr<engine::Sprite> rounded = RoundedSprite();
    Screen screen = BuildScreen(engine.Scenes().ActiveScene(), *rounded);
    engine.RunFrame(1.0f / 30.0f);  // Awake and Start
    engine::RenderContext context;
    context.renderer = &renderer;
    context.target = &target;
    // A finger held on the go button, as while riding.
    std::vector<engine::Touch> touches(1);
    touches[0].fingerId = 0;
    // Scales the go button's place from the reference resolution to the target: 1280 - 160 × 1280
    // / 1920 is about 1173.3, and 140 × 720 / 1080 about 93.3.
    touches[0].position = engine::Vector2(WIDTH - 160.0f * WIDTH / 1920.0f, 140.0f * HEIGHT / 1080.0f);
    touches[0].phase = engine::TouchPhase::Began;
    int frame = 0;
    for (auto _ : state) {
      // Every animated value comes from the frame number and not from a clock, so a given frame
      // has the same content in each run.
      const float t = static_cast<float>(frame++);
      // The sine is halved and shifted to stay between 0 and 1, while the pedal's fill below wraps
      // every 100 frames: frame 150 gives 0.5.
      screen.energy->SetFillAmount(0.5f + 0.5f * std::sin(t * 0.05f));
      screen.pedal->fillAmount = std::fmod(t * 0.01f, 1.0f);
      // Both readouts move by 0.37 a frame, so their strings keep changing: frame 100 shows 37.00m
      // here and 963.00m below.
      screen.distance->SetText(fmt::format("{:.2f}m", t * 0.37f));
      screen.missing->SetText(fmt::format("{:.2f}m", 1000.0f - t * 0.37f));
      screen.ring->GetTransform().SetLocalEulerAngles(engine::Vector3(0, 0, -t));
      // Layout comes first, so that the touch is tested against where this frame puts the elements
      // and the pass draws those same places.
      ui.UpdateLayout(engine::Vector2(WIDTH, HEIGHT));
      ui.Events().Process(touches);
      // The finger goes down once, in the first frame, and is held from then on; leaving the phase
      // at Began would report a new press every frame.
      touches[0].phase = engine::TouchPhase::Stationary;
      target.Bind();
      pass.Execute(context);
    }
    // Waits for the GL to finish the commands still queued. It stands after the loop, so the wait
    // is not part of the measured time.
    glFinish();
    state.counters["graphics"] = static_cast<double>(screen.graphics);
    state.counters["vertices"] = ui.Stats().vertices;
    state.counters["draws"] = pass.LastDrawCalls();
    // Reads the driver's variable and not the benchmark's own option, so the label also fits when
    // GALLIUM_NOOP was already set outside.
    state.SetLabel(std::getenv("GALLIUM_NOOP") ? "GL front end only (GALLIUM_NOOP)" : "drawing with the GL");
  }
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

// The Latin letters (ASCII, Latin-1, Latin Extended-A) in four styles as distance fields, from a fresh font.
void BM_GlyphAtlasBuild(benchmark::State& state) {
  size_t glyphs = 0;
  for (auto _ : state) {
    std::string error;
    // Loading sits inside the timed loop on purpose: a font that had already prepared its glyphs
    // would leave the next pass little to build.
    std::unique_ptr<engine::Font> font = engine::Font::Load(engine::Font::DefaultDirectory(), "DejaVuSans", error);
    if (!font) {
      state.SkipWithError(error.c_str());
      return;
    }
    font->PrepareLatin();
    // Overwritten and not summed, so the counter gives the glyphs of one font however many passes
    // run.
    glyphs = font->GlyphCount();
    benchmark::DoNotOptimize(font->Atlas().Pixels().data());
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_GlyphAtlasBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
