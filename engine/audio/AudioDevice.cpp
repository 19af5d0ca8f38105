/*
 * Wraps OpenAL so that the rest of the engine handles buffers and voices as plain ids, with 0 for
 * none. One of the two open functions makes a device and its context, MakeCurrent readies the
 * context, and the constructor takes ownership of both. From then on the AL calls act on whichever
 * context is current, not on a member, so the object must be alive while its ids are in use. Sound
 * flows from a clip into a buffer, from there to a voice, and out through the device's own mixing
 * or RenderSamples.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Loopback is an extension, so its functions are looked up at run time; null here makes
// OpenLoopback report that there is no such device.
LPALCLOOPBACKOPENDEVICESOFT LoopbackOpen() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

LPALCRENDERSAMPLESSOFT LoopbackRender() {
  return reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
}

// OpenAL is right-handed.
void ToOpenAl(const Vector3& v, float out[3]) {
  // Only z flips: (1, 2, 3) becomes (1, 2, -3). Directions need the same flip as positions, or
  // left and right would swap.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// One context per device, current for its whole life: the engine has one output at a time.
bool MakeCurrent(ALCdevice* device, ALCcontext* context, std::string& error) {
  // Takes over cleanup on failure: context and device are both released here, so the callers just
  // return null and must not touch them again.
  if (!context || !alcMakeContextCurrent(context)) {
    error = "OpenAL could not make a context on the device";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // These settings belong to the current context, so they can only follow alcMakeContextCurrent. A
  // Doppler factor of 0 keeps movement from shifting pitch.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);
  return true;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenPlayback(const std::string& deviceName, std::string& error) {
  // OpenAL Soft's own error lines would repeat what the warning says; keep them unless asked for.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    error = deviceName.empty() ? "no sound device could be opened"
                               : "the sound device \"" + deviceName + "\" could not be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!MakeCurrent(device, context, error)) return nullptr;
  // Starts from a usable rate in case the query writes nothing; otherwise the device's actual
  // mixing rate replaces it.
  ALCint frequency = AudioClip::DEFAULT_FREQUENCY;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  return std::unique_ptr<AudioDevice>(new AudioDevice(device, context, false, frequency));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int frequency, std::string& error) {
  // Set before the first OpenAL call, which is already made while looking up the loopback
  // function; the last 0 keeps a value the user has set.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  const LPALCLOOPBACKOPENDEVICESOFT open = LoopbackOpen();
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device) {
    error = "OpenAL has no loopback device here";
    return nullptr;
  }
  // No head-related filtering: a recording is plain stereo and the same on every machine.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               frequency,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!MakeCurrent(device, context, error)) return nullptr;
  return std::unique_ptr<AudioDevice>(new AudioDevice(device, context, true, frequency));
}

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, int frequency)
    : device(device), context(context), loopback(loopback), frequency(frequency) {}

AudioDevice::~AudioDevice() {
  // The order matters: a context must not be current when destroyed, and a device can only close
  // once its contexts are gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

std::string AudioDevice::Name() const {
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

uint32_t AudioDevice::CreateBuffer(const AudioClip& clip) {
  if (!clip.HasSamples()) return 0;
  // Clears any error left by an earlier call, so the checks below judge only this buffer.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const std::vector<int16_t>& samples = clip.Samples();
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 values, or 176400 bytes.
  // OpenAL copies the data, so a later SetSamples on the clip does not reach this buffer.
  alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.Frequency());
  if (alGetError() != AL_NO_ERROR) {
    // The id already exists when the upload fails, so it is freed here rather than leaked.
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

// OpenAL refuses to delete a buffer that is still attached to a voice; detach it or delete the
// voice first.
void AudioDevice::DeleteBuffer(uint32_t buffer) {
  const ALuint id = buffer;
  alDeleteBuffers(1, &id);
}

uint32_t AudioDevice::CreateVoice() {
  alGetError();
  ALuint voice = 0;
  alGenSources(1, &voice);
  if (alGetError() != AL_NO_ERROR) return 0;
  return voice;
}

void AudioDevice::DeleteVoice(uint32_t voice) {
  const ALuint id = voice;
  alSourceStop(id);
  alDeleteSources(1, &id);
}

// A buffer of 0 detaches the current one. OpenAL rejects the change while the voice is playing or
// paused, so stop it first.
void AudioDevice::SetBuffer(uint32_t voice, uint32_t buffer) {
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}
void AudioDevice::Play(uint32_t voice) { alSourcePlay(voice); }
void AudioDevice::Pause(uint32_t voice) { alSourcePause(voice); }
void AudioDevice::Stop(uint32_t voice) { alSourceStop(voice); }

AudioDevice::VoiceState AudioDevice::State(uint32_t voice) const {
  // Preset so that a failed query reads as Stopped.
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_INITIAL: return VoiceState::Initial;
    case AL_PLAYING: return VoiceState::Playing;
    case AL_PAUSED: return VoiceState::Paused;
    default: return VoiceState::Stopped;
  }
}

float AudioDevice::Offset(uint32_t voice) const {
  ALfloat seconds = 0.0f;
  alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioDevice::SetOffset(uint32_t voice, float seconds) { alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, seconds)); }
void AudioDevice::SetGain(uint32_t voice, float gain) { alSourcef(voice, AL_GAIN, std::max(0.0f, gain)); }
// OpenAL refuses a pitch of 0 or less; a source slowed to nothing is paused by its owner instead.
void AudioDevice::SetPitch(uint32_t voice, float pitch) { alSourcef(voice, AL_PITCH, std::max(0.01f, pitch)); }
void AudioDevice::SetLooping(uint32_t voice, bool looping) {
  alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void AudioDevice::SetFlat(uint32_t voice) {
  // Relative to the listener at offset zero, the voice moves with the listener, and a rolloff of 0
  // removes any fading. SetPlaced sets the same three properties back, so a voice can switch
  // between the two.
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
}

void AudioDevice::SetPlaced(uint32_t voice, const Vector3& position, float minDistance, float maxDistance) {
  float at[3];
  ToOpenAl(position, at);
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
  alSourcefv(voice, AL_POSITION, at);
  alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
  // With a minimum of 2 and a maximum of 8, gain is full up to 2, 2 / 8 = 0.25 at 8, and stays
  // 0.25 beyond, so a distant voice never fades to silence. The floor keeps the reference distance
  // above zero.
  alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(0.01f, minDistance));
  alSourcef(voice, AL_MAX_DISTANCE, std::max(minDistance, maxDistance));
}

void AudioDevice::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
  float at[3];
  ToOpenAl(position, at);
  alListenerfv(AL_POSITION, at);
  // OpenAL takes forward and up as one array of six values, forward first.
  float orientation[6];
  ToOpenAl(forward, orientation);
  ToOpenAl(up, orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::SetPaused(bool paused) {
  // Pausing the device stops the mixing itself, so voices keep their place and resume where they
  // were.
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    static const auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    static const auto resume =
        reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    if (paused ? pause : resume) (paused ? pause : resume)(device);
    return;
  }
  // Without the extension the voices go on, unheard.
  alListenerf(AL_GAIN, paused ? 0.0f : 1.0f);
}

void AudioDevice::RenderSamples(int16_t* out, size_t frames) {
  // On a playback device this returns with out untouched.
  if (!loopback || frames == 0) return;
  static const LPALCRENDERSAMPLESSOFT render = LoopbackRender();
  render(device, out, static_cast<ALCsizei>(frames));
}

}  // namespace engine
