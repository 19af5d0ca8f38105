/*
 * Describes the pipeline settings to reflection and checks them once loaded; each check reports on
 * its own, so one load can list several faults.
 */
#include "engine/render/RenderPipelineAsset.h"

#include <string>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/AdditionalLights.h"

namespace engine {

void RenderPipelineAsset::Reflect(TypeBuilder<RenderPipelineAsset>& type) {
  type.Field("mainLightShadows", &RenderPipelineAsset::mainLightShadows, true)
      .Field("shadowResolution", &RenderPipelineAsset::shadowResolution, 2048)
      .Field("shadowDistance", &RenderPipelineAsset::shadowDistance, 50.0f)
      .Field("softShadows", &RenderPipelineAsset::softShadows, true)
      .Field("msaaSampleCount", &RenderPipelineAsset::msaaSampleCount, 1)
      .Field("maxAdditionalLights", &RenderPipelineAsset::maxAdditionalLights, 4);
}

void RenderPipelineAsset::OnLoaded(LoadReport& report) {
  // A power of two has a single bit set, so 2048 & 2047 is 0 while 1536 & 1535 is 1024. The lower
  // bound also keeps out 0, which would pass the bit test.
  if (shadowResolution < 64 || shadowResolution > MAX_SHADOW_RESOLUTION ||
      (shadowResolution & (shadowResolution - 1)) != 0)
    report.Fail("shadowResolution", "must be a power of two from 64 to " + std::to_string(MAX_SHADOW_RESOLUTION));
  // Written as a negation so that NaN, for which >= is false, is reported too.
  if (!(shadowDistance >= 0.0f)) report.Fail("shadowDistance", "must be 0 or more");
  if (msaaSampleCount != 1 && msaaSampleCount != 2 && msaaSampleCount != 4 && msaaSampleCount != 8)
    report.Fail("msaaSampleCount", "must be 1, 2, 4 or 8");
  if (maxAdditionalLights < 0 || maxAdditionalLights > AdditionalLights::MAX_PER_OBJECT)
    report.Fail("maxAdditionalLights", "must be from 0 to " + std::to_string(AdditionalLights::MAX_PER_OBJECT));
}

}  // namespace engine
