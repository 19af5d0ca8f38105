/*
 * Checks or clamps what the game asks of the device, then forwards it to the one installed
 * backend, if there is one. The screen-awake wish is also kept here, so it outlives a backend and
 * reaches the next one installed.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DeviceBackend.h"

namespace engine {
namespace {
DeviceBackend* backend = nullptr;
bool keepScreenAwake = false;
constexpr std::string_view HTTPS = "https://";
}  // namespace

void Device::Vibrate(float seconds, float strength) {
  // The negated comparisons drop NaN as well as zero and negative values.
  if (!backend || !(seconds > 0.0f) || !(strength > 0.0f)) return;
  backend->Vibrate(seconds, std::min(strength, 1.0f));
}

bool Device::IsAcceptableUrl(std::string_view url) {
  // Requiring more than the scheme's 8 characters keeps rest non-empty, which front() needs below.
  if (url.size() <= HTTPS.size() || url.substr(0, HTTPS.size()) != HTTPS) return false;
  const std::string_view rest = url.substr(HTTPS.size());
  // A host must follow the scheme.
  if (rest.front() == '/' || rest.front() == '.' || rest.front() == '@') return false;
  // Bytes outside printable ASCII fail too, so international addresses must arrive already
  // encoded.
  return std::all_of(rest.begin(), rest.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\' && c != '<' && c != '>';
  });
}

bool Device::OpenUrl(std::string_view url) {
  if (!IsAcceptableUrl(url)) {
    Log::Warning("Refused to open '" + std::string(url) + "': only plain https addresses are opened");
    return false;
  }
  if (!backend) {
    Log::Message("No browser in this run; not opening " + std::string(url));
    return false;
  }
  return backend->OpenUrl(std::string(url));
}

void Device::SetKeepScreenAwake(bool awake) {
  keepScreenAwake = awake;
  if (backend) backend->SetKeepScreenAwake(awake);
}

bool Device::KeepScreenAwake() { return keepScreenAwake; }

float Device::ScreenDpi() {
  // A backend that answers 0 for unknown gets the same default as no backend.
  const float dpi = backend ? backend->ScreenDpi() : 0.0f;
  return dpi > 0.0f ? dpi : DEFAULT_SCREEN_DPI;
}

DeviceBackend* Device::SetBackend(DeviceBackend* newBackend) {
  DeviceBackend* previous = backend;
  backend = newBackend;
  // A backend arriving late still learns what the game asked for.
  if (backend) backend->SetKeepScreenAwake(keepScreenAwake);
  return previous;
}

}  // namespace engine
