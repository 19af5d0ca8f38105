/*
 * Connects sources to device voices and clips to device buffers. A source's calls act on its voice
 * at once, and Update then goes over the registered sources each frame to send changed gain, pitch
 * and placement and to notice sounds that ended. Where a source has no voice, its own clock is
 * advanced instead. Voices are recorded in the sources themselves, while buffers are shared per
 * clip and kept here. Render runs Update first and then, for a loopback output, mixes the frame's
 * share of samples.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Set by the constructor and cleared at the end of the destructor; sources look it up on each call
// instead of keeping a pointer.
AudioSystem* currentSystem = nullptr;
// One-shots in flight per source beyond this are dropped: a burst of crashes must not use up every voice.
constexpr size_t MAX_ONE_SHOTS_PER_SOURCE = 8;
}  // namespace

// One clip's samples on the device. The address alone does not identify a clip, since a new one
// may be made where an old one was freed, so the life token must still be valid too. The version
// tells whether the samples have changed since the upload.
struct AudioSystem::ClipBuffer {
  const AudioClip* clip = nullptr;
  std::weak_ptr<const char> life;
  uint64_t version = 0;
  uint32_t buffer = 0;
};

AudioSystem::AudioSystem(const AudioSettings& settings) {
  // Thrown before anything is assigned, so the running system stays current.
  if (currentSystem) throw std::logic_error("An audio system is already running; only one may exist at a time");
  currentSystem = this;
  std::string error;
  switch (settings.output) {
    case AudioOutput::Playback: device = AudioDevice::OpenPlayback(settings.deviceName, error); break;
    case AudioOutput::Loopback: device = AudioDevice::OpenLoopback(settings.loopbackFrequency, error); break;
    case AudioOutput::None: break;
  }
  if (!device && settings.output != AudioOutput::None)
    Log::Warning("Sound: " + error + "; the game runs without sound");
}

AudioSystem::~AudioSystem() {
  // Voices go before buffers, because OpenAL will not delete a buffer that is still attached, and
  // the device goes last because both deletions need it.
  for (AudioSource* source : AudioSource::AllSources()) Release(*source);
  if (device)
    for (const ClipBuffer& entry : buffers) device->DeleteBuffer(entry.buffer);
  buffers.clear();
  device.reset();
  currentSystem = nullptr;
}

AudioSystem* AudioSystem::Current() { return currentSystem; }

bool AudioSystem::IsLoopback() const { return device && device->IsLoopback(); }
int AudioSystem::Frequency() const { return device ? device->Frequency() : 0; }

void AudioSystem::SetPaused(bool value) {
  if (value == paused) return;
  // Update returns early while this is set, so the clocks of sources without a voice stand still
  // along with the device.
  paused = value;
  if (device) device->SetPaused(value);
}

void AudioSystem::Preload(const AudioClip& clip) {
  if (device) BufferOf(clip);
}

// Finds the clip's buffer or uploads one. Callers must have checked that there is a device.
uint32_t AudioSystem::BufferOf(const AudioClip& clip) {
  for (ClipBuffer& entry : buffers) {
    if (entry.clip != &clip || entry.life.expired()) continue;
    if (entry.version == clip.Version()) return entry.buffer;
    // New samples: a buffer in use cannot be refilled, so the clip gets a fresh one (the old goes with its
    // last voice).
    entry.clip = nullptr;
  }
  PurgeBuffers();
  const uint32_t buffer = device->CreateBuffer(clip);
  // A failed upload is not stored, so the next play of the clip tries again; the caller gets 0.
  if (buffer != 0) buffers.push_back({&clip, clip.LifeToken(), clip.Version(), buffer});
  return buffer;
}

// Buffers whose clips are gone or were refilled, once no voice plays them any more.
void AudioSystem::PurgeBuffers() {
  auto stale = [](const ClipBuffer& entry) { return entry.clip == nullptr || entry.life.expired(); };
  if (std::none_of(buffers.begin(), buffers.end(), stale)) return;
  std::vector<uint32_t> inUse;
  for (AudioSource* source : AudioSource::AllSources()) {
    if (source->voice) inUse.push_back(source->voice);
    for (const AudioSource::OneShot& shot : source->oneShots) inUse.push_back(shot.voice);
  }
  // Detaching every voice from the stale buffers first: OpenAL refuses to delete a buffer still attached.
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (!stale(*it)) {
      ++it;
      continue;
    }
    for (AudioSource* source : AudioSource::AllSources()) {
      const AudioClip* own = source->clip.Get();
      if (source->voice && (!own || own == it->clip || it->life.expired())) {
        device->Stop(source->voice);
        device->SetBuffer(source->voice, 0);
      }
    }
    device->DeleteBuffer(it->buffer);
    it = buffers.erase(it);
  }
}

void AudioSystem::StartVoice(AudioSource& source) {
  // GainOf never returns a negative value, so −1 marks the gain as not yet sent and the next
  // update sends it.
  source.appliedGain = -1.0f;
  source.appliedPitch = -1.0f;
  if (!device) return;
  const AudioClip* clip = source.clip.Get();
  // The voice is made at the first play and kept for later ones. If none can be had, the source
  // stays playing on its clock and UpdateSource asks again each frame.
  if (!source.voice) source.voice = device->CreateVoice();
  if (!source.voice) return;
  source.appliedPlacement = -1;
  // OpenAL accepts a different buffer only on a voice that is not playing, so the stop comes
  // first.
  device->Stop(source.voice);
  device->SetBuffer(source.voice, clip ? BufferOf(*clip) : 0);
  device->SetLooping(source.voice, source.loop);
  bool held = false;
  const float gain = GainOf(source, held);
  device->SetGain(source.voice, gain);
  device->SetPitch(source.voice, source.PlayingPitch());
  source.appliedGain = gain;
  source.appliedPitch = source.PlayingPitch();
  ApplyPlacement(source, source.voice, true);
  source.heldByTimeScale = held;
  // Started while time stands still, the voice is fully set up but silent; UpdateVoice plays it
  // once the hold ends.
  if (!held) device->Play(source.voice);
}

void AudioSystem::StopVoices(AudioSource& source) {
  if (!device) return;
  // The source's own voice is kept for the next play, while one-shot voices are given up.
  if (source.voice) device->Stop(source.voice);
  for (const AudioSource::OneShot& shot : source.oneShots) device->DeleteVoice(shot.voice);
  source.oneShots.clear();
}

void AudioSystem::PauseVoice(AudioSource& source) {
  if (device && source.voice) device->Pause(source.voice);
}

void AudioSystem::ResumeVoice(AudioSource& source) {
  // While the time scale holds the source only its state changes; UpdateVoice starts the voice
  // when the hold ends.
  if (device && source.voice && !source.heldByTimeScale) device->Play(source.voice);
}

void AudioSystem::SeekVoice(AudioSource& source, float seconds) {
  if (device && source.voice) device->SetOffset(source.voice, seconds);
}

float AudioSystem::VoiceTime(const AudioSource& source, double fallback) const {
  if (device && source.voice) return device->Offset(source.voice);
  return static_cast<float>(fallback);
}

void AudioSystem::StartOneShot(AudioSource& source, const AudioClip& shot, float volumeScale, float pitchFactor) {
  if (!device || source.oneShots.size() >= MAX_ONE_SHOTS_PER_SOURCE) return;
  const uint32_t buffer = BufferOf(shot);
  if (!buffer) return;
  const uint32_t voice = device->CreateVoice();
  if (!voice) return;
  bool held = false;
  device->SetBuffer(voice, buffer);
  // GainOf also fills held, which decides below whether the shot starts now.
  device->SetGain(voice, GainOf(source, held) * volumeScale);
  device->SetPitch(voice, source.pitch * pitchFactor);
  ApplyPlacement(source, voice, true);
  if (!held) device->Play(voice);
  // The scale is kept because each update recomputes the gain from the source's current volume.
  // Pitch is sent only at the start, so later changes to the source's pitch do not reach a shot in
  // flight.
  source.oneShots.push_back({voice, volumeScale, pitchFactor});
}

void AudioSystem::Release(AudioSource& source) {
  if (device) {
    if (source.voice) device->DeleteVoice(source.voice);
    for (const AudioSource::OneShot& shot : source.oneShots) device->DeleteVoice(shot.voice);
  }
  // Cleared even without a device, so a source that outlives this system holds no voice number
  // from it.
  source.voice = 0;
  source.oneShots.clear();
}

float AudioSystem::GainOf(AudioSource& source, bool& heldByTime) const {
  const AudioMixer* mixer = source.mixer.Get();
  // The group is looked up by name only when the mixer or the name differs from last time. A mixer
  // that becomes null also differs and resets the index to −1, so an index of 0 or more means the
  // mixer is there to be used below.
  if (mixer != source.groupMixer || source.group != source.groupName) {
    source.groupMixer = mixer;
    source.groupName = source.group;
    source.groupIndex = mixer ? mixer->FindGroup(source.group) : -1;
  }
  // A source outside any group is a game sound.
  heldByTime = Time::TimeScale() == 0.0f && (source.groupIndex < 0 || mixer->PausedByTimeScale(source.groupIndex));
  const float groupGain = source.groupIndex >= 0 ? mixer->GroupGain(source.groupIndex) : 1.0f;
  // A negative volume counts as 0. A volume of 0.5 in a group at −20 dB gives 0.5 × 0.1 = 0.05.
  return std::max(0.0f, source.volume) * groupGain;
}

void AudioSystem::ApplyPlacement(AudioSource& source, uint32_t voice, bool force) {
  const int placement = source.spatial ? 1 : 0;
  if (!source.spatial) {
    if (force || source.appliedPlacement != placement) device->SetFlat(voice);
  } else {
    // Sent on every call, since the object may have moved; the flat setting does not depend on
    // position and is sent only on a change or when forced.
    device->SetPlaced(voice, source.GetTransform().Position(), source.minDistance, source.maxDistance);
  }
  // Only the source's own voice is recorded, so starting a one-shot does not mark that voice as up
  // to date.
  if (voice == source.voice) source.appliedPlacement = placement;
}

void AudioSystem::UpdateListener() {
  if (!device) return;
  if (const AudioListener* listener = AudioListener::Active()) {
    const Transform& transform = listener->GetTransform();
    device->SetListener(transform.Position(), transform.Forward(), transform.Up());
  } else {
    device->SetListener(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
  }
}

// Stands in for the device when a source has no voice: moves the clock on by the frame's time
// multiplied by the pitch and ends or wraps the clip.
void AudioSystem::UpdateClock(AudioSource& source, float unscaledDeltaSeconds) const {
  const AudioClip* clip = source.clip.Get();
  const double length = clip ? static_cast<double>(clip->Length()) : 0.0;
  // A missing or empty clip stops at once even when looping; it also keeps fmod from dividing by
  // zero.
  if (length <= 0.0) {
    source.state = AudioSource::PlayState::Stopped;
    source.clock = 0.0;
    return;
  }
  source.clock +=
      static_cast<double>(unscaledDeltaSeconds) * static_cast<double>(std::max(0.0f, source.PlayingPitch()));
  if (source.clock < length) return;
  if (source.loop) {
    // Keeps the overshoot, so the loop stays in time: in a 2 second clip at pitch 2, a clock of
    // 1.8 and a frame of 0.2 give 2.2, which wraps to 0.2. A frame longer than several loops works
    // too.
    source.clock = std::fmod(source.clock, length);
  } else {
    source.state = AudioSource::PlayState::Stopped;
    source.clock = 0.0;
  }
}

void AudioSystem::UpdateSource(AudioSource& source, float unscaledDeltaSeconds) {
  bool held = false;
  const float gain = GainOf(source, held);
  const bool playing = source.state == AudioSource::PlayState::Playing;
  if (device && playing && !source.voice) {
    // Set playing before there was a device to play it (or while no voice was free): it joins in where its
    // clock stands.
    const double at = source.clock;
    StartVoice(source);
    // StartVoice begins at the start of the clip, so the position is set afterwards.
    if (source.voice) device->SetOffset(source.voice, static_cast<float>(at));
  }
  if (!device || !source.voice) {
    // A held source keeps its clock where it is, and one that is paused or stopped is not marked
    // as held.
    source.heldByTimeScale = playing && held;
    if (playing && !held) UpdateClock(source, unscaledDeltaSeconds);
  } else {
    UpdateVoice(source, gain, held);
  }
  // Runs whatever the source's own state is, so one-shots are followed to their end after the main
  // clip has finished.
  if (device) UpdateOneShots(source, gain, held);
}

void AudioSystem::UpdateVoice(AudioSource& source, float gain, bool held) {
  const bool playing = source.state == AudioSource::PlayState::Playing;
  if (gain != source.appliedGain) {
    device->SetGain(source.voice, gain);
    source.appliedGain = gain;
  }
  if (source.PlayingPitch() != source.appliedPitch) {
    device->SetPitch(source.voice, source.PlayingPitch());
    source.appliedPitch = source.PlayingPitch();
  }
  ApplyPlacement(source, source.voice, false);
  if (playing) {
    // The device is called only when the hold begins or ends. A source paused by the game skips
    // this block, so the end of a hold does not start it.
    if (held && !source.heldByTimeScale) device->Pause(source.voice);
    if (!held && source.heldByTimeScale) device->Play(source.voice);
    source.heldByTimeScale = held;
    // Asked after the play above, so a voice just let go is not taken for one that has finished.
    // This is how a source learns that its clip ended on the device.
    if (!held && device->State(source.voice) == AudioDevice::VoiceState::Stopped) {
      source.state = AudioSource::PlayState::Stopped;
      source.clock = 0.0;
    }
  }
}

void AudioSystem::UpdateOneShots(AudioSource& source, float gain, bool held) {
  for (auto it = source.oneShots.begin(); it != source.oneShots.end();) {
    const AudioDevice::VoiceState shotState = device->State(it->voice);
    if (shotState == AudioDevice::VoiceState::Stopped) {
      // Deleting the finished voice also frees one of the source's one-shot places.
      device->DeleteVoice(it->voice);
      it = source.oneShots.erase(it);
      continue;
    }
    device->SetGain(it->voice, gain * it->volumeScale);
    if (held && shotState == AudioDevice::VoiceState::Playing) device->Pause(it->voice);
    if (!held && shotState == AudioDevice::VoiceState::Paused) device->Play(it->voice);
    ApplyPlacement(source, it->voice, false);
    ++it;
  }
}

void AudioSystem::Update(float unscaledDeltaSeconds) {
  if (paused) return;
  UpdateListener();
  for (AudioSource* source : AudioSource::AllSources()) {
    if (!source->IsAttached()) continue;
    // Stopped sources cost nothing more here, unless they still have one-shots to follow.
    if (source->state == AudioSource::PlayState::Stopped && source->oneShots.empty()) continue;
    UpdateSource(*source, unscaledDeltaSeconds);
  }
}

void AudioSystem::RenderLoopback(int16_t* out, size_t frames) {
  if (!IsLoopback()) return;
  device->RenderSamples(out, frames);
  if (record) record(out, frames);
}

void AudioSystem::Render() {
  const float delta = Time::UnscaledDeltaTime();
  Update(delta);
  if (!IsLoopback()) return;
  // A frame's length is seldom a whole number of samples, so the fraction is carried over. At
  // 44100 Hz, frames of 0.0167 s owe 736.47 each: the first two mix 736 and the third 737, which
  // keeps the recording in step with the game.
  owedFrames += static_cast<double>(delta) * static_cast<double>(device->Frequency());
  const auto frames = static_cast<size_t>(owedFrames);
  owedFrames -= static_cast<double>(frames);
  // Two values per frame, left and right.
  mix.resize(frames * 2);
  RenderLoopback(mix.data(), frames);
}

}  // namespace engine
