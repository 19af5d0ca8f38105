/*
 * Maps each render texture to the GL targets behind it and brings them up to date when they are
 * asked for. For and Resolved both go through EntryFor, which makes or resizes the resolved
 * target; For then adds a multisampled one if wanted. The pointers handed out belong to the entry,
 * so they should be fetched anew for each use and not kept across a resize or Evict.
 */
#include "engine/render/RenderTextureTargets.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct RenderTextureTargets::Entry {
  std::weak_ptr<const char> life;
  std::unique_ptr<RenderTarget> resolved;
  std::unique_ptr<RenderTarget> multisample;
  int requestedSamples = 0;  // what multisample was made for (the GL may give fewer)
  bool reported = false;
};

// Defined here, where Entry is complete, because the map's unique_ptr must be able to delete it.
RenderTextureTargets::RenderTextureTargets() = default;
RenderTextureTargets::~RenderTextureTargets() = default;

// Making a target leaves framebuffer 0 bound and the viewport at the texture's size, so callers
// bind their own target afterwards.
RenderTextureTargets::Entry& RenderTextureTargets::EntryFor(const RenderTexture& texture) {
  std::unique_ptr<Entry>& entry = entries[texture.InstanceId()];
  if (!entry) {
    entry = std::make_unique<Entry>();
    entry->life = texture.LifeToken();
  }
  const int width = texture.Width(), height = texture.Height();
  if (!entry->resolved || entry->resolved->Width() != width || entry->resolved->Height() != height) {
    // The multisampled target must match the resolved one in size to be resolved into it, so it
    // goes too and For makes it again.
    entry->multisample.reset();
    entry->resolved = std::make_unique<RenderTarget>(width, height, RenderTargetKind::ColorAndDepth);
    if (entry->resolved->IsComplete()) {
      // A picture no camera has drawn yet shows nothing, rather than whatever the memory held.
      entry->resolved->Bind();
      glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (!entry->reported) {
      Log::Error("Render texture '" + texture.Path() + "' (" + std::to_string(width) + " x " + std::to_string(height) +
                 ") could not be made; cameras drawing into it are skipped");
      entry->reported = true;
    }
  }
  return *entry;
}

RenderTarget* RenderTextureTargets::Resolved(const RenderTexture& texture) {
  Entry& entry = EntryFor(texture);
  return entry.resolved->IsComplete() ? entry.resolved.get() : nullptr;
}

RenderTextureTargets::Targets RenderTextureTargets::For(const RenderTexture& texture, bool allowMultisample) {
  Entry& entry = EntryFor(texture);
  Targets targets;
  if (!entry.resolved->IsComplete()) return targets;
  targets.draw = targets.resolved = entry.resolved.get();
  const int samples = texture.Samples();
  if (!allowMultisample || samples <= 1) return targets;
  // Compares the request, not what the GL gave. If 8 were asked for and 4 given, comparing with
  // the target's own Samples() would remake it on each call.
  if (!entry.multisample || entry.requestedSamples != samples) {
    entry.multisample =
        std::make_unique<RenderTarget>(texture.Width(), texture.Height(), RenderTargetKind::Multisample, samples);
    entry.requestedSamples = samples;
    if (!entry.multisample->IsComplete())
      Log::Warning("Render texture '" + texture.Path() + "': antialiasing is unavailable");
  }
  // A failed multisampled target stays in the entry, which stops further attempts at that sample
  // count; drawing then goes straight to the resolved target.
  if (entry.multisample->IsComplete()) targets.draw = entry.multisample.get();
  return targets;
}

// Erasing an entry destroys its targets and so deletes GL objects: call it on the GL's thread.
// erase returns the next iterator, hence no increment in that branch.
void RenderTextureTargets::Evict() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second->life.expired()) it = entries.erase(it);
    else ++it;
  }
}

}  // namespace engine
