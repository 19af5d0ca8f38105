/*
 * Runs the platform system inside a real engine with a hidden SDL window and checks what reaches
 * the game: keys, the mouse as a touch, pausing and quitting. The push helpers only queue an SDL
 * event; StepFrames then runs the engine frame in which the platform system handles it, so a test
 * pushes first, steps, and reads last. Results are read through the static Input calls, the
 * platform system or the engine.
 */
#include "engine/platform/PlatformSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/platform/Input.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Key;
using engine::TouchPhase;

// A hidden window through SDL (offscreen driver when there is no display), with the platform system plugged
// into a fresh engine; events are pushed into SDL's queue as a desktop would deliver them.
class PlatformSystemTest : public testing_support::HeadlessFixture {
 protected:
  // Without a window the skip leaves SetUp early, and gtest then does not run the test body, so
  // the null platform pointer is not used. On success the window moves into the system, and tests
  // reach it through GetWindow().
  void SetUp() override {
    engine::WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.hidden = true;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings, error);
    if (!window) GTEST_SKIP() << "no window or GL context here: " << error;
    platform = &engine->AddSystem<engine::PlatformSystem>(std::move(window));
  }

  // SDL copies the event into its queue, so a local one may be passed. The result is 1 when
  // queued, 0 when a filter dropped it and negative on an error; only 1 will do here.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
    // The braces zero the whole union, so fields not set below, such as the key's repeat count,
    // are 0 and not stack leftovers.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = platform->GetWindow().Id();
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
  }
  // Takes x and y as SDL gives them, with y counted down from the top of the window.
  void PushMouseButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = platform->GetWindow().Id();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform->GetWindow().Id();
    event.window.event = id;
    Push(event);
  }

  engine::PlatformSystem* platform = nullptr;
};

TEST_F(PlatformSystemTest, TheWindowHasTheAskedSizeAndInputReadsThePlatform) {
  EXPECT_EQ(platform->GetWindow().DrawableSize(), (engine::PixelSize{320, 240}));
  EXPECT_EQ(engine::Input::Source(), &platform->State());
  PushKey(SDL_SCANCODE_LEFT, true);
  StepFrames(1);
  EXPECT_TRUE(engine::Input::GetKeyDown(Key::Left));
  // The press frame is over, so the up edge is read in a frame of its own. Pushing both before one
  // step would leave the Down check above without a separate frame.
  PushKey(SDL_SCANCODE_LEFT, false);
  StepFrames(1);
  EXPECT_TRUE(engine::Input::GetKeyUp(Key::Left));
  EXPECT_FALSE(engine::Input::GetKey(Key::Left));
}

TEST_F(PlatformSystemTest, TheMouseArrivesAsATouchInPixelsFromTheBottomLeft) {
  PushMouseButton(true, 40, 30);
  StepFrames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  const engine::Touch& touch = engine::Input::GetTouch(0);
  EXPECT_EQ(touch.phase, TouchPhase::Began);
  EXPECT_TRUE(touch.fromMouse);
  // SDL's y of 30 from the top becomes 240 - 30 = 210 from the bottom.
  EXPECT_EQ(touch.position, engine::Vector2(40, 240 - 30));
  EXPECT_TRUE(engine::Input::GetMouseButton(0));

  PushMouseButton(false, 41, 30);
  StepFrames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, TouchPhase::Ended);
  // The Ended touch stays listed for the frame of the release, so it takes one more step for the
  // count to reach 0.
  StepFrames(1);
  EXPECT_EQ(engine::Input::TouchCount(), 0);
}

TEST_F(PlatformSystemTest, LosingFocusOrBeingMinimisedOrHiddenPausesAndReleasesHeldKeys) {
  const std::pair<SDL_WindowEventID, SDL_WindowEventID> awayAndBack[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
      {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
  };
  // Adds 1 for a pause and takes 1 off for a resume. Exactly 1 while away and 0 once back means
  // one notice for each change; a repeated pause notice would give 2.
  int pauses = 0;
  platform->onPauseChanged.Subscribe([&](bool paused) { pauses += paused ? 1 : -1; });
  for (const auto& [away, back] : awayAndBack) {
    PushKey(SDL_SCANCODE_SPACE, true);
    StepFrames(1);
    // Stops here if the key is not held, as the release check below would then prove nothing. No
    // key-up is ever pushed, so the release has to come from the pause.
    ASSERT_TRUE(engine::Input::GetKey(Key::Space));
    PushWindowEvent(away);
    StepFrames(1);
    EXPECT_TRUE(platform->IsPaused()) << away;
    EXPECT_EQ(pauses, 1) << away;
    EXPECT_FALSE(engine::Input::GetKey(Key::Space)) << away;
    PushWindowEvent(back);
    StepFrames(1);
    EXPECT_FALSE(platform->IsPaused()) << back;
    EXPECT_EQ(pauses, 0) << back;
  }
  // Natively frames never stop behind the game's back.
  EXPECT_FALSE(platform->TakeFramesSuspended());
}

TEST_F(PlatformSystemTest, ClosingTheWindowAsksTheEngineToQuit) {
  EXPECT_FALSE(engine->QuitRequested());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  StepFrames(1);
  EXPECT_TRUE(platform->CloseRequested());
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
