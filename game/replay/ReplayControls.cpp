/*
 * Packs the controls of a step into one byte and puts them back on a bicycle. Capture reads them
 * from the live controls, Encode and Decode turn them into a code and back, and Apply writes them
 * for the simulation. The bit positions and the order of Engage are part of the replay format.
 */
#include "game/replay/ReplayControls.h"

#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {
namespace {

constexpr uint8_t GO_PRESSED = 1u << 0;
constexpr uint8_t TILT_LEFT_PRESSED = 1u << 1;
constexpr uint8_t TILT_RIGHT_PRESSED = 1u << 2;
constexpr uint8_t GO_FORWARD = 1u << 3;
constexpr int TILT_SHIFT = 4;    // two bits: 0 none, 1 back (-1), 2 forward (+1)
constexpr int ENGAGE_SHIFT = 6;  // two bits: Engage
constexpr uint32_t LARGEST_CODE = 0xffu;

}  // namespace

uint8_t ReplayControls::Encode() const {
  uint8_t code = 0;
  if (goForwardPressed) code |= GO_PRESSED;
  if (tiltLeftPressed) code |= TILT_LEFT_PRESSED;
  if (tiltRightPressed) code |= TILT_RIGHT_PRESSED;
  if (goForward) code |= GO_FORWARD;
  // Only the sign is kept. Go held and derived, tilt +1 and Plain give 1 + 8 + 32 + 64 = 105, code
  // 69 in hex.
  const uint8_t tiltBits = tilt < 0.0f ? 1 : tilt > 0.0f ? 2 : 0;
  code |= static_cast<uint8_t>(tiltBits << TILT_SHIFT);
  code |= static_cast<uint8_t>(static_cast<uint8_t>(engage) << ENGAGE_SHIFT);
  return code;
}

bool ReplayControls::Decode(uint32_t code, ReplayControls& controls) {
  if (code > LARGEST_CODE) return false;
  const uint32_t tiltBits = (code >> TILT_SHIFT) & 3u;
  const uint32_t engageBits = (code >> ENGAGE_SHIFT) & 3u;
  // Two bits can hold a 3 that Encode has no meaning for, so 30 and c0 are refused, with controls
  // still untouched.
  if (tiltBits == 3u || engageBits == 3u) return false;
  controls.goForwardPressed = (code & GO_PRESSED) != 0;
  controls.tiltLeftPressed = (code & TILT_LEFT_PRESSED) != 0;
  controls.tiltRightPressed = (code & TILT_RIGHT_PRESSED) != 0;
  controls.goForward = (code & GO_FORWARD) != 0;
  controls.tilt = tiltBits == 1u ? -1.0f : tiltBits == 2u ? 1.0f : 0.0f;
  controls.engage = static_cast<Engage>(engageBits);
  return true;
}

// The controls do not tell of an engagement, so engage stays None for the caller to fill in.
ReplayControls ReplayControls::Capture(const BicycleControls& controls) {
  ReplayControls state;
  state.goForwardPressed = controls.GoForwardPressed();
  state.tiltLeftPressed = controls.TiltLeftPressed();
  state.tiltRightPressed = controls.TiltRightPressed();
  state.goForward = controls.GoForward();
  state.tilt = controls.Tilt();
  return state;
}

void ReplayControls::ApplyHeld(BicycleControls& controls) const {
  controls.SetGoForwardPressed(goForwardPressed);
  controls.SetTiltLeftPressed(tiltLeftPressed);
  controls.SetTiltRightPressed(tiltRightPressed);
}

void ReplayControls::Apply(Bicycle& bike, BicycleControls& controls) const {
  ApplyHeld(controls);
  controls.OverrideGoForward(goForward);
  controls.OverrideTilt(tilt);
  // Called just for a step that recorded an engagement, as the call acts on the bicycle each time.
  if (engage != Engage::None) bike.TogglePropulsionMode(engage == Engage::WithTurbulence);
}

}  // namespace game
