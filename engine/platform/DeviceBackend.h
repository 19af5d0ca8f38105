#pragma once
#include <string>

namespace engine {

// What a target provides behind Device: the native build drives SDL, the web build the browser. Calls arrive
// already validated.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void Vibrate(float seconds, float strength) = 0;
  // An https URL; true when the system took it.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual void SetKeepScreenAwake(bool awake) = 0;
  // Drawable pixels per inch of the display the game shows on; 0 when unknown.
  virtual float ScreenDpi() { return 0.0f; }
};

}  // namespace engine
