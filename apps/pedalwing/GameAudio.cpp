/*
 * Chooses where a run's sound goes, synthesises the clips while keeping a loading bar alive, and,
 * for a recording, streams the mix into a WAV file. The constructor adds the audio system, Open
 * attaches the writer to it, and Finish detaches the writer and closes the file.
 */
#include "apps/pedalwing/GameAudio.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace pedalwing {
namespace {
// How often the loading bar is redrawn while the workers synthesise.
constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(15);

// Recording is tested first, so it takes the loopback output even when the run is windowed.
engine::AudioSettings SettingsFor(bool windowed, bool recording) {
  engine::AudioSettings settings;
  settings.output = recording  ? engine::AudioOutput::Loopback
                    : windowed ? engine::AudioOutput::Playback
                               : engine::AudioOutput::None;
  return settings;
}
}  // namespace

// audible reads the member recording, so recording has to stay declared before it in the class.
GameAudio::GameAudio(engine::Engine& engine, bool windowed, std::optional<std::filesystem::path> recordingPath)
    : engine(&engine), recording(std::move(recordingPath)), audible(windowed || recording.has_value()) {
  system = &engine.AddSystem<engine::AudioSystem>(SettingsFor(windowed, recording.has_value()));
}

// Covers runs that end without calling Finish; after a completed Finish the file is no longer open
// and this does nothing.
GameAudio::~GameAudio() {
  std::string ignored;
  Finish(ignored);
}

bool GameAudio::Open(std::string& error) {
  if (!recording) return true;
  if (!system->IsLoopback()) {
    error = "the sound could not be recorded: OpenAL has no loopback device here";
    return false;
  }
  if (!wav.Open(*recording, 2, system->Frequency(), error)) return false;
  // The callback keeps this object's address, so the object must stay alive and in place until
  // Finish removes the callback.
  system->SetRecorder([this](const int16_t* samples, size_t frames) { wav.Append(samples, frames); });
  return true;
}

void GameAudio::Synthesise(const engine::AssetRegistry& content, const std::function<void(float)>& progress) {
  if (!audible) return;
  const auto started = std::chrono::steady_clock::now();
  engine::ClipSynthesis synthesis(content);
  while (!synthesis.Done()) {
    synthesis.Pump(engine->Tasks());
    // Sleeps only when the queue had nothing to run, so finished work is picked up without delay.
    if (engine::MainThreadQueue::Drain() == 0 && !synthesis.Done()) {
      if (progress) progress(synthesis.Progress());
      std::this_thread::sleep_for(PROGRESS_INTERVAL);
    }
  }
  if (progress) progress(1.0f);
  const double milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  engine::Log::Message(fmt::format("Sound: {} clips synthesised in {:.0f} ms", synthesis.ClipCount(), milliseconds));
}

void GameAudio::SetPaused(bool paused) { system->SetPaused(paused); }

bool GameAudio::Finish(std::string& error) {
  if (!wav.IsOpen()) return true;
  // Detached before the file closes, so that no samples reach a closed writer.
  system->SetRecorder({});
  // Length is frames over frequency: 96000 frames at 48000 Hz print as 2.00 s.
  const uint64_t frames = wav.FramesWritten();
  const int frequency = wav.Frequency();
  if (!wav.Close(error)) return false;
  std::printf("audio: %s (%.2f s, 16-bit stereo, %d Hz)\n", recording->string().c_str(),
              static_cast<double>(frames) / frequency, frequency);
  return true;
}

}  // namespace pedalwing
