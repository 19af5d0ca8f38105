#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/render/RenderPipelineAsset.h"

namespace engine {

class LoadReport;
template <class T>
class TypeBuilder;

// The game's quality levels as content, lowest first, and the one to start with: what the app hands to
// QualitySettings when it starts ({"asset": "QualityLevels", "fields": {"levels": [...], "defaultLevel": 1}}).
class QualityLevels : public DataAsset {
 public:
  std::vector<Ref<RenderPipelineAsset>> levels;
  int defaultLevel = 0;

  static void Reflect(TypeBuilder<QualityLevels>& type);
  void OnLoaded(LoadReport& report) override;
};

}  // namespace engine
