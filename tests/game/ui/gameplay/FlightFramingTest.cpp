#include <algorithm>
#include <string>

#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

// The follow camera over whole attempts the benchmark flies on the shipped world, the flight screen on top.
class FlightFramingTest : public GameplayFixture {
 protected:
  bool WithWorld() const override { return true; }
  void SetUp() override {
    GameplayFixture::SetUp();
    if (HasFatalFailure()) return;
    const auto* prefab = registry.Find<engine::Prefab>("prefabs/bicycle/FlightBenchmark");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab);
    ASSERT_NE(object, nullptr);
    benchmark = object->GetComponent<game::AI_FlightBenchmark>();
    ASSERT_NE(benchmark, nullptr);
    benchmark->Bike = bike;
    Frames(1);
    ASSERT_TRUE(benchmark->ToggleBenchmark());
  }

  // The screen rectangle (pixels, y up) around the bicycle and its rider as the main camera shows them.
  engine::UiRect BicycleOnScreen() const {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 origin = bike->GetTransform().Position();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const float dx : {-BICYCLE_HALF_LENGTH, BICYCLE_HALF_LENGTH})
      for (const float dy : {-BICYCLE_BELOW, BICYCLE_ABOVE}) {
        const engine::Vector3 point = camera->WorldToScreenPoint(origin + engine::Vector3(dx, dy, 0.0f));
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
      }
    return engine::UiRect{left, bottom, right - left, top - bottom};
  }

  // Around the bicycle's origin: wheels and frame ahead and behind, the rider's head above.
  static constexpr float BICYCLE_HALF_LENGTH = 1.2f;
  static constexpr float BICYCLE_BELOW = 0.6f;
  static constexpr float BICYCLE_ABOVE = 1.8f;
  game::AI_FlightBenchmark* benchmark = nullptr;
};

// From the run-up through the flight to the landing or the crash, the bicycle never passes under the distance
// strip's labels, on a wide, a 16:9 and a 4:3 screen; and it stays on the screen.
TEST_F(FlightFramingTest, TheBicycleStaysClearOfTheDistanceLabelsThroughAWholeAttempt) {
  for (const engine::Vector2& size :
       {engine::Vector2(1920, 1080), engine::Vector2(1024, 768), engine::Vector2(2560, 1080)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    screenSize = size;
    bike->ResetBicycle();
    int framesInAir = 0;
    int clashes = 0;
    for (int frame = 0; frame < 30 * 60 && !bike->AttemptEnded(); ++frame) {
      UiFrames(1);
      framesInAir += bike->IsInAir();
      const engine::UiRect shown = BicycleOnScreen();
      EXPECT_TRUE(shown.x >= 0.0f && shown.XMax() <= size.x && shown.y >= 0.0f && shown.YMax() <= size.y)
          << "off the screen at frame " << frame;
      for (const char* label : {"Safe/Minimap/FlightDistance", "Safe/Minimap/ComponentDistance"}) {
        const engine::UiRect rect = Get<engine::RectTransform>(label).ScreenRect();
        const bool overlap =
            shown.x < rect.XMax() && rect.x < shown.XMax() && shown.y < rect.YMax() && rect.y < shown.YMax();
        clashes += overlap;
      }
    }
    EXPECT_GT(framesInAir, 30 * 5);
    EXPECT_EQ(clashes, 0);
  }
}

}  // namespace
}  // namespace gameplay_test
