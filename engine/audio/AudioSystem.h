#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class AudioClip;
class AudioDevice;
class AudioSource;

// How the engine's sound leaves the machine.
enum class AudioOutput {
  // The system's sound device (OpenAL mixes on its own thread). None there: one warning, then silence.
  Playback,
  // Mixed into memory each frame for the frame's length, for recordings and tests; nothing is heard.
  Loopback,
  // No output at all; sources keep their state and clocks.
  None,
};

struct AudioSettings {
  AudioOutput output = AudioOutput::Playback;
  // Playback: the device to open; empty for the system's default.
  std::string deviceName;
  // Loopback: the mix's sample frequency.
  int loopbackFrequency = 44100;
};

// Plugs sound into the frame loop. At the end of each frame (after LateUpdate) it brings every live source's
// voice up to date (volume × its mixer group, pitch, placement, the listener) and holds the game's sounds
// while the time scale is 0; a loopback output then mixes the frame's length of sound and hands it to the
// recorder. The sound device is optional: without one the game runs silent, and sources still play, pause
// and finish on their own clocks. One exists at a time, as Current().
class AudioSystem : public EngineSystem {
 public:
  // Receives each loopback mix: frames × 2 interleaved 16-bit values.
  using Recorder = std::function<void(const int16_t* samples, size_t frames)>;

  explicit AudioSystem(const AudioSettings& settings = AudioSettings());
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();

  bool HasDevice() const { return device != nullptr; }
  bool IsLoopback() const;
  // The output's sample frequency (0 without a device).
  int Frequency() const;

  // Gives a clip's samples to the device ahead of its first play: a long piece would stall that frame.
  void Preload(const AudioClip& clip);
  void SetRecorder(Recorder recorder) { record = std::move(recorder); }
  // Loopback: mixes the next frames now, into out (frames × 2 values), and hands them to the recorder.
  void RenderLoopback(int16_t* out, size_t frames);
  // The whole output held while the game is in the background, every voice where it was.
  void SetPaused(bool paused);
  // The per-frame update (Render calls it with the frame's unscaled time; tests may call it directly).
  void Update(float unscaledDeltaSeconds);

  void Render() override;

 private:
  friend class AudioSource;
  struct ClipBuffer;

  // What AudioSource asks of its voices.
  void StartVoice(AudioSource& source);
  void StopVoices(AudioSource& source);
  void PauseVoice(AudioSource& source);
  void ResumeVoice(AudioSource& source);
  void SeekVoice(AudioSource& source, float seconds);
  float VoiceTime(const AudioSource& source, double fallback) const;
  void StartOneShot(AudioSource& source, const AudioClip& shot, float volumeScale, float pitchFactor);
  void Release(AudioSource& source);

  uint32_t BufferOf(const AudioClip& clip);
  void PurgeBuffers();
  float GainOf(AudioSource& source, bool& heldByTime) const;
  void UpdateListener();
  void UpdateSource(AudioSource& source, float unscaledDeltaSeconds);
  void UpdateVoice(AudioSource& source, float gain, bool held);
  void UpdateOneShots(AudioSource& source, float gain, bool held);
  void UpdateClock(AudioSource& source, float unscaledDeltaSeconds) const;
  void ApplyPlacement(AudioSource& source, uint32_t voice, bool force);

  std::unique_ptr<AudioDevice> device;
  std::vector<ClipBuffer> buffers;
  Recorder record;
  std::vector<int16_t> mix;
  double owedFrames = 0.0;
  bool paused = false;
};

}  // namespace engine
