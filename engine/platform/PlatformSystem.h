#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/platform/DeviceBackend.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Window.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine {

// The desktop platform in the frame loop: first in every frame it drains SDL's events into the input state,
// follows the window (resizes, focus, close) and the game controllers, and serves Device (controller rumble,
// the system browser, the screen saver). While it lives it is the source Input reads and the backend Device
// uses.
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
  // Game time stands still while the window has lost focus or is minimised (the app feeds a zero delta).
  bool IsPaused() const { return focusLost || minimized; }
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
  void SetPausedFlags(bool newFocusLost, bool newMinimized);

  std::unique_ptr<Window> window;
  InputState input;
  std::map<int32_t, _SDL_GameController*> controllers;  // by SDL joystick instance id; closed on removal
  bool controllersStarted = false;
  bool focusLost = false;
  bool minimized = false;
  bool closeRequested = false;
  InputState* previousSource = nullptr;
  DeviceBackend* previousBackend = nullptr;
};

}  // namespace engine
