/*
 * Keeps each source's playing state and clock, and passes every change on to the current audio
 * system if there is one. The state is set here first, so a source behaves the same with no system
 * at all. Every source enters a shared registry when constructed and leaves it when destroyed, and
 * the audio system walks that list each frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/RandomStream.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
// Holds plain pointers and owns none of them. Being local to the function, the list exists before
// the first source that needs it.
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}

// Its own stream: a sound's pitch must not shift the game's random draws (a seeded run repeats exactly
// with sound or without).
float DrawPitchFactor(float variation) {
  static RandomStream stream(0);
  // Returns before drawing, so sounds without variation do not advance the stream. A variation of
  // 0.1 gives a factor from 0.9 to 1.1.
  if (variation <= 0.0f) return 1.0f;
  return stream.Range(1.0f - variation, 1.0f + variation);
}
}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
  // The voices go back to the device while the source's record of them still exists.
  if (AudioSystem* system = AudioSystem::Current()) system->Release(*this);
  auto& sources = Registry();
  sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

const std::vector<AudioSource*>& AudioSource::AllSources() { return Registry(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
  using S = AudioSource;
  // These defaults repeat the initial values in the class; change both together.
  type.Field("clip", &S::clip)
      .Field("mixer", &S::mixer)
      .Field("group", &S::group)
      .Field("playOnAwake", &S::playOnAwake, false)
      .Field("loop", &S::loop, false)
      .Field("volume", &S::volume, 1.0f)
      .Field("pitch", &S::pitch, 1.0f)
      .Field("pitchVariation", &S::pitchVariation, 0.0f)
      .Field("spatial", &S::spatial, false)
      .Field("minDistance", &S::minDistance, 1.0f)
      .Field("maxDistance", &S::maxDistance, 500.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    WarnDisabled();
    return;
  }
  state = PlayState::Playing;
  clock = 0.0;
  heldByTimeScale = false;
  // Drawn before StartVoice, which reads the factor through PlayingPitch.
  pitchFactor = DrawPitchFactor(pitchVariation);
  if (AudioSystem* system = AudioSystem::Current()) system->StartVoice(*this);
}

void AudioSource::Stop() {
  state = PlayState::Stopped;
  clock = 0.0;
  heldByTimeScale = false;
  if (AudioSystem* system = AudioSystem::Current()) system->StopVoices(*this);
}

void AudioSource::Pause() {
  if (state != PlayState::Playing) return;
  AudioSystem* system = AudioSystem::Current();
  // Copies the device's position into the clock, or keeps the clock when no voice plays the
  // source.
  if (system) clock = system->VoiceTime(*this, clock);
  state = PlayState::Paused;
  if (system) system->PauseVoice(*this);
}

void AudioSource::UnPause() {
  if (state != PlayState::Paused) return;
  state = PlayState::Playing;
  if (AudioSystem* system = AudioSystem::Current()) system->ResumeVoice(*this);
}

void AudioSource::PlayOneShot(AudioClip& shot, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    WarnDisabled();
    return;
  }
  // One-shots live only as device voices: state and clock are not touched, so IsPlaying does not
  // report them.
  if (AudioSystem* system = AudioSystem::Current())
    system->StartOneShot(*this, shot, volumeScale, DrawPitchFactor(pitchVariation));
}

void AudioSource::WarnDisabled() const {
  const std::string name = IsAttached() ? "\"" + GetSceneObject().Name() + "\"" : "an object not yet made";
  Log::Warning("AudioSource on " + name + " cannot play while it is disabled");
}

float AudioSource::Time() const {
  if (state == PlayState::Stopped) return 0.0f;
  if (AudioSystem* system = AudioSystem::Current()) return system->VoiceTime(*this, clock);
  return static_cast<float>(clock);
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* playing = clip.Get();
  const float length = playing ? playing->Length() : 0.0f;
  // Without a clip the length is 0, so the clock goes to 0. In a 3 second clip, asking for 5 gives
  // 3 and asking for −1 gives 0.
  clock = std::clamp(seconds, 0.0f, length);
  if (AudioSystem* system = AudioSystem::Current()) system->SeekVoice(*this, static_cast<float>(clock));
}

}  // namespace engine
