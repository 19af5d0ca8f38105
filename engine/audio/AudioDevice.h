#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class AudioClip;

// The OpenAL Soft output: a device with its context, made current while it lives; every AL call of the
// engine goes through here. A playback device mixes on OpenAL's own thread; a loopback device mixes only when
// asked, on the caller's thread, into 16-bit stereo at the frequency it was opened with.
//
// Positions are in the engine's world (left-handed: +z away from a camera whose +x is to the right); they are
// mirrored onto OpenAL's right-handed space here.
class AudioDevice {
 public:
  enum class VoiceState { Initial, Playing, Paused, Stopped };

  // Null, with the reason, when no such device can be opened. An empty name is the system's default.
  static std::unique_ptr<AudioDevice> OpenPlayback(const std::string& deviceName, std::string& error);
  static std::unique_ptr<AudioDevice> OpenLoopback(int frequency, std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsLoopback() const { return loopback; }
  int Frequency() const { return frequency; }
  std::string Name() const;

  // 0 when the clip has no samples or OpenAL refused them.
  uint32_t CreateBuffer(const AudioClip& clip);
  void DeleteBuffer(uint32_t buffer);

  // A voice is one OpenAL source; 0 when none is left.
  uint32_t CreateVoice();
  void DeleteVoice(uint32_t voice);
  void SetBuffer(uint32_t voice, uint32_t buffer);
  void Play(uint32_t voice);
  void Pause(uint32_t voice);
  void Stop(uint32_t voice);
  VoiceState State(uint32_t voice) const;
  // Seconds into the buffer.
  float Offset(uint32_t voice) const;
  void SetOffset(uint32_t voice, float seconds);
  void SetGain(uint32_t voice, float gain);
  void SetPitch(uint32_t voice, float pitch);
  void SetLooping(uint32_t voice, bool looping);
  // Flat (heard the same wherever the listener is) or placed in the world, fading from minDistance to
  // maxDistance with the inverse-distance law.
  void SetFlat(uint32_t voice);
  void SetPlaced(uint32_t voice, const Vector3& position, float minDistance, float maxDistance);

  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);
  // Holds the whole output (the game is in the background) or lets it go on.
  void SetPaused(bool paused);

  // Loopback only: mixes the next frames into out (frames × 2 values).
  void RenderSamples(int16_t* out, size_t frames);

 private:
  AudioDevice(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int frequency);

  ALCdevice_struct* device;
  ALCcontext_struct* context;
  bool loopback;
  int frequency;
};

}  // namespace engine
