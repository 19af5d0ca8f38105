#pragma once
#include <string>

#include "engine/reflect/DataAsset.h"

namespace engine {

template <class T>
class TypeBuilder;

// A switch for an optional step of the frame (light shafts, say), as content: the pass that does the step
// holds a reference and runs only while the feature is active; game code switches it (by quality level).
class RenderFeature : public DataAsset {
 public:
  std::string name;
  bool isActive = true;

  bool IsActive() const { return isActive; }
  void SetActive(bool active) { isActive = active; }

  static void Reflect(TypeBuilder<RenderFeature>& type);
};

}  // namespace engine
