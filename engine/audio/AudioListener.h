#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, on the main camera: placed sources are heard from its position and facing. The
// first active one counts; without one the listener stands at the origin looking along +z.
class AudioListener : public Component {
 public:
  AudioListener();
  ~AudioListener() override;
  std::string TypeName() const override { return "AudioListener"; }

  // The first listener on an active object, or null.
  static AudioListener* Active();
};

}  // namespace engine
