/*
 * Holds the game's mixer as a list of groups and turns it into gains that sources multiply into
 * their volume. Loading or Rebuild first runs Check, then fills two arrays that run parallel to
 * groups: the index of the parent and the volume in force. GroupGain walks those arrays, while
 * SetFloat and GetFloat reach one volume through an exposed parameter. The loaded groups keep
 * their own volumes, so run-time changes last until the next Rebuild.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AudioMixer::Reflect(TypeBuilder<AudioMixer>& type) {
  type.Field("groups", &AudioMixer::groups).Field("exposedParameters", &AudioMixer::exposedParameters);
}

void AudioMixer::OnLoaded(LoadReport& report) {
  std::string field;
  std::string problem;
  if (!Check(field, problem)) {
    report.Fail(field, problem);
    return;
  }
  // Check has just passed on the same data, so Rebuild cannot fail here and its message is not
  // needed.
  std::string unused;
  Rebuild(unused);
}

bool AudioMixer::Check(std::string& field, std::string& problem) const {
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string at = "groups[" + std::to_string(i) + "]";
    if (groups[i].name.empty()) {
      field = at + ".name";
      problem = "a group needs a name";
      return false;
    }
    bool parentFound = groups[i].parent.empty();
    // Only earlier groups are searched, so a group naming itself or a later one as parent is
    // refused. This order rules out cycles, which GroupGain relies on to end.
    for (size_t j = 0; j < i; ++j) {
      if (groups[j].name == groups[i].name) {
        field = at + ".name";
        problem = "a second group named \"" + groups[i].name + "\"";
        return false;
      }
      if (groups[j].name == groups[i].parent) parentFound = true;
    }
    if (!parentFound) {
      field = at + ".parent";
      problem = "no group \"" + groups[i].parent + "\" before this one";
      return false;
    }
  }
  for (const auto& [name, group] : exposedParameters) {
    if (FindGroup(group) < 0) {
      field = "exposedParameters." + name;
      problem = "no group \"" + group + "\"";
      return false;
    }
  }
  return true;
}

bool AudioMixer::Rebuild(std::string& problem) {
  std::string field;
  if (!Check(field, problem)) {
    problem = field + ": " + problem;
    return false;
  }
  // Reached only after Check passes, so a failed Rebuild leaves the previous parents and volumes
  // in force.
  parents.assign(groups.size(), -1);
  currentVolumes.assign(groups.size(), 0.0f);
  for (size_t i = 0; i < groups.size(); ++i) {
    parents[i] = groups[i].parent.empty() ? -1 : FindGroup(groups[i].parent);
    currentVolumes[i] = groups[i].volume;
  }
  return true;
}

int AudioMixer::FindGroup(std::string_view name) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return static_cast<int>(i);
  return -1;
}

float AudioMixer::GroupGain(int group) const {
  // Gains multiply where decibels would add: a group at −20 dB under a master at −20 dB gives 0.1
  // × 0.1 = 0.01. A negative or too large index skips the loop and gives 1.
  float gain = 1.0f;
  // Parents come earlier in the list, so the walk always ends.
  for (int at = group; at >= 0 && at < static_cast<int>(currentVolumes.size()); at = parents[static_cast<size_t>(at)])
    gain *= DecibelsToGain(currentVolumes[static_cast<size_t>(at)]);
  return gain;
}

bool AudioMixer::PausedByTimeScale(int group) const {
  return group >= 0 && group < static_cast<int>(groups.size()) && groups[static_cast<size_t>(group)].pausedByTimeScale;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  const auto found = exposedParameters.find(std::string(parameter));
  if (found == exposedParameters.end()) return false;
  const int group = FindGroup(found->second);
  // The size test covers groups added to the list since the last Rebuild, which have no current
  // volume yet.
  if (group < 0 || static_cast<size_t>(group) >= currentVolumes.size()) return false;
  currentVolumes[static_cast<size_t>(group)] = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  const auto found = exposedParameters.find(std::string(parameter));
  if (found == exposedParameters.end()) return false;
  const int group = FindGroup(found->second);
  // On every false return the caller's decibels stay untouched.
  if (group < 0 || static_cast<size_t>(group) >= currentVolumes.size()) return false;
  decibels = currentVolumes[static_cast<size_t>(group)];
  return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The formula alone would still give 0.0001 at −80 dB; the cut makes it true silence.
  if (decibels <= SILENT_DECIBELS) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
