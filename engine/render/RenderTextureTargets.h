#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class RenderTarget;
class RenderTexture;

// The GPU side of render textures, kept by the renderer by each texture's instance id: the target cameras
// draw into and sampling reads, and a multisampled one in front of it for textures with antialiasing. Made on
// first use, remade when the texture's size or samples change, dropped once the texture is gone (Evict).
class RenderTextureTargets {
 public:
  struct Targets {
    RenderTarget* draw = nullptr;      // where a camera draws (the multisampled target when there is one)
    RenderTarget* resolved = nullptr;  // what is read and sampled; draw's contents go here after each camera
  };

  RenderTextureTargets();
  ~RenderTextureTargets();
  RenderTextureTargets(const RenderTextureTargets&) = delete;
  RenderTextureTargets& operator=(const RenderTextureTargets&) = delete;

  // Without multisampling when allowMultisample is false (passes that read the camera's colour mid-frame).
  // Null targets when the GL cannot make them (logged once per texture).
  Targets For(const RenderTexture& texture, bool allowMultisample);
  // The texture's resolved target, made (cleared to transparent black) when needed; null when it cannot be.
  RenderTarget* Resolved(const RenderTexture& texture);
  void Evict();
  size_t Count() const { return entries.size(); }

 private:
  struct Entry;
  Entry& EntryFor(const RenderTexture& texture);
  std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries;
};

}  // namespace engine
