#pragma once
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "game/audio/GameplayAudioManager.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace audio_test {

// The flight scene (on flat ground) with the shipped gameplay audio prefab, and an audio system of the output
// the test asks for. Without synthesis, every source plays a short tone instead of its clip, so playing
// states and clocks behave as they do in the game.
class GameplayAudioFixture : public bicycle_test::FlightFixture {
 protected:
  static constexpr const char* PREFAB = "prefabs/audio/GameplayAudio";

  bool WithWorld() const override { return false; }
  virtual engine::AudioOutput Output() const { return engine::AudioOutput::None; }
  virtual bool Synthesised() const { return false; }

  void BeforeBuild() override {
    engine::AudioSettings settings;
    settings.output = Output();
    audio = &engine->AddSystem<engine::AudioSystem>(settings);
  }

  void SetUp() override {
    FlightFixture::SetUp();
    if (HasFatalFailure()) return;
    const auto* prefab = registry.Find<engine::Prefab>(PREFAB);
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab);
    manager = object ? object->GetComponent<game::GameplayAudioManager>() : nullptr;
    ASSERT_NE(manager, nullptr);
    if (!Synthesised()) {
      std::vector<int16_t> samples(static_cast<size_t>(TONE_SECONDS * RATE));
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 220.0 * static_cast<double>(i) / RATE));
      tone.SetSamples(1, RATE, std::move(samples));
      for (engine::AudioSource* source : object->GetComponentsInChildren<engine::AudioSource>()) {
        source->clip = &tone;
        if (source->playOnAwake) source->Play();
      }
    }
    Steps(1);
  }

  engine::AudioSource& Source(const engine::Ref<engine::AudioSource>& source) {
    EXPECT_NE(source.Get(), nullptr);
    return *source.Get();
  }
  engine::AudioSource& Music() { return Source(manager->musicSource); }

  static constexpr int RATE = 44100;
  static constexpr float TONE_SECONDS = 30.0f;
  engine::AudioSystem* audio = nullptr;
  game::GameplayAudioManager* manager = nullptr;
  engine::AudioClip tone;
};

}  // namespace audio_test
