#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/ClipSynthesis.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "tests/game/audio/GameplayAudioFixture.h"

namespace audio_test {
namespace {

// A short ride recorded through the loopback device with the synthesised clips, as --record-audio does.
class RecordedFlightTest : public GameplayAudioFixture {
 protected:
  engine::AudioOutput Output() const override { return engine::AudioOutput::Loopback; }
  bool Synthesised() const override { return true; }
  virtual bool SoundOn() const { return true; }

  void BeforeBuild() override {
    GameplayAudioFixture::BeforeBuild();
    game::PrefsManager::SaveBool(game::Constants::KEY_AUDIO, SoundOn());
    engine::ClipSynthesis::RunToEnd(registry, engine->Tasks());
    audio->SetRecorder([this](const int16_t* samples, size_t frames) {
      recorded.insert(recorded.end(), samples, samples + 2 * frames);
    });
  }

  // Pedals off and engages the propeller: every loop and the music have a part in it.
  void Ride() {
    controls->SetGoForwardPressed(true);
    Frames(120);
    bike->TogglePropulsionMode(false);
    Frames(60);
  }

  float Peak() const {
    int peak = 0;
    for (const int16_t sample : recorded) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return static_cast<float>(peak) / 32767.0f;
  }
  float Rms() const {
    double sum = 0.0;
    for (const int16_t sample : recorded) sum += static_cast<double>(sample) * sample;
    return recorded.empty() ? 0.0f
                            : static_cast<float>(std::sqrt(sum / static_cast<double>(recorded.size())) / 32767.0);
  }

  std::vector<int16_t> recorded;
};

class MutedFlightTest : public RecordedFlightTest {
 protected:
  bool SoundOn() const override { return false; }
};

TEST_F(RecordedFlightTest, ARecordedRideIsHeardWithoutClipping) {
  ASSERT_TRUE(audio->IsLoopback());
  Ride();
  // Six seconds at the fixed frame step, and the scene's own first frames.
  EXPECT_GE(recorded.size() / 2, static_cast<size_t>(6.0f * static_cast<float>(audio->Frequency())));
  EXPECT_GT(Rms(), 0.02f);
  EXPECT_LT(Peak(), 0.99f);
}

TEST_F(MutedFlightTest, ARideWithTheSoundOffIsSilent) {
  Ride();
  ASSERT_FALSE(recorded.empty());
  EXPECT_LT(Peak(), 2.0f / 32767.0f);
}

}  // namespace
}  // namespace audio_test
