#pragma once
#include <cstdint>

namespace game {

class Bicycle;
class BicycleControls;

// What the bicycle's controls held when one physics step ran (after the pilots had written them), and whether
// the propeller was engaged in that step: everything of a player or an autopilot that reaches the simulation.
struct ReplayControls {
  enum class Engage : uint8_t { None, Plain, WithTurbulence };

  bool goForwardPressed = false;
  bool tiltLeftPressed = false;
  bool tiltRightPressed = false;
  // The pair the simulation reads, derived from the held flags each frame unless overridden.
  bool goForward = false;
  float tilt = 0.0f;  // -1, 0 or +1
  Engage engage = Engage::None;

  bool operator==(const ReplayControls&) const = default;

  // One byte: the three held flags, the derived go, the derived tilt and the engagement. False for a code
  // outside that range (a damaged file).
  uint8_t Encode() const;
  static bool Decode(uint32_t code, ReplayControls& controls);

  static ReplayControls Capture(const BicycleControls& controls);
  // Writes the held flags and the derived pair, then engages the propeller the way it was engaged.
  void Apply(Bicycle& bike, BicycleControls& controls) const;
  // Writes the held flags alone.
  void ApplyHeld(BicycleControls& controls) const;
};

}  // namespace game
