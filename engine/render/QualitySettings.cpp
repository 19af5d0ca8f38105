/*
 * Keeps one list of levels for the whole process and an index into it, shared by all the functions
 * here. The index is −1 exactly when the list is empty and otherwise in range; SetLevels and
 * SetQualityLevel keep that rule, and CurrentPipeline relies on it when it indexes the list.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/RenderPipelineAsset.h"

namespace engine {
namespace {
struct State {
  std::vector<Ref<RenderPipelineAsset>> levels;
  int current = -1;
};
State& Current() {
  static State state;
  return state;
}
}  // namespace

void QualitySettings::SetLevels(std::vector<Ref<RenderPipelineAsset>> levels, int initialLevel) {
  State& state = Current();
  state.levels = std::move(levels);
  // Empty is handled first because std::clamp needs an upper bound no lower than 0. With three
  // levels, 7 becomes 2 and −4 becomes 0.
  state.current = state.levels.empty() ? -1 : std::clamp(initialLevel, 0, static_cast<int>(state.levels.size()) - 1);
}

// Copies the asset's list, so later edits to the asset go unseen until Configure runs again.
void QualitySettings::Configure(const QualityLevels& levels) { SetLevels(levels.levels, levels.defaultLevel); }

const std::vector<Ref<RenderPipelineAsset>>& QualitySettings::Levels() { return Current().levels; }

bool QualitySettings::SetQualityLevel(int index) {
  State& state = Current();
  if (index >= 0 && index < static_cast<int>(state.levels.size())) {
    state.current = index;
    return true;
  }
  if (state.levels.empty())
    Log::Warning(fmt::format("QualitySettings: there is no quality level {} (no levels are set)", index));
  else
    Log::Warning(fmt::format("QualitySettings: there is no quality level {} (levels 0 to {}); level {} stays", index,
                             state.levels.size() - 1, state.current));
  return false;
}

int QualitySettings::GetQualityLevel() { return Current().current; }

RenderPipelineAsset* QualitySettings::CurrentPipeline() {
  const State& state = Current();
  return state.current < 0 ? nullptr : state.levels[static_cast<size_t>(state.current)].Get();
}

void QualitySettings::Reset() { Current() = State(); }

}  // namespace engine
