#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/platform/DeviceBackend.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Window.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name for the type
union SDL_Event;

namespace engine {

// The platform in the frame loop: first in every frame it drains SDL's events into the input state, follows
// the window (resizes, focus, close) and the game controllers, and serves Device (on the desktop controller
// rumble, the system browser and the screen saver; in the browser the Vibration API, a new tab and the screen
// wake lock). While it lives it is the source Input reads and the backend Device uses.
//
// F11 and Alt+Enter toggle fullscreen here, so every scene gets them. Closing the window asks the engine to
// quit; the app's loop ends the run after that frame.
class PlatformSystem : public EngineSystem, public DeviceBackend {
 public:
  explicit PlatformSystem(std::unique_ptr<Window> window);
  ~PlatformSystem() override;
  PlatformSystem(const PlatformSystem&) = delete;
  PlatformSystem& operator=(const PlatformSystem&) = delete;

  void PollInput() override;

  Window& GetWindow() { return *window; }
  InputState& State() { return input; }
  // Game time stands still while the window has lost focus, is minimised or hidden (in the browser: the page
  // is hidden or covers the game), and the app feeds a zero delta.
  bool IsPaused() const { return focusLost || minimized || hidden; }
  // True once after frames stopped coming for a while without the game being told first (a browser stops
  // animating a hidden page): the next frame's delta is not game time either.
  bool TakeFramesSuspended();
  bool CloseRequested() const { return closeRequested; }

  // Raised with the new drawable size in pixels.
  Event<PixelSize> onResized;
  // Raised with true when the game pauses for losing focus, false when it resumes.
  Event<bool> onPauseChanged;

  // DeviceBackend
  void Vibrate(float seconds, float strength) override;
  bool OpenUrl(const std::string& url) override;
  void SetKeepScreenAwake(bool awake) override;
  float ScreenDpi() override { return window->PixelsPerInch(); }

 private:
  void Handle(const SDL_Event& event);
  Vector2 WindowPointToPixels(float x, float y) const;
  void SetPausedFlags(bool newFocusLost, bool newMinimized, bool newHidden);

  std::unique_ptr<Window> window;
  InputState input;
  std::map<int32_t, _SDL_GameController*> controllers;  // by SDL joystick instance id; closed on removal
  bool controllersStarted = false;
  bool focusLost = false;
  bool minimized = false;
  bool hidden = false;
  bool closeRequested = false;
  InputState* previousSource = nullptr;
  DeviceBackend* previousBackend = nullptr;
};

}  // namespace engine
