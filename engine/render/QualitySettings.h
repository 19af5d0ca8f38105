#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class QualityLevels;
class RenderPipelineAsset;

// The quality levels of the run and the current one, whose render pipeline asset the renderer reads every
// frame (shadow map size and distance, samples per pixel, additional lights per object). The app hands it the
// levels from content at start; game code picks one. Without levels (tests, tools) CurrentPipeline is null and
// the renderer keeps its own settings. A level that is not in the list is refused with a warning and the
// current level stays.
class QualitySettings {
 public:
  QualitySettings() = delete;

  // Replaces the levels and makes initialLevel current (clamped into the list).
  static void SetLevels(std::vector<Ref<RenderPipelineAsset>> levels, int initialLevel);
  static void Configure(const QualityLevels& levels);
  static const std::vector<Ref<RenderPipelineAsset>>& Levels();
  static int LevelCount() { return static_cast<int>(Levels().size()); }

  // False, with a warning and nothing changed, for an index outside the list.
  static bool SetQualityLevel(int index);
  // −1 without levels.
  static int GetQualityLevel();
  // Null without levels (or once the level's asset is gone).
  static RenderPipelineAsset* CurrentPipeline();

  // No levels (tests, scene changes of tools).
  static void Reset();
};

}  // namespace engine
