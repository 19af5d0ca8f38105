#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/reflect/DataAsset.h"

namespace engine {

// The game's mixer, a file {"mixer": {"groups": [...], "exposedParameters": {"Volume": "Master"}}}: a tree of
// groups (music, effects, ambience, interface under a master) and named parameters, each driving one group's
// volume in decibels at run time. Sources name their group; their volume is multiplied by the gains of that
// group and its ancestors.
class AudioMixer : public DataAsset {
 public:
  // At or below this a group is silent.
  static constexpr float SILENT_DECIBELS = -80.0f;

  std::vector<AudioMixerGroup> groups;
  // Parameter name → the group whose volume it sets.
  std::map<std::string, std::string> exposedParameters;

  static void Reflect(TypeBuilder<AudioMixer>& type);
  void OnLoaded(LoadReport& report) override;
  // For mixers made in code: checks the groups and parameters and takes the groups' volumes as the current
  // ones. False, with the reason, when a parent or a parameter's group is unknown or a name repeats.
  bool Rebuild(std::string& problem);

  // −1 when there is no such group.
  int FindGroup(std::string_view name) const;
  // The linear gain of the group and all its ancestors (1 at 0 dB, 0 at −80 dB).
  float GroupGain(int group) const;
  bool PausedByTimeScale(int group) const;

  // Sets an exposed parameter, in decibels. False when the mixer exposes no parameter of that name.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

  static float DecibelsToGain(float decibels);

 private:
  bool Check(std::string& field, std::string& problem) const;

  std::vector<int> parents;
  std::vector<float> currentVolumes;
};

}  // namespace engine
