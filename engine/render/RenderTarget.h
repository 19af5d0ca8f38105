#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// What a render target holds besides its size.
enum class RenderTargetKind {
  ColorAndDepth,  // a colour texture and a depth texture that passes can sample
  ShadowDepth,    // depth only, sampled with comparison (shadow maps)
  Multisample,    // colour and depth with several samples a pixel, for smooth edges; resolved into a
                  // ColorAndDepth target before anything reads it
  Color,          // a colour texture alone (a pass's scratch picture, a reduced-size mask)
  Depth,          // a depth texture alone, sampled as plain values (a copy of a camera's depth for a pass)
};

// An offscreen framebuffer. The renderer draws each frame into one and copies it to the screen, so passes can
// read the frame's colour and depth and screenshots read exactly what was shown.
class RenderTarget {
 public:
  // samples only matters for Multisample (clamped to what the GL offers).
  RenderTarget(int width, int height, RenderTargetKind kind = RenderTargetKind::ColorAndDepth, int samples = 4);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  RenderTargetKind Kind() const { return kind; }
  bool IsComplete() const { return complete; }
  unsigned Framebuffer() const { return framebuffer; }
  unsigned ColorTexture() const { return colorTexture; }
  unsigned DepthTexture() const { return depthTexture; }
  int Samples() const { return samples; }

  // Binds it for drawing, with the viewport over all of it.
  void Bind() const;
  // Copies colour and depth into another target of the same size (the resolve of a Multisample target).
  void ResolveInto(const RenderTarget& destination) const;
  // Copies only the depth into another target of the same size that has one (a Depth copy of a camera's
  // target, multisampled or not).
  void CopyDepthInto(const RenderTarget& destination) const;
  bool HasColor() const { return kind != RenderTargetKind::ShadowDepth && kind != RenderTargetKind::Depth; }
  bool HasDepth() const { return kind != RenderTargetKind::Color; }

  // Makes target a kind target of that size unless it already is one; false (logged once as what) when the GL
  // cannot make it. Passes keep their scratch targets this way across frames.
  static bool Ensure(std::unique_ptr<RenderTarget>& target, int width, int height, RenderTargetKind kind,
                     const char* what);
  // RGBA8 pixels, top row first (as image files store them).
  std::vector<uint8_t> ReadPixels() const;
  // One pixel, x from the left and y from the bottom, as GL counts.
  void ReadPixel(int x, int y, uint8_t rgba[4]) const;

  // The render targets alive now and the bytes of GL storage they asked for (colour and depth, every
  // sample), for memory checks: what resizes leave behind.
  static int LiveCount();
  static size_t LiveBytes();

 private:
  void CountStorage(size_t bytesPerSample);

  int width;
  int height;
  RenderTargetKind kind;
  unsigned framebuffer = 0;
  unsigned colorTexture = 0;
  unsigned depthTexture = 0;
  unsigned colorBuffer = 0;  // Multisample: renderbuffers instead of textures
  unsigned depthBuffer = 0;
  int samples = 1;
  bool complete = false;
  size_t storageBytes = 0;
};

}  // namespace engine
