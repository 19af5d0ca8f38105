#pragma once
#include "engine/reflect/DataAsset.h"

namespace engine {

class LoadReport;
template <class T>
class TypeBuilder;

// A picture a camera draws into instead of the screen (Camera::targetTexture), shown by the interface
// (RawImage) or by whatever samples it. Authored as {"renderTexture": {"width": 512, "height": 512}} or made in
// code. The asset is only its description: the renderer keeps the GPU side (colour, depth and, with
// antiAliasing above 1, a multisampled copy resolved after each draw), made on first use and remade when the
// size changes.
class RenderTexture : public DataAsset {
 public:
  static constexpr int MAX_SIZE = 8192;

  RenderTexture() = default;
  RenderTexture(int width, int height, int antiAliasing = 1);

  // Pixels; 1 to MAX_SIZE.
  int width = 256;
  int height = 256;
  // Samples per pixel: 1, 2, 4 or 8 (what the GL offers at most).
  int antiAliasing = 1;

  int Width() const;
  int Height() const;
  int Samples() const;
  float Aspect() const { return static_cast<float>(Width()) / static_cast<float>(Height()); }

  static void Reflect(TypeBuilder<RenderTexture>& type);
  void OnLoaded(LoadReport& report) override;
};

}  // namespace engine
