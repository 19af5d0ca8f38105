/*
 * Ties a terrain's height data to a MeshRenderer on the same object. The one-argument
 * SetTerrainData builds a mesh if drawing is possible and hands over to the two-argument form,
 * which stores both and updates the renderer. Material changes reach an existing renderer through
 * DrawnMaterial. SampleHeight uses only the data and the object's position, so it works without a
 * mesh.
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/terrain/TerrainData.h"

namespace engine {

Terrain::Terrain() = default;
Terrain::~Terrain() = default;

void TerrainMeshBuilder::Palette::Reflect(TypeBuilder<Palette>& type) {
  // Defaults come from a default-built Palette, so they need changing only in the struct.
  const Palette defaults;
  type.Field("flatColor", &Palette::flatColor, defaults.flatColor)
      .Field("steepColor", &Palette::steepColor, defaults.steepColor)
      .Field("floorColor", &Palette::floorColor, defaults.floorColor)
      .Field("steepStart", &Palette::steepStart, defaults.steepStart)
      .Field("steepEnd", &Palette::steepEnd, defaults.steepEnd)
      .Field("colorJitter", &Palette::colorJitter, defaults.colorJitter);
}

void Terrain::Reflect(TypeBuilder<Terrain>& type) { type.Field("palette", &Terrain::palette); }

bool Terrain::Drawn() {
  const Engine* running = Engine::Current();
  return running && running->GetSystem<RenderSystem>() != nullptr;
}

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> data) {
  std::shared_ptr<Mesh> built;
  // The palette is read at this point; changing it later leaves this mesh as it is until data is
  // set again. Null data skips the build and so clears the mesh below.
  if (data && Drawn()) built = TerrainMeshBuilder::BuildMesh(*data, palette, GetSceneObject().Name());
  SetTerrainData(std::move(data), std::move(built));
}

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> data, std::shared_ptr<Mesh> builtMesh) {
  terrainData = std::move(data);
  mesh = std::move(builtMesh);
  // A renderer added for earlier data must not keep drawing that data's mesh.
  MeshRenderer* renderer = mesh ? &OwnRenderer() : GetComponent<MeshRenderer>();
  // Null only when there is neither a mesh nor a renderer on the object. A renderer left from
  // earlier data goes on and gets the null mesh.
  if (!renderer) return;
  renderer->mesh = mesh;
  renderer->SetSharedMaterial(DrawnMaterial());
}

void Terrain::SetMaterialTemplate(std::shared_ptr<Material> value) {
  materialTemplate = std::move(value);
  // Without a renderer the material just waits in materialTemplate until SetTerrainData applies
  // it.
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(DrawnMaterial());
}

const std::shared_ptr<Material>& Terrain::DefaultMaterial() {
  // Built once on first use. The object is shared, so editing it changes each terrain that has no
  // template.
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>("lit");
    made->name = "terrain";
    made->flatShading = true;
    return made;
  }();
  return material;
}

const std::shared_ptr<Material>& Terrain::DrawnMaterial() const {
  return materialTemplate ? materialTemplate : DefaultMaterial();
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
  const Vector3 corner = GetTransform().Position();
  if (!terrainData) return corner.y;
  const Vector3& size = terrainData->Size();
  // Fraction of the way across: corner 100, size 200 and position 150 give 50 / 200 = 0.25. A zero
  // extent uses 0 to avoid the division, and GetInterpolatedHeight clamps fractions outside 0..1.
  const float u = size.x > 0.0f ? (worldPosition.x - corner.x) / size.x : 0.0f;
  const float v = size.z > 0.0f ? (worldPosition.z - corner.z) / size.z : 0.0f;
  return corner.y + terrainData->GetInterpolatedHeight(u, v);
}

MeshRenderer& Terrain::OwnRenderer() {
  // A renderer already on the object is reused with its own shadow setting; only one added here
  // has shadows turned off.
  if (auto* existing = GetComponent<MeshRenderer>()) return *existing;
  MeshRenderer& added = GetSceneObject().AddComponent<MeshRenderer>();
  // The terrain is the ground the props' shadows fall on; its own would only darken itself.
  added.castShadows = false;
  return added;
}

}  // namespace engine
