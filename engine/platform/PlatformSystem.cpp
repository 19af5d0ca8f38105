/*
 * Connects SDL to the engine: window, pointer, key and controller events become InputState
 * changes, and device requests go out through SDL or the browser page. PollInput runs once per
 * frame, starting a new input frame and then draining the event queue through Handle. Focus,
 * minimised and hidden flags meet in SetPausedFlags, which releases held input when a pause
 * begins. While an instance lives it is both the input source and the device backend, and its
 * destructor restores the previous ones.
 */
#include "engine/platform/PlatformSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/platform/SdlLibrary.h"

#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/BrowserPage.h"
#endif

namespace engine {
namespace {
// Pointer sources: fingers use their SDL ids (never negative in practice); the mouse gets its own.
constexpr int64_t MOUSE_POINTER = -1;
// SDL axes span -32768 to 32767, so the lowest value scales to just below -1; SetGamepadAxis
// clamps that.
constexpr float AXIS_SCALE = 1.0f / 32767.0f;
#if defined(__EMSCRIPTEN__)
// SDL has no force feedback in a browser; the pads themselves still come through the Gamepad API.
constexpr uint32_t CONTROLLER_SUBSYSTEMS = SDL_INIT_GAMECONTROLLER;
#else
constexpr uint32_t CONTROLLER_SUBSYSTEMS = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;
#endif
}  // namespace

// Input keeps a pointer to the input member from here on, so the object must stay at one address.
// Instances must be destroyed in reverse order of creation, or a stale source would be reinstated.
PlatformSystem::PlatformSystem(std::unique_ptr<Window> ownedWindow) : window(std::move(ownedWindow)) {
  std::string error;
  // A failure costs only the controllers. The result is kept so that the destructor releases just
  // what was acquired and Handle opens no pad without the subsystem.
  controllersStarted = SdlLibrary::Acquire(CONTROLLER_SUBSYSTEMS, error);
  if (!controllersStarted) Log::Warning("Game controllers are unavailable: " + error);
  previousSource = Input::SetSource(&input);
  previousBackend = Device::SetBackend(this);
}

// Input is detached first, so no query can reach the dying object. Controllers close before the
// subsystem is released, because their handles depend on it.
PlatformSystem::~PlatformSystem() {
  Input::SetSource(previousSource);
  Device::SetBackend(previousBackend);
  for (auto& [id, controller] : controllers) {
    (void)id;
    SDL_GameControllerClose(controller);
  }
  controllers.clear();
  if (controllersStarted) SdlLibrary::Release(CONTROLLER_SUBSYSTEMS);
}

void PlatformSystem::PollInput() {
  // Must precede the events, as it clears the down and up flags they are about to set.
  input.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
#if defined(__EMSCRIPTEN__)
  // The page's own state, not only its events: it also covers the game while a phone is held upright.
  SetPausedFlags(focusLost, minimized, BrowserPage::IsObscured());
#endif
}

bool PlatformSystem::TakeFramesSuspended() {
#if defined(__EMSCRIPTEN__)
  return BrowserPage::TakeHiddenSinceLastCall();
#else
  return false;
#endif
}

// Converts window points (origin top left, y down) to drawable pixels (origin bottom left, y up).
// In an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100). A zero-sized
// window falls back to a scale of 1 instead of dividing by zero.
Vector2 PlatformSystem::WindowPointToPixels(float x, float y) const {
  const PixelSize points = window->WindowSize();
  const PixelSize pixels = window->DrawableSize();
  const float sx = points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width) : 1.0f;
  const float sy = points.height > 0 ? static_cast<float>(pixels.height) / static_cast<float>(points.height) : 1.0f;
  return Vector2(x * sx, static_cast<float>(pixels.height) - y * sy);
}

// Compares IsPaused before and after storing the flags, so listeners hear of transitions only, not
// of each flag that changes.
void PlatformSystem::SetPausedFlags(bool newFocusLost, bool newMinimized, bool newHidden) {
  const bool wasPaused = IsPaused();
  focusLost = newFocusLost;
  minimized = newMinimized;
  hidden = newHidden;
  if (IsPaused() == wasPaused) return;
  // Runs before the listeners are told, so they already find the input released.
  if (IsPaused()) input.ReleaseAll();
  onPauseChanged.Invoke(IsPaused());
}

void PlatformSystem::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Recorded separately from the engine's quit request, since there may be no current engine
      // to ask.
      closeRequested = true;
      if (Engine* engine = Engine::Current()) engine->RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != window->Id()) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested = true;
          if (Engine* engine = Engine::Current()) engine->RequestQuit();
          break;
        // Listeners get the size in pixels; the event itself carries window points, which differ
        // on high-density displays.
        case SDL_WINDOWEVENT_SIZE_CHANGED: onResized.Invoke(window->DrawableSize()); break;
        // Each of these cases changes one flag and passes the other two through unchanged.
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPausedFlags(true, minimized, hidden); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPausedFlags(false, minimized, hidden); break;
        case SDL_WINDOWEVENT_MINIMIZED: SetPausedFlags(focusLost, true, hidden); break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can also come back by being maximised, so both events clear the flag.
        case SDL_WINDOWEVENT_MAXIMIZED: SetPausedFlags(focusLost, false, hidden); break;
        case SDL_WINDOWEVENT_HIDDEN: SetPausedFlags(focusLost, minimized, true); break;
        case SDL_WINDOWEVENT_SHOWN: SetPausedFlags(focusLost, minimized, false); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      // Ignoring repeats keeps a held F11 from flipping fullscreen back and forth.
      if (down && !event.key.repeat) {
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        const SDL_Scancode code = event.key.keysym.scancode;
        if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)))
          window->ToggleFullscreen();
      }
      // The shortcut keys still reach the game as ordinary keys. Repeats may pass here because
      // SetKey ignores a down for a key already held.
      input.SetKey(SdlKeyMap::FromScancode(event.key.keysym.scancode), down);
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL also synthesises mouse events from touches. The finger cases below handle those, and
      // without this check one finger would count as two touches.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.SetMousePosition(
          WindowPointToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      // With the left button up there is no mouse touch to move, only a cursor position.
      if (event.motion.state & SDL_BUTTON_LMASK) input.PointerMove(MOUSE_POINTER, input.MousePosition());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 position =
          WindowPointToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      input.SetMousePosition(position);
      const int button = SdlKeyMap::FromMouseButton(event.button.button);
      // Indices outside the three supported buttons are ignored by SetMouseButton.
      input.SetMouseButton(button, down);
      if (button == 0) {
        if (down) input.PointerDown(MOUSE_POINTER, position, true);
        else input.PointerUp(MOUSE_POINTER, position);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // The precise values keep the fractions of a notch that smooth wheels and trackpads send.
      input.AddScroll(Vector2(event.wheel.preciseX, event.wheel.preciseY));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are fractions of the window, so they scale straight to pixels with y
      // flipped: (0.5, 0.25) on a 1080x1920 drawable is (540, 1440).
      const PixelSize pixels = window->DrawableSize();
      const Vector2 position(event.tfinger.x * static_cast<float>(pixels.width),
                             (1.0f - event.tfinger.y) * static_cast<float>(pixels.height));
      // Keep finger sources apart from the mouse's, whatever ids the device hands out.
      const int64_t source = std::abs(static_cast<int64_t>(event.tfinger.fingerId)) + 1;
      if (event.type == SDL_FINGERDOWN) input.PointerDown(source, position, false);
      else if (event.type == SDL_FINGERMOTION) input.PointerMove(source, position);
      else input.PointerUp(source, position);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!controllersStarted) break;
      // In this event which is a device index, while the other controller events carry an instance
      // id. The map and InputState are keyed by instance id, so it is looked up after opening.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // Opening a pad twice only adds a reference in SDL; the extra close drops that one and
      // leaves the stored handle valid.
      if (controllers.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL reports present pads once more at start
        break;
      }
      controllers[id] = controller;
      const char* name = SDL_GameControllerName(controller);
      Log::Message(std::string("Game controller connected: ") + (name ? name : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto found = controllers.find(event.cdevice.which);
      if (found == controllers.end()) break;
      SDL_GameControllerClose(found->second);
      controllers.erase(found);
      // Called with the same instance id as the button and axis events, so buttons held at
      // unplugging get their up.
      input.RemoveGamepad(event.cdevice.which);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input.SetGamepadButton(event.cbutton.which, SdlKeyMap::FromControllerButton(event.cbutton.button),
                             event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const GamepadAxis axis = SdlKeyMap::FromControllerAxis(event.caxis.axis);
      float value = static_cast<float>(event.caxis.value) * AXIS_SCALE;
      // SDL's sticks grow downwards; ours up.
      if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) value = -value;
      input.SetGamepadAxis(event.caxis.which, axis, value);
      break;
    }
    default: break;
  }
}

#if defined(__EMSCRIPTEN__)
// A phone's vibration motor has no strength to set; the gamepad API's rumble is not in every browser.
void PlatformSystem::Vibrate(float seconds, float) {
  // Seconds become whole milliseconds: 0.25 gives 250.
  BrowserPage::Vibrate(static_cast<int>(std::lround(seconds * 1000.0f)));
}

bool PlatformSystem::OpenUrl(const std::string& url) {
  if (!BrowserPage::OpenInNewTab(url)) {
    Log::Warning("The browser did not open " + url + " (a pop-up blocker?)");
    return false;
  }
  return true;
}

void PlatformSystem::SetKeepScreenAwake(bool awake) { BrowserPage::SetWakeLock(awake); }
#else
void PlatformSystem::Vibrate(float seconds, float strength) {
  // Clamping first keeps the level within 16 bits, where a strength above 1 would wrap around. A
  // strength of 0.5 gives 32768.
  const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
  const auto milliseconds = static_cast<Uint32>(std::lround(seconds * 1000.0f));
  for (auto& [id, controller] : controllers) {
    (void)id;
    // Both motors get the same level, and a new call replaces the rumble in progress. The result
    // is ignored, so a pad without rumble is simply passed over.
    SDL_GameControllerRumble(controller, level, level, milliseconds);
  }
}

bool PlatformSystem::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void PlatformSystem::SetKeepScreenAwake(bool awake) {
  // SDL holds this as one setting for the whole program and does not count calls, so the last one
  // wins.
  if (awake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}
#endif

}  // namespace engine
