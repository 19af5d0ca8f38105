/*
 * Creates, counts, copies and reads back offscreen framebuffers. The constructor picks
 * renderbuffers or textures from the kind, attaches them, records whether the GL accepts the
 * result and adds the storage to the shared live totals, which the destructor takes back. Ensure
 * wraps that for callers who keep a target across frames and remakes it when size or kind changes.
 * The copy and read methods bind their own framebuffers and put framebuffer 0 back afterwards, so
 * a caller in the middle of drawing must call Bind again.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

// Render targets are made and destroyed on the GL's thread only.
int liveCount = 0;
size_t liveBytes = 0;

// Bytes a pixel of each attachment takes: RGBA8 colour, 24-bit depth (stored in four bytes).
constexpr size_t COLOR_BYTES = 4;
constexpr size_t DEPTH_BYTES = 4;

}  // namespace

int RenderTarget::LiveCount() { return liveCount; }
size_t RenderTarget::LiveBytes() { return liveBytes; }

// The parameters hide the members of the same name, so this->width and this->height below are the
// sizes already raised to at least 1. A failed framebuffer still yields an object, with complete
// left false; callers have to check IsComplete.
RenderTarget::RenderTarget(int width, int height, RenderTargetKind kind, int requestedSamples)
    : width(std::max(1, width)), height(std::max(1, height)), kind(kind) {
  ++liveCount;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (kind == RenderTargetKind::Multisample) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With a GL maximum of 4, a request for 8 gives 4 and a request for 0 gives 1.
    samples = std::clamp(requestedSamples, 1, std::max(1, static_cast<int>(maxSamples)));
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, this->width, this->height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // The same depth format as the depth textures below: a depth blit needs matching formats, so
    // changing one alone would break ResolveInto and CopyDepthInto.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, this->width, this->height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, buffers);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Must follow the choice of samples, which CountStorage multiplies by.
    CountStorage(COLOR_BYTES + DEPTH_BYTES);
    return;
  }

  // From here on the kind is one of the four texture-backed ones, and samples keeps its initial 1.
  if (kind != RenderTargetKind::Color) {
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, this->width, this->height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (kind == RenderTargetKind::ShadowDepth) {
      // Hardware comparison with bilinear filtering: four taps blended per lookup.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      // A lookup passes where the reference depth is at most the stored one: against a stored
      // 0.45, a reference of 0.40 gives 1 and 0.50 gives 0. Shaders must declare this texture as a
      // shadow sampler for the comparison to apply.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    } else {
      // Depth textures filter only by nearest texel on GL ES.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
  }

  if (HasColor()) {
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, this->width, this->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, buffers);
  } else {
    // Depth-only kinds have nothing at colour attachment 0, so drawing and reading colour are
    // switched off. The framebuffer object remembers both settings, which is why Bind need not
    // repeat them.
    const GLenum none[] = {GL_NONE};
    glDrawBuffers(1, none);
    glReadBuffer(GL_NONE);
  }
  complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A target with one attachment takes four bytes a pixel whether that is colour or depth, so both
  // cases share the last branch.
  CountStorage(kind == RenderTargetKind::ColorAndDepth ? COLOR_BYTES + DEPTH_BYTES : DEPTH_BYTES);
}

// Works from the clamped members and keeps the result in storageBytes, so the destructor subtracts
// exactly what was added. A 1280 x 720 Multisample target with 4 samples counts 1280 * 720 * 4 * 8
// = 29,491,200 bytes. Incomplete targets are counted too, since the figure is what was asked for.
void RenderTarget::CountStorage(size_t bytesPerSample) {
  storageBytes =
      static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(samples) * bytesPerSample;
  liveBytes += storageBytes;
}

// Needs the GL context current, as it deletes GL objects. Names still 0 were never created for
// this kind and are skipped.
RenderTarget::~RenderTarget() {
  --liveCount;
  liveBytes -= storageBytes;
  glDeleteFramebuffers(1, &framebuffer);
  if (colorTexture) glDeleteTextures(1, &colorTexture);
  if (depthTexture) glDeleteTextures(1, &depthTexture);
  if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
  if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
}

// Reads from this target and draws into destination, then binds framebuffer 0 for both, since
// GL_FRAMEBUFFER covers the read and draw bindings together.
void RenderTarget::ResolveInto(const RenderTarget& destination) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer);
  // Sizes match, as a multisample resolve requires; depth can only be copied sample-exact (nearest).
  glBlitFramebuffer(0, 0, width, height, 0, 0, destination.width, destination.height,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves the destination's colour alone, so it also serves destinations of the Depth kind, which
// have none.
void RenderTarget::CopyDepthInto(const RenderTarget& destination) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer);
  glBlitFramebuffer(0, 0, width, height, 0, 0, destination.width, destination.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTarget::Ensure(std::unique_ptr<RenderTarget>& target, int width, int height, RenderTargetKind kind,
                          const char* what) {
  // Clamped as in the constructor, so the comparison below sees equal numbers. Without this a
  // request for 0 x 0 would never match the 1 x 1 target it made and would rebuild it on each
  // call.
  width = std::max(1, width);
  height = std::max(1, height);
  // A target that failed is kept and answers false here, so the GL is not asked again until the
  // size or kind changes.
  if (target && target->width == width && target->height == height && target->kind == kind) return target->complete;
  // Read before the old target is replaced. No target yet counts as complete, so a first failure
  // is logged, while a failure following another stays silent.
  const bool wasComplete = !target || target->complete;
  // The new target is built before the old one is destroyed, so for a moment both hold storage and
  // LiveCount includes both. Pointers and texture names taken from the old target are dead after
  // this.
  target = std::make_unique<RenderTarget>(width, height, kind);
  // Said once: a GL that cannot make it now will not at the next size either.
  if (!target->complete && wasComplete) Log::Error(std::string("The render target for ") + what + " could not be made");
  return target->complete;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
}

// Kinds without colour, and Multisample, whose samples cannot be read directly, give a full-sized
// buffer of zeros rather than an empty one.
std::vector<uint8_t> RenderTarget::ReadPixels() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (!HasColor() || kind == RenderTargetKind::Multisample) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Rows must be packed without padding to fit the buffer. A row 3 pixels wide is 12 bytes, but an
  // alignment of 8 left by other code would stretch it to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads bottom row first.
  const size_t row = static_cast<size_t>(width) * 4;
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 change places, then 1 and 3,
  // and the middle row 2 stays where it is.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
  return pixels;
}

// Nothing is flipped here: in a target 720 high, y = 719 is the row ReadPixels returns first.
void RenderTarget::ReadPixel(int x, int y, uint8_t rgba[4]) const {
  // Zeroed first, so a position outside the target or a kind that cannot be read gives transparent
  // black.
  rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
  if (!HasColor() || kind == RenderTargetKind::Multisample || x < 0 || y < 0 || x >= width || y >= height) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine
