/*
 * Keeps the layer names and the collision matrix in one process-wide table that the static methods
 * read or change. Row i of the matrix is a bit mask whose bit j says whether layers i and j
 * collide. Indices are range-checked before they index an array or shift a bit.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct LayerTable {
  std::array<std::string, PhysicsLayers::COUNT> names;
  std::array<uint32_t, PhysicsLayers::COUNT> masks;
  uint32_t version = 1;

  LayerTable() { Reset(); }
  void Reset() {
    names = {};
    names[PhysicsLayers::DEFAULT] = "Default";
    names[PhysicsLayers::UI] = "UI";
    names[PhysicsLayers::POSTER] = "Poster";
    names[PhysicsLayers::MIMBEL] = "Mimbel";
    names[PhysicsLayers::CAT] = "Cat";
    masks.fill(PhysicsLayers::ALL);
    // Counts up instead of returning to 1, so a world that remembers an older version sees the
    // reset as a change.
    ++version;
  }
};

LayerTable& Table() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static LayerTable table;
  return table;
}

bool InRange(int layer) { return layer >= 0 && layer < PhysicsLayers::COUNT; }
}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings; without this check an empty name would match index 5 in a
  // fresh table.
  if (name.empty()) return -1;
  const LayerTable& table = Table();
  for (int i = 0; i < COUNT; ++i)
    if (table.names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
  return InRange(layer) ? Table().names[static_cast<size_t>(layer)] : std::string();
}

bool PhysicsLayers::SetLayerName(int layer, std::string_view name) {
  if (!InRange(layer)) {
    Log::Error(fmt::format("Physics layer {} doesn't exist: layers run from 0 to {}", layer, COUNT - 1));
    return false;
  }
  // An empty name gives -1 here, so several layers can be left unnamed; giving a layer its own
  // name again also passes.
  const int existing = NameToLayer(name);
  if (existing != -1 && existing != layer) {
    Log::Error(fmt::format("Physics layer name '{}' is already used by layer {}", name, existing));
    return false;
  }
  Table().names[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning(fmt::format("Physics layer '{}' doesn't exist and is left out of the mask", name));
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

void PhysicsLayers::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!InRange(layerA) || !InRange(layerB)) {
    Log::Error(
        fmt::format("Physics layers {} and {} can't be paired: layers run from 0 to {}", layerA, layerB, COUNT - 1));
    return;
  }
  LayerTable& table = Table();
  auto& a = table.masks[static_cast<size_t>(layerA)];
  auto& b = table.masks[static_cast<size_t>(layerB)];
  // Both rows change to keep the matrix symmetric: ignoring 2 and 4 clears bit 4 in row 2 and bit
  // 2 in row 4.
  if (ignore) {
    a &= ~(1u << layerB);
    b &= ~(1u << layerA);
  } else {
    a |= 1u << layerB;
    b |= 1u << layerA;
  }
  ++table.version;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int layerA, int layerB) {
  // A bad index counts as ignored, in line with the empty mask from CollisionMask.
  if (!InRange(layerA) || !InRange(layerB)) return true;
  return (Table().masks[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

uint32_t PhysicsLayers::CollisionMask(int layer) {
  return InRange(layer) ? Table().masks[static_cast<size_t>(layer)] : 0u;
}

uint32_t PhysicsLayers::MatrixVersion() { return Table().version; }

void PhysicsLayers::Reset() { Table().Reset(); }

}  // namespace engine
