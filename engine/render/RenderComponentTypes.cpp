/*
 * Gives the renderer's enumerations and components the names by which content refers to them, the
 * enumerations first and then the components.
 */
#include "engine/render/RenderComponentTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderComponentTypes() {
  // Each text is what content writes for the value beside it, so renaming one breaks the files
  // that use it, and a value added to the enumeration needs a pair here before content can name
  // it.
  TypeRegistry::RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"sky", CameraClearFlags::Sky},
                                                                    {"solidColor", CameraClearFlags::SolidColor},
                                                                    {"depthOnly", CameraClearFlags::DepthOnly},
                                                                    {"nothing", CameraClearFlags::Nothing}});
  TypeRegistry::RegisterEnum<AntialiasingMode>("AntialiasingMode",
                                               {{"none", AntialiasingMode::None}, {"fxaa", AntialiasingMode::FXAA}});
  TypeRegistry::RegisterEnum<LightType>(
      "LightType", {{"directional", LightType::Directional}, {"point", LightType::Point}, {"spot", LightType::Spot}});
  TypeRegistry::RegisterEnum<LightShadows>(
      "LightShadows", {{"none", LightShadows::None}, {"hard", LightShadows::Hard}, {"soft", LightShadows::Soft}});
  // The text is separate from the C++ class name: a class can be renamed without touching content
  // as long as its text stays.
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<LineRenderer>("LineRenderer");
  TypeRegistry::Register<TrailRenderer>("TrailRenderer");
  // The same text that ParticleSystem::TypeName returns; change the two together.
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
  TypeRegistry::Register<SceneEnvironment>("SceneEnvironment");
}

}  // namespace engine
