/*
 * Fills the type registry with the render library's enum, asset types and file kinds, then hands
 * over to the component registration. The strings are the names content uses, so renaming one
 * breaks the files that mention it.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/EnvironmentProfile.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/ModelPart.h"
#include "engine/render/ModelRecipe.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void RegisterRenderTypes() {
  // Maps the shape names written in model recipes to their enum values; a new ModelShape needs a
  // line here before content can name it.
  TypeRegistry::RegisterEnum<ModelShape>("ModelShape", {{"box", ModelShape::Box},
                                                        {"wedge", ModelShape::Wedge},
                                                        {"cylinder", ModelShape::Cylinder},
                                                        {"cone", ModelShape::Cone},
                                                        {"sphere", ModelShape::Sphere},
                                                        {"capsule", ModelShape::Capsule},
                                                        {"extrude", ModelShape::Extrude},
                                                        {"lathe", ModelShape::Lathe}});
  TypeRegistry::Register<ModelRecipe>("ModelRecipe");
  // The second string repeats the name the type was registered under just above, so the two must
  // change together. The first is the key a file uses, as in {"renderTexture": {"width": 512}}.
  TypeRegistry::RegisterFileKind("model", "ModelRecipe");
  TypeRegistry::Register<RenderTexture>("RenderTexture");
  TypeRegistry::RegisterFileKind("renderTexture", "RenderTexture");
  TypeRegistry::Register<MaterialAsset>("MaterialAsset");
  TypeRegistry::RegisterFileKind("material", "MaterialAsset");
  // These four get a type name but no file kind of their own here.
  TypeRegistry::Register<RenderPipelineAsset>("RenderPipelineAsset");
  TypeRegistry::Register<RenderFeature>("RenderFeature");
  TypeRegistry::Register<QualityLevels>("QualityLevels");
  TypeRegistry::Register<EnvironmentProfile>("EnvironmentProfile");
  RegisterRenderComponentTypes();
}

}  // namespace engine
