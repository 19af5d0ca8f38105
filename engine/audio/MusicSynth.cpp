/*
 * Turns a list of timed notes into 16-bit samples. Render first synthesises the kit sounds, then
 * adds each note into three float buffers of equal length: left, right and a mono send for the
 * room. The room reads the finished send and adds its tail to left and right, so it has to run
 * after the last note. For a loop, what lies past the end is then folded onto the start, and only
 * after that does each sample pass through gain, limiter and rounding.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/audio/InstrumentVoice.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/Reverb.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

// Beyond the last note: room for the longest release and the reverb to die away.
constexpr double TAIL_SLACK_SECONDS = 0.5;
// Velocities this close share one rendering of a note.
constexpr float VELOCITY_STEPS = 32.0f;
// The notes take this share of the progress; the room and the limiter the rest.
constexpr float NOTES_SHARE = 0.8f;
// The limiter leaves everything below this level alone and bends what is above smoothly towards full scale.
constexpr float LIMIT_KNEE = 0.7f;

// The curve leaves the straight part at the knee with slope 1, so there is no corner. An input of
// 1.0 gives over = 1 and 0.7 + 0.3 * tanh(1), about 0.928. As tanh stays within 1, the result
// stays within [-1, 1], which the conversion to 16 bits relies on.
float Limit(float x) {
  const float magnitude = std::fabs(x);
  if (magnitude <= LIMIT_KNEE) return x;
  const float over = (magnitude - LIMIT_KNEE) / (1.0f - LIMIT_KNEE);
  return std::copysign(LIMIT_KNEE + (1.0f - LIMIT_KNEE) * std::tanh(over), x);
}

// All three buffers must have the same length: Add checks its bounds against left alone.
struct Mix {
  std::vector<float> left;
  std::vector<float> right;
  std::vector<float> send;

  void Add(const std::vector<float>& samples, size_t start, float gain, float pan, float reverb) {
    // Constant power across the stereo field.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    // The factor √2 brings the centre back to unity: pan 0 gives an angle of π/4, where cosine and
    // sine are both 0.707, so l and r equal gain. Hard left gives 1.414 and 0.
    const float l = gain * std::cos(angle) * 1.41421356f;
    const float r = gain * std::sin(angle) * 1.41421356f;
    const float s = gain * reverb;
    // A start past the end gives 0 instead of wrapping the unsigned difference, and samples that
    // run over the end are cut.
    const size_t count = std::min(samples.size(), left.size() > start ? left.size() - start : 0);
    for (size_t i = 0; i < count; ++i) {
      left[start + i] += samples[i] * l;
      right[start + i] += samples[i] * r;
      send[start + i] += samples[i] * s;
    }
  }
};

double LongestRelease(const MusicDefinition& definition) {
  double longest = 0.0;
  for (const auto& [name, instrument] : definition.instruments) longest = std::max(longest, 2.0 * instrument.release);
  return longest;
}

}  // namespace

std::vector<int16_t> MusicSynth::Render(const MusicRenderInput& input, std::atomic<float>* progress) {
  const MusicDefinition& definition = input.definition;
  const int rate = definition.sampleRate;
  const auto frames = static_cast<size_t>(std::llround(input.pieceSeconds * rate));
  const double tailSeconds = LongestRelease(definition) + static_cast<double>(definition.reverb.decay) +
                             static_cast<double>(definition.reverb.predelay) + TAIL_SLACK_SECONDS;
  const size_t total = frames + static_cast<size_t>(tailSeconds * rate);
  Mix mix{std::vector<float>(total, 0.0f), std::vector<float>(total, 0.0f), std::vector<float>(total, 0.0f)};

  std::map<std::string, std::map<std::string, std::vector<float>>> kitSamples;
  for (const auto& [instrument, sounds] : input.kits) {
    for (const auto& [drum, sound] : sounds) {
      SoundDefinition atRate = sound;
      // Add mixes sample for sample, so a sound kept at another rate would change its pitch and
      // length.
      atRate.sampleRate = rate;
      kitSamples[instrument][drum] = SoundSynth::Render(atRate);
    }
  }
  std::map<std::tuple<std::string, int, size_t, int>, std::vector<float>> rendered;
  for (size_t n = 0; n < input.notes.size(); ++n) {
    const MusicNote& note = input.notes[n];
    const MusicPart& part = definition.parts[static_cast<size_t>(note.part)];
    const MusicInstrument& instrument = definition.instruments.at(part.instrument);
    const auto start = static_cast<size_t>(std::llround(note.start * rate));
    const float gain = instrument.gain * part.gain;
    if (instrument.kind == InstrumentKind::Kit) {
      const auto& sounds = kitSamples[part.instrument];
      const auto sound = sounds.find(note.drum);
      if (sound != sounds.end()) mix.Add(sound->second, start, gain * note.velocity, instrument.pan, instrument.reverb);
    } else {
      const auto gate = static_cast<size_t>(std::llround(note.gate * rate));
      // Velocity 0.8 becomes level 26 and sounds as 26/32 = 0.8125. Both the voice and the gain
      // below use the rounded value, so a shared rendering does not depend on which note asked
      // first.
      const int level = static_cast<int>(std::lround(note.velocity * VELOCITY_STEPS));
      const auto key = std::make_tuple(part.instrument, note.pitch, gate, level);
      auto found = rendered.find(key);
      if (found == rendered.end()) {
        const float velocity = static_cast<float>(level) / VELOCITY_STEPS;
        // The number of renderings so far is part of the seed, so reordering the notes can change
        // the noise of a voice.
        const int32_t seed = definition.seed + note.pitch * 131 + static_cast<int32_t>(rendered.size());
        found = rendered.emplace(key, InstrumentVoice::Render(instrument, note.pitch, velocity, note.gate, rate, seed))
                    .first;
      }
      mix.Add(found->second, start, gain * static_cast<float>(level) / VELOCITY_STEPS, instrument.pan,
              instrument.reverb);
    }
    if (progress && (n % 64 == 0))
      progress->store(NOTES_SHARE * static_cast<float>(n) / static_cast<float>(input.notes.size()));
  }
  rendered.clear();

  Reverb room(definition.reverb, rate);
  room.Process(mix.send.data(), mix.left.data(), mix.right.data(), total);
  mix.send = {};
  if (definition.loop) {
    // What still rings at the end sounds again over the start, as it will when the piece repeats.
    for (size_t i = frames; i < total; ++i) {
      // With 100 frames and a total of 130, sample 100 lands on 0 and sample 129 on 29.
      mix.left[i - frames] += mix.left[i];
      mix.right[i - frames] += mix.right[i];
    }
  }
  const size_t kept = definition.loop ? frames : total;
  auto toPcm = [&definition](float sample) {
    return static_cast<int16_t>(std::lround(Limit(sample * definition.gain) * 32767.0f));
  };
  std::vector<int16_t> pcm;
  if (definition.channels == 1) {
    pcm.resize(kept);
    // Averaging keeps a centred part at its own gain, since both sides carry it in full.
    for (size_t i = 0; i < kept; ++i) pcm[i] = toPcm(0.5f * (mix.left[i] + mix.right[i]));
  } else {
    pcm.resize(kept * 2);
    for (size_t i = 0; i < kept; ++i) {
      pcm[2 * i] = toPcm(mix.left[i]);
      pcm[2 * i + 1] = toPcm(mix.right[i]);
    }
  }
  if (progress) progress->store(1.0f);
  return pcm;
}

}  // namespace engine
