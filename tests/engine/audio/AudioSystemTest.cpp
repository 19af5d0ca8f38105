/*
 * Plays generated sine tones through the AudioSystem and measures the mixed samples: level, peak,
 * pitch and balance between the ears. The fixture renders to memory through OpenAL's loopback
 * output, so sound advances only as far as a test asks for and no sound hardware is involved. Its
 * helpers first update the system, which passes changed source and mixer settings on, and then
 * render a stretch of time. The last test instead asks for a playback device that does not exist
 * and checks the clocks that sources keep without one.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/Signals.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using audio_test::Channel;
using audio_test::Peak;
using audio_test::Rms;

constexpr int RATE = 44100;
constexpr float SETTLE_SECONDS = 0.05f;
// OpenAL's output dithers: silence is within a bit of zero.
constexpr float SILENCE = 2.0f / 32767.0f;

class AudioSystemTest : public testing_support::HeadlessFixture {
 protected:
  AudioSystemTest() {
    engine::AudioSettings settings;
    settings.output = engine::AudioOutput::Loopback;
    settings.loopbackFrequency = RATE;
    audio = &engine->AddSystem<engine::AudioSystem>(settings);
    // A tone of 441 Hz at amplitude 0.5, two seconds long. At 44100 Hz one period is exactly 100
    // samples.
    audio_test::FillSine(tone, 441.0f, 0.5f, 2.0f);
    // Each group has a name, a parent, a level in decibels and a flag for following the game's
    // time scale. Interface has the flag off, so it keeps sounding at time scale zero.
    mixer.groups = {
        {"Master", "", 0.0f, true}, {"Effects", "Master", 0.0f, true}, {"Interface", "Master", 0.0f, false}};
    // "Volume" drives Master, the parent of both other groups, so it scales them together.
    mixer.exposedParameters = {{"Volume", "Master"}};
    std::string problem;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(mixer.Rebuild(problem)) << problem;
  }

  engine::AudioSource& Source(const char* name, const char* group = "Effects") {
    auto& source = Create(name).AddComponent<engine::AudioSource>();
    source.clip = &tone;
    source.mixer = &mixer;
    source.group = group;
    return source;
  }

  // Brings the voices up to date, then mixes the next seconds.
  std::vector<int16_t> Mix(float seconds) {
    // The zero step passes settings on without adding time; playback moves on only through the
    // rendering below. What happens during that rendering, such as a clip ending, is seen at the
    // next update.
    audio->Update(0.0f);
    // Samples are interleaved left and right, while RenderLoopback counts frames: 0.25 s is 11025
    // frames and 22050 samples.
    std::vector<int16_t> out(static_cast<size_t>(seconds * RATE) * 2);
    audio->RenderLoopback(out.data(), out.size() / 2);
    return out;
  }
  // OpenAL takes a change (volume, pause) up at its next update and ramps to it, within a few milliseconds.
  std::vector<int16_t> Settled(float seconds) {
    // The ramp falls into this discarded stretch, so the returned samples hold only the new level.
    Mix(SETTLE_SECONDS);
    return Mix(seconds);
  }

  engine::AudioSystem* audio = nullptr;
  engine::AudioClip tone;
  engine::AudioMixer mixer;
};

TEST_F(AudioSystemTest, AFlatSineComesOutAtItsPitchAndLevel) {
  ASSERT_TRUE(audio->HasDevice());
  engine::AudioSource& source = Source("Tone");
  source.Play();
  // Left and right come from two successive half seconds, which is fine for a steady tone. With
  // the quarter second at double pitch below, the test uses 1.5 s of the 2 s clip, so it needs no
  // loop.
  const std::vector<float> left = Channel(Mix(0.5f), 0);
  const std::vector<float> right = Channel(Mix(0.5f), 1);
  EXPECT_NEAR(audio_test::ZeroCrossingFrequency(left, RATE), 441.0f, 1.0f);
  // A flat mono source is centred: the same in both ears, a few decibels under the clip's own level.
  const float level = Rms(left);
  EXPECT_NEAR(Rms(right), level, 0.01f);
  // A sine of amplitude 0.5 has an RMS of 0.5 * 0.7071, about 0.354. Centring may cost up to half
  // of that but must not add to it.
  EXPECT_GT(level, 0.5f * 0.7071f * 0.5f);
  EXPECT_LE(level, 0.5f * 0.7071f + 0.01f);

  source.pitch = 2.0f;
  EXPECT_NEAR(audio_test::ZeroCrossingFrequency(Channel(Mix(0.25f), 0), RATE), 882.0f, 2.0f);
}

TEST_F(AudioSystemTest, VolumeGroupsAndTheExposedParameterScaleInDecibels) {
  engine::AudioSource& source = Source("Tone");
  source.loop = true;
  source.Play();
  const float full = Rms(Channel(Mix(0.25f), 0));
  // Later levels are divided by this one, so a silent start has to end the test here.
  ASSERT_GT(full, 0.1f);
  source.volume = 0.5f;
  EXPECT_NEAR(Rms(Channel(Settled(0.25f), 0)) / full, 0.5f, 0.02f);
  // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5. With the source's own volume of 0.5 the
  // result is a quarter of the full level.
  ASSERT_TRUE(mixer.SetFloat("Volume", -6.0206f));
  EXPECT_NEAR(Rms(Channel(Settled(0.25f), 0)) / full, 0.25f, 0.02f);
  ASSERT_TRUE(mixer.SetFloat("Volume", engine::AudioMixer::SILENT_DECIBELS));
  EXPECT_LT(Peak(Channel(Settled(0.25f), 0)), SILENCE);
  // Silence by volume is not a stop: the source keeps running unheard.
  EXPECT_TRUE(source.IsPlaying());
  // An unknown parameter name is refused, and the value set through "Volume" stays as it was.
  EXPECT_FALSE(mixer.SetFloat("Loudness", 0.0f));
  float volume = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("Volume", volume));
  EXPECT_EQ(volume, engine::AudioMixer::SILENT_DECIBELS);
}

TEST_F(AudioSystemTest, PlacedSourcesFadeWithDistanceAndSitOnTheirSide) {
  engine::SceneObject& ears = Create("Listener");
  ears.AddComponent<engine::AudioListener>();
  ears.GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
  engine::AudioSource& source = Source("Placed");
  source.loop = true;
  source.spatial = true;
  source.minDistance = 1.0f;
  source.maxDistance = 100.0f;
  source.Play();
  // Moves the one looping source, drops the transition and returns the left and right levels at
  // the new place.
  auto levelAt = [&](const engine::Vector3& position) {
    source.GetTransform().SetPosition(position);
    Mix(0.05f);  // the panning settles
    const std::vector<int16_t> mixed = Mix(0.25f);
    return std::make_pair(Rms(Channel(mixed, 0)), Rms(Channel(mixed, 1)));
  };
  // Both points lie beyond minDistance, where the gain is 1 / distance: 1/2 at 2 m and 1/8 at 8 m.
  // The two ears are added so that panning does not affect the ratio.
  const auto [nearLeft, nearRight] = levelAt(engine::Vector3(0.0f, 0.0f, 2.0f));
  const auto [farLeft, farRight] = levelAt(engine::Vector3(0.0f, 0.0f, 8.0f));
  // Inverse distance: four times as far, a quarter of the level.
  EXPECT_NEAR((farLeft + farRight) / (nearLeft + nearRight), 0.25f, 0.03f);
  // The camera's +x is the right of the screen.
  const auto [rightLeft, rightRight] = levelAt(engine::Vector3(3.0f, 0.0f, 0.0f));
  EXPECT_GT(rightRight, 2.0f * rightLeft);
  const auto [leftLeft, leftRight] = levelAt(engine::Vector3(-3.0f, 0.0f, 0.0f));
  EXPECT_GT(leftLeft, 2.0f * leftRight);
}

TEST_F(AudioSystemTest, TimeScaleZeroHoldsGameSoundsButNotTheInterface) {
  engine::AudioSource& game = Source("Game", "Effects");
  game.loop = true;
  game.Play();
  Mix(0.5f);
  engine::Time::SetTimeScale(0.0f);
  EXPECT_LT(Peak(Channel(Settled(0.25f), 0)), SILENCE);
  EXPECT_TRUE(game.IsPlaying());
  // Read after the settling mix, once the pause has taken hold; an earlier reading could still
  // move.
  const float heldAt = game.Time();
  Mix(0.25f);
  EXPECT_FLOAT_EQ(game.Time(), heldAt);

  engine::AudioSource& click = Source("Click", "Interface");
  click.Play();
  // The game source is still held, so whatever is heard here comes from the click.
  EXPECT_GT(Peak(Channel(Settled(0.25f), 0)), 0.1f);

  engine::Time::SetTimeScale(1.0f);
  Mix(0.25f);
  // A quarter second was mixed; the margin leaves room for the resume to take effect.
  EXPECT_GT(game.Time(), heldAt + 0.2f);
}

TEST_F(AudioSystemTest, PauseResumesWhereItWasAndStopRewinds) {
  engine::AudioSource& source = Source("Tone");
  source.Play();
  Mix(0.5f);
  source.Pause();
  const float pausedAt = source.Time();
  EXPECT_NEAR(pausedAt, 0.5f, 0.02f);
  EXPECT_LT(Peak(Channel(Settled(0.25f), 0)), SILENCE);
  EXPECT_TRUE(source.IsPaused());
  source.UnPause();
  Mix(0.25f);
  // Settled() mixed 0.3 s during the pause. None of it may count, so the position goes on from
  // pausedAt.
  EXPECT_NEAR(source.Time(), pausedAt + 0.25f, 0.02f);
  // The clip ends and the source stops by itself.
  Mix(1.5f);
  // The clip had about 1.25 s left, so it ran out within the last mix. This update is where the
  // source learns of it and rewinds.
  audio->Update(0.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSystemTest, OneShotsOverlapTheSourcesOwnClip) {
  engine::AudioSource& source = Source("Tone");
  engine::AudioClip quiet;
  audio_test::FillSine(quiet, 441.0f, 0.25f, 0.5f);
  source.PlayOneShot(quiet);
  // Both shots start at the same mix, so their samples add up in phase.
  source.PlayOneShot(quiet);
  // Two in phase: the level of one clip at twice the amplitude.
  const float both = Peak(Channel(Mix(0.2f), 0));
  // Stop() has to end the running one-shots too, or the next shot would not be measured alone.
  source.Stop();
  EXPECT_LT(Peak(Channel(Settled(0.1f), 0)), SILENCE);
  source.PlayOneShot(quiet);
  const float one = Peak(Channel(Mix(0.2f), 0));
  EXPECT_NEAR(both / one, 2.0f, 0.05f);
  // IsPlaying() speaks of the source's own clip, which was never started; a sounding one-shot does
  // not count.
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSystemTest, ADisabledSourceRefusesToPlayWithAWarningAndDisablingStopsIt) {
  engine::AudioSource& source = Source("Tone");
  source.loop = true;
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(Peak(Channel(Settled(0.1f), 0)), SILENCE);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioSource on \"Tone\" cannot play while it is disabled"));
}

TEST(AudioWithoutDevice, AMissingDeviceWarnsOnceAndSourcesKeepTheirClocksWhichHoldWhilePaused) {
  // The capture must exist before the system is added, since the warning is raised while the
  // device is being opened.
  engine::LogCapture log;
  engine::Engine engine;
  engine::AudioSettings settings;
  settings.output = engine::AudioOutput::Playback;
  settings.deviceName = "Pedalwing test: no such sound device";
  auto& audio = engine.AddSystem<engine::AudioSystem>(settings);
  EXPECT_FALSE(audio.HasDevice());
  ASSERT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning)[0],
            "Sound: the sound device \"Pedalwing test: no such sound device\" could not be opened; the game runs "
            "without sound");

  engine::AudioClip tone;
  audio_test::FillSine(tone, 441.0f, 0.5f, 1.0f);
  auto& source = engine.Scenes().ActiveScene().CreateObject("Tone").AddComponent<engine::AudioSource>();
  source.clip = &tone;
  source.Play();
  // 15 frames of 1/30 s are half of the one-second clip. With no device to report a position, the
  // clock advances by frame time.
  engine.RunFrames(15, 1.0f / 30.0f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.5f, 0.001f);
  // In the background the sound holds where it is.
  audio.SetPaused(true);
  engine.RunFrames(30, 1.0f / 30.0f);
  EXPECT_NEAR(source.Time(), 0.5f, 0.001f);
  audio.SetPaused(false);
  // 15 frames would land on the clip's end exactly, where rounding decides; the sixteenth carries
  // the clock clearly past it.
  engine.RunFrames(16, 1.0f / 30.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
