/*
 * Describes a render texture as plain data and checks it on load. The public fields hold whatever
 * was authored or set in code, while Width, Height and Samples turn them into values that can be
 * used to make targets, so other code should read the methods.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
bool ValidSamples(int samples) { return samples == 1 || samples == 2 || samples == 4 || samples == 8; }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int antiAliasing)
    : width(width), height(height), antiAliasing(antiAliasing) {}

int RenderTexture::Width() const { return std::clamp(width, 1, MAX_SIZE); }
int RenderTexture::Height() const { return std::clamp(height, 1, MAX_SIZE); }
// Falls back to no antialiasing instead of rounding: 3 gives 1, not 2 or 4.
int RenderTexture::Samples() const { return ValidSamples(antiAliasing) ? antiAliasing : 1; }

void RenderTexture::Reflect(TypeBuilder<RenderTexture>& type) {
  type.Field("width", &RenderTexture::width, 256)
      .Field("height", &RenderTexture::height, 256)
      .Field("antiAliasing", &RenderTexture::antiAliasing, 1);
}

// Tests the raw fields, since Width() would already have turned a 0 into 1 and hidden the mistake.
void RenderTexture::OnLoaded(LoadReport& report) {
  const std::string range = " must be from 1 to " + std::to_string(MAX_SIZE);
  if (width < 1 || width > MAX_SIZE) report.Fail("width", "the width" + range);
  if (height < 1 || height > MAX_SIZE) report.Fail("height", "the height" + range);
  if (!ValidSamples(antiAliasing)) report.Fail("antiAliasing", "antiAliasing must be 1, 2, 4 or 8");
}

}  // namespace engine
