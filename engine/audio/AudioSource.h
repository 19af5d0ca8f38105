#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class AudioClip;
class AudioMixer;

// Plays a clip from its object: flat (the same everywhere, for music, the interface and the flight's mix) or
// placed in the world and heard from the listener, fading with distance. Its volume is scaled by its mixer
// group. It plays while active and enabled: disabling it stops it. Without an audio system (or a sound
// device) it keeps its playing state and playback time all the same, so nothing that asks it can tell.
class AudioSource : public Behaviour {
 public:
  Ref<AudioClip> clip;
  Ref<AudioMixer> mixer;
  // A group of the mixer; an unknown name plays at the source's own volume.
  std::string group;
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  // Each play draws its pitch from pitch × [1 − variation, 1 + variation].
  float pitchVariation = 0.0f;
  bool spatial = false;
  // Placed sources: full volume up to minDistance, then falling inversely with distance up to maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  AudioSource();
  ~AudioSource() override;
  std::string TypeName() const override { return "AudioSource"; }
  static void Reflect(TypeBuilder<AudioSource>& type);

  void OnEnable() override;
  void OnDisable() override;

  // From the start of the clip (again, if it was playing). Refused, with a warning, while disabled.
  void Play();
  void Stop();
  // Holds the playback where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays another clip once over whatever this source plays, at its volume × volumeScale.
  void PlayOneShot(AudioClip& shot, float volumeScale = 1.0f);

  bool IsPlaying() const { return state == PlayState::Playing; }
  bool IsPaused() const { return state == PlayState::Paused; }
  // Seconds into the clip; 0 when stopped.
  float Time() const;
  void SetTime(float seconds);
  // The pitch the current play uses (the variation drawn).
  float PlayingPitch() const { return pitch * pitchFactor; }

  // Every source, attached or not (the audio system picks the live ones).
  static const std::vector<AudioSource*>& AllSources();

 private:
  friend class AudioSystem;
  void WarnDisabled() const;
  enum class PlayState { Stopped, Playing, Paused };
  struct OneShot {
    uint32_t voice = 0;
    float volumeScale = 1.0f;
    float pitchFactor = 1.0f;
  };

  PlayState state = PlayState::Stopped;
  float pitchFactor = 1.0f;
  // Playback time kept here when no device plays the source.
  double clock = 0.0;
  // Held because the game's time scale is 0 and its group stops with it.
  bool heldByTimeScale = false;
  uint32_t voice = 0;
  std::vector<OneShot> oneShots;
  // What the voice was last given, so unchanged values are not sent again.
  float appliedGain = -1.0f;
  float appliedPitch = -1.0f;
  int appliedPlacement = -1;
  // The group's index in the mixer it was found in.
  const AudioMixer* groupMixer = nullptr;
  std::string groupName;
  int groupIndex = -1;
};

}  // namespace engine
