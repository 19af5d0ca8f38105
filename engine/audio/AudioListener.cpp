/*
 * Keeps listeners in one shared list from construction to destruction and finds the one that
 * hears.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::vector<AudioListener*>& Registry() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

AudioListener::AudioListener() { Registry().push_back(this); }

AudioListener::~AudioListener() {
  auto& listeners = Registry();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

AudioListener* AudioListener::Active() {
  // The list keeps construction order, so when several qualify the oldest wins; null means none is
  // attached and active.
  for (AudioListener* listener : Registry())
    if (listener->IsAttached() && listener->GetSceneObject().ActiveInHierarchy()) return listener;
  return nullptr;
}

}  // namespace engine
