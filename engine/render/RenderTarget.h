#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// What a render target holds besides its size.
enum class RenderTargetKind {
  ColorAndDepth,  // a colour texture and a depth texture that passes can sample
  ShadowDepth,    // depth only, sampled with comparison (shadow maps)
};

// An offscreen framebuffer. The renderer draws each frame into one and copies it to the screen, so passes can
// read the frame's colour and depth and screenshots read exactly what was shown.
class RenderTarget {
 public:
  RenderTarget(int width, int height, RenderTargetKind kind = RenderTargetKind::ColorAndDepth);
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

  // Binds it for drawing, with the viewport over all of it.
  void Bind() const;
  // RGBA8 pixels, top row first (as image files store them).
  std::vector<uint8_t> ReadPixels() const;
  // One pixel, x from the left and y from the bottom, as GL counts.
  void ReadPixel(int x, int y, uint8_t rgba[4]) const;

 private:
  int width;
  int height;
  RenderTargetKind kind;
  unsigned framebuffer = 0;
  unsigned colorTexture = 0;
  unsigned depthTexture = 0;
  bool complete = false;
};

}  // namespace engine
