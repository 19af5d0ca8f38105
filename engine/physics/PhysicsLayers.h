#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The named physics layers (0..31) of a scene object and the collision matrix between them. A scene object's
// layer is a plain index (SceneObject::Layer); this table gives the indices their names and decides which
// layers collide. Ray casts and overlap queries take layer masks built from the names.
// Project-wide: every physics world reads the same table.
class PhysicsLayers {
 public:
  static constexpr int COUNT = 32;
  static constexpr int DEFAULT = 0;
  static constexpr int UI = 1;
  static constexpr int POSTER = 2;
  static constexpr int MIMBEL = 3;
  static constexpr int CAT = 4;
  // The first index free for the game's own layers.
  static constexpr int FIRST_GAME_LAYER = 8;
  static constexpr uint32_t ALL = 0xffffffffu;

  // The layer's index, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range index.
  static std::string LayerToName(int layer);
  // Names an index (the game defines its own layers at start-up). Refuses (logs) an out-of-range index or a
  // name already used by another index.
  static bool SetLayerName(int layer, std::string_view name);
  // A mask of the named layers; unknown names are logged and left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static uint32_t MaskOf(int layer) { return layer >= 0 && layer < COUNT ? 1u << layer : 0u; }

  // The collision matrix is symmetric; every pair collides until told otherwise.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers that a collider on this layer collides with.
  static uint32_t CollisionMask(int layer);
  // Grows on every change of the matrix, so worlds know when to refresh their filters.
  static uint32_t MatrixVersion();

  // Back to the built-in names and a full matrix (tests).
  static void Reset();
};

}  // namespace engine
