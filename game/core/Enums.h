#pragma once
#include <cstdint>

namespace game {

// Holder of the game's shared enumerations. The values are stored (preferences, analytics) and authored in
// content, so they never change.
struct Enums {
  Enums() = delete;

  enum class PropulsionMode : int32_t { BikeWheel = 0, Propeller = 1 };

  enum class WheelType : int32_t { Front = 0, Rear = 1 };

  enum class ChunkSequenceItemType : int32_t { Specific = 0, ChunkGroup = 1 };

  enum class BicyclePhysicsParameterType : int32_t {
    WheelThrust = 0,
    PropellerThrust = 1,
    PedallingDifficulty = 2,
    WheelEnergyConsumption = 3,
    PropellerEnergyConsumption = 4,
    HorizontalDrag = 5,
    VerticalDrag = 6,
    Lift = 7,
    GroundSpinStrength = 8,
    AirSpinStrength = 9,
    Weight = 10,
    Stability = 11,
    EnergyRegeneration = 12,
    PropellerSwitchTurbulence = 13
  };

  // FadeIn darkens the screen to black, FadeOut clears it.
  enum class FadeMode : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

  enum class CameraMode : int32_t { Follow = 0, Flag = 1 };

  enum class FacialExpression : int32_t { Default = 0, Win = 1, Lose = 2, Dead = 3 };

  enum class Side : int32_t { Left = 0, Right = 1 };

  enum class QualityLevel : int32_t { Low = 0, Medium = 1, High = 2 };

  // In the order the tutorial runs them; 0 is "no step done yet" in the stored progress, not a step.
  enum class TutorialStepID : int32_t {
    Pedal = 1,
    StandingBoost = 2,
    TiltForwardBoost = 3,
    TakeOff = 4,
    Propeller = 5,
    Flight = 6
  };

  enum class TutorialObjectID : int32_t { Pedal = 0, LeanUp = 1, LeanDown = 2, SpeedPanel = 3, EnergyBar = 4 };
};

}  // namespace game
