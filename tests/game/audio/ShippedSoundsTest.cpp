/*
 * Loads the shipped content, synthesises its clips and measures the samples of each listed cue and
 * piece. The types are registered before the directory is loaded, and synthesis comes after
 * loading because it works on the clips in the registry. A clip has to be loud enough on average
 * and may not touch full scale; a piece must also have its expected channels and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/WorkerTasks.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/core/ContentTypes.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace {

// The cues the game plays, by clip.
constexpr const char* CUES[] = {
    "sounds/flight/Wind",     "sounds/flight/Gravel", "sounds/flight/Pedaling", "sounds/flight/Propeller",
    "sounds/flight/Ambience", "sounds/flight/Crash",  "sounds/flight/FallOff",  "sounds/ui/Click",
    "sounds/shed/Flashlight", "sounds/shed/Door",     "sounds/shed/Pencil",     "sounds/shed/Construction",
    "sounds/shed/Meow1",      "sounds/shed/Meow2",    "sounds/shed/Meow3",      "sounds/shed/Mimbel"};
// The flight's piece in stereo; the shed's in mono, as it plays from the gramophone's horn in the room.
constexpr std::pair<const char*, int> PIECES[] = {{"music/Flight", 2}, {"music/Shed", 1}};
// A minute at least before a piece repeats.
constexpr double SHORTEST_PIECE_SECONDS = 60.0;

TEST(ShippedSoundsTest, EveryCueAndPieceIsHeardAndNoneClips) {
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = registry.LoadDirectory(bicycle_test::ContentDirectory());
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  engine::WorkerTasks tasks;
  engine::ClipSynthesis::RunToEnd(registry, tasks);

  auto check = [](const engine::AudioClip& clip) {
    // A failed ASSERT leaves only this lambda, so the remaining clips are still checked. It also
    // keeps an empty clip from reaching the division by the sample count.
    ASSERT_TRUE(clip.HasSamples()) << clip.Path();
    double sum = 0.0;
    int peak = 0;
    size_t fullScale = 0;
    for (const int16_t sample : clip.Samples()) {
      sum += static_cast<double>(sample) * sample;
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
      // Both negative ends count, as a clamped sample may stop at either.
      if (sample == 32767 || sample == -32767 || sample == -32768) ++fullScale;
    }
    const double rms = std::sqrt(sum / static_cast<double>(clip.Samples().size())) / 32767.0;
    // The root mean square is a share of full scale: a steady level of 328 gives 328 / 32767, just
    // above 0.01, and passes.
    EXPECT_GT(rms, 0.01) << clip.Path();
    EXPECT_EQ(fullScale, 0u) << clip.Path();
  };
  for (const char* cue : CUES) {
    const auto* recipe = registry.Find<engine::SoundRecipe>(cue);
    // Here a failed ASSERT ends the whole test, as a missing clip could not be dereferenced.
    ASSERT_NE(recipe, nullptr) << cue;
    check(*recipe);
  }
  for (const auto& [name, channels] : PIECES) {
    const auto* piece = registry.Find<engine::MusicScore>(name);
    ASSERT_NE(piece, nullptr) << name;
    check(*piece);
    EXPECT_EQ(piece->Channels(), channels) << name;
    EXPECT_GE(piece->PieceLength(), SHORTEST_PIECE_SECONDS) << name;
  }
}

}  // namespace
