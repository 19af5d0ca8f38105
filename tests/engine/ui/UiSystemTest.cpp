#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

class UiSystemTest : public ui_testing::UiTestScene {};

// The system lays out and reads Input's touches (the mouse among them) itself, first in every frame.
TEST_F(UiSystemTest, ReadsTheFramesTouchesInTheInputStage) {
  UiSystem& ui = engine->AddSystem<UiSystem>(nullptr);
  InputState input;
  ScopedInputSource source(input);
  Canvas& canvas = MakeCanvas("Canvas");
  Image& image = AddImage(canvas.GetSceneObject(), "Button", {100, 100});
  int clicks = 0;
  image.GetSceneObject().AddComponent<Button>().onClick.Subscribe([&] { ++clicks; });
  const Vector2 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f);

  // A quick mouse click within one frame still arrives as a press, then a release.
  input.BeginFrame();
  input.PointerDown(-1, centre, true);
  input.PointerUp(-1, centre);
  StepFrames(1);
  EXPECT_TRUE(ui.Events().IsPointerOverUi());
  EXPECT_EQ(clicks, 0);
  input.BeginFrame();
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.Stats().graphics, 1);
  EXPECT_EQ(ui.Stats().canvases, 1);

  // A finger on the 3D world is not over the interface.
  input.BeginFrame();
  input.PointerDown(7, Vector2(5, 5), false);
  StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_FALSE(ui.Events().IsPointerOverUi(Input::GetTouch(0).fingerId));
  EXPECT_FALSE(ui.Events().PressStartedOverUi(Input::GetTouch(0).fingerId));
}

}  // namespace
}  // namespace engine
