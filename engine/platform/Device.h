#pragma once
#include <string>
#include <string_view>

namespace engine {

class DeviceBackend;

// Device facilities the game calls on: vibration, the system browser, screen sleep. Without a backend
// (headless runs) vibration does nothing, URLs are refused with a message and the screen setting is only
// remembered.
class Device {
 public:
  // The short buzz a phone gives; controller rumble on the desktop, where a controller is connected.
  static constexpr float DEFAULT_VIBRATION_SECONDS = 0.4f;

  static void Vibrate(float seconds = DEFAULT_VIBRATION_SECONDS, float strength = 1.0f);
  // Opens an https URL in the system browser. Anything else (other schemes, spaces, control characters,
  // quotes) is refused with a warning: the URL goes to the operating system, never through a shell, but only
  // plain web addresses the game itself links to are expected here.
  static bool OpenUrl(std::string_view url);
  static void SetKeepScreenAwake(bool awake);
  static bool KeepScreenAwake();
  // Drawable pixels per inch of the screen, for sizes meant in millimetres (how far a finger may wander in a
  // tap). Without a backend, or where the system does not know, the reference density of desktop and web
  // pixels.
  static float ScreenDpi();
  static constexpr float DEFAULT_SCREEN_DPI = 96.0f;

  // True for the URLs OpenUrl accepts.
  static bool IsAcceptableUrl(std::string_view url);

  // Installs the target's backend (null: none). Returns the previous one. Not owned.
  static DeviceBackend* SetBackend(DeviceBackend* backend);
};

}  // namespace engine
