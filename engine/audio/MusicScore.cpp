/*
 * Checks a loaded score and lays its sections out as one list of timed notes, which the
 * synthesiser then renders. OnLoaded runs Compose, which validates the settings, places the form's
 * sections in beats, then parses each part's text and copies its notes to every place the section
 * occurs. Checks come before the code that relies on them, and the first failure stops the work
 * with a field path and a message. RenderInput and Synthesise use the composed notes and length,
 * so they need a successful Compose first.
 */
#include "engine/audio/MusicScore.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/NoteSequence.h"
#include "engine/audio/RangeRules.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Leaves a field name relative to the instrument; Compose adds the path in front. The lower bounds
// above zero on decay, release, filterDecay, ring and fmDecay matter because the note renderer
// divides by these values.
bool CheckInstrument(const MusicInstrument& i, std::string& field, std::string& problem) {
  if (!RangeRules::Check({{"gain", i.gain, 0.0f, 16.0f},
                          {"pan", i.pan, -1.0f, 1.0f},
                          {"reverb", i.reverb, 0.0f, 1.0f},
                          {"transpose", static_cast<float>(i.transpose), -48.0f, 48.0f},
                          {"attack", i.attack, 0.0f, 10.0f},
                          {"decay", i.decay, 0.001f, 20.0f},
                          {"sustain", i.sustain, 0.0f, 1.0f},
                          {"release", i.release, 0.001f, 10.0f},
                          {"unison", static_cast<float>(i.unison), 1.0f, 8.0f},
                          {"detune", i.detune, 0.0f, 100.0f},
                          {"cutoff", i.cutoff, 20.0f, 20000.0f},
                          {"resonance", i.resonance, 0.1f, 20.0f},
                          {"filterEnvelope", i.filterEnvelope, 0.0f, 20000.0f},
                          {"filterDecay", i.filterDecay, 0.001f, 20.0f},
                          {"keyTracking", i.keyTracking, 0.0f, 1.0f},
                          {"vibratoRate", i.vibratoRate, 0.0f, 30.0f},
                          {"vibratoDepth", i.vibratoDepth, 0.0f, 12.0f},
                          {"vibratoDelay", i.vibratoDelay, 0.0f, 10.0f},
                          {"brightness", i.brightness, 0.0f, 1.0f},
                          {"ring", i.ring, 0.01f, 30.0f},
                          {"fmRatio", i.fmRatio, 0.0f, 32.0f},
                          {"fmIndex", i.fmIndex, 0.0f, 32.0f},
                          {"fmDecay", i.fmDecay, 0.001f, 30.0f}},
                         field, problem))
    return false;
  // An entry without a sound fails for any kind of instrument, even one that doesn't play its kit.
  for (const auto& [name, sound] : i.kit) {
    if (!sound) {
      field = "kit." + name;
      problem = "no sound recipe";
      return false;
    }
  }
  if (i.kind == InstrumentKind::Kit && i.kit.empty()) {
    field = "kit";
    problem = "a kit needs at least one sound";
    return false;
  }
  return true;
}

// The tones of a chord played one after another.
void Arpeggiate(const MusicPart& part, const NoteSequence::Note& chord, double secondsPerBeat, double sectionStart,
                int partIndex, int transpose, std::vector<MusicNote>& out) {
  // Sorted in a copy, so that index 0 is the lowest tone whatever order the chord was written in.
  std::vector<int> tones = chord.pitches;
  std::sort(tones.begin(), tones.end());
  const double step = part.arpeggioStep;
  // Only whole steps are played: a 1 beat chord with a 0.75 step gives one note, then 0.25 beats
  // of silence. The small addition rescues quotients just under a whole number, such as 0.3 /
  // 0.1f, which would otherwise lose their last step.
  const auto steps = static_cast<size_t>(chord.length / step + 1e-6);
  for (size_t k = 0; k < steps; ++k) {
    const int index = part.arpeggio[k % part.arpeggio.size()];
    // For the tones 60, 64, 67, index 4 gives octave 1 and tone 4 % 3 = 1, so 64 + 12 = 76. The
    // chord needs at least one pitch, as its size is the divisor.
    const int octave = index / static_cast<int>(tones.size());
    MusicNote note;
    note.start = sectionStart + (chord.beat + static_cast<double>(k) * step) * secondsPerBeat;
    note.gate = step * secondsPerBeat;
    // Octaves and transposition can pass the MIDI range; such notes are held at 0 or 127 rather
    // than dropped.
    note.pitch = std::clamp(tones[static_cast<size_t>(index) % tones.size()] + 12 * octave + transpose, 0, 127);
    note.velocity = chord.velocity;
    note.part = partIndex;
    out.push_back(note);
  }
}

}  // namespace

void MusicScore::Reflect(TypeBuilder<MusicScore>& type) { type.Base<MusicDefinition>(); }

void MusicScore::OnLoaded(LoadReport& report) {
  std::string field;
  std::string problem;
  if (!Compose(field, problem)) report.Fail(field, problem);
}

// Returns false at the first problem, with field and problem filled in. The piece length is set
// only on success, and the notes are complete only then.
bool MusicScore::Compose(std::string& field, std::string& problem) {
  notes.clear();
  pieceSeconds = 0.0;
  if (!RangeRules::Check(
          {{"tempo", tempo, 20.0f, 400.0f},
           {"beatsPerBar", static_cast<float>(beatsPerBar), 1.0f, 16.0f},
           {"sampleRate", static_cast<float>(sampleRate), static_cast<float>(SoundDefinition::MIN_SAMPLE_RATE),
            static_cast<float>(SoundDefinition::MAX_SAMPLE_RATE)},
           {"channels", static_cast<float>(MusicDefinition::channels), 1.0f, 2.0f},
           {"gain", gain, 0.0f, 8.0f},
           {"reverb.size", reverb.size, 0.0f, 1.0f},
           {"reverb.decay", reverb.decay, 0.05f, 20.0f},
           {"reverb.damping", reverb.damping, 0.0f, 1.0f},
           {"reverb.predelay", reverb.predelay, 0.0f, 0.5f},
           {"reverb.width", reverb.width, 0.0f, 1.0f}},
          field, problem))
    return false;
  for (const auto& [name, bars] : sectionBars) {
    // Limiting each section here also keeps the integer products with beatsPerBar small, at most
    // 512 * 16 = 8192.
    if (bars < 1 || bars > MAX_BARS) {
      field = "sectionBars." + name;
      problem = fmt::format("{} bars is outside [1, {}]", bars, MAX_BARS);
      return false;
    }
  }
  if (form.empty()) {
    field = "form";
    problem = "a piece needs at least one section in its form";
    return false;
  }
  // Where each section of the form starts, in beats.
  std::vector<double> sectionStarts;
  double beats = 0.0;
  for (size_t i = 0; i < form.size(); ++i) {
    const auto found = sectionBars.find(form[i]);
    if (found == sectionBars.end()) {
      field = fmt::format("form[{}]", i);
      problem = fmt::format("no section \"{}\" in sectionBars", form[i]);
      return false;
    }
    // With 4 beats per bar, a form A B A where A has 4 bars and B has 8 starts its sections at
    // beats 0, 16 and 48, and ends at 64.
    sectionStarts.push_back(beats);
    beats += static_cast<double>(found->second * beatsPerBar);
  }
  // Sections within the limit can still exceed it together, since a form may repeat them.
  if (beats > static_cast<double>(MAX_BARS * beatsPerBar)) {
    field = "form";
    problem = fmt::format("the form is longer than {} bars", MAX_BARS);
    return false;
  }
  // Instruments that no part plays are checked too.
  for (const auto& [name, instrument] : instruments) {
    if (!CheckInstrument(instrument, field, problem)) {
      field = fmt::format("instruments.{}.{}", name, field);
      return false;
    }
  }
  const double secondsPerBeat = SecondsPerBeat();
  for (size_t p = 0; p < parts.size(); ++p) {
    const MusicPart& part = parts[p];
    const std::string at = fmt::format("parts[{}]", p);
    const auto instrument = instruments.find(part.instrument);
    if (instrument == instruments.end()) {
      field = at + ".instrument";
      problem = fmt::format("no instrument \"{}\"", part.instrument);
      return false;
    }
    const MusicInstrument& played = instrument->second;
    // The lower bound on arpeggioStep keeps the division in Arpeggiate away from zero and caps a
    // run at 64 notes per beat.
    if (!RangeRules::Check({{"arpeggioStep", part.arpeggioStep, 1.0f / 64.0f, 64.0f}, {"gain", part.gain, 0.0f, 16.0f}},
                           field, problem)) {
      field = fmt::format("{}.{}", at, field);
      return false;
    }
    for (size_t k = 0; k < part.arpeggio.size(); ++k) {
      // Negative indexes must be stopped here: Arpeggiate casts the index to an unsigned type to
      // pick a tone.
      if (part.arpeggio[k] < 0 || part.arpeggio[k] > 63) {
        field = fmt::format("{}.arpeggio[{}]", at, k);
        problem = fmt::format("{} is outside [0, 63]", part.arpeggio[k]);
        return false;
      }
    }
    // Each text is parsed once, even if its section plays several times, and a section absent from
    // the form is still checked.
    for (const auto& [section, text] : part.sections) {
      const std::string sectionField = fmt::format("{}.sections.{}", at, section);
      const auto bars = sectionBars.find(section);
      if (bars == sectionBars.end()) {
        field = sectionField;
        problem = fmt::format("no section \"{}\" in sectionBars", section);
        return false;
      }
      std::vector<NoteSequence::Note> parsed;
      double length = 0.0;
      if (!NoteSequence::Parse(text, beatsPerBar, parsed, length, problem)) {
        field = sectionField;
        return false;
      }
      const double expected = static_cast<double>(bars->second * beatsPerBar);
      // Note lengths are summed in floating point, so an exact comparison could reject a section
      // over rounding alone.
      if (std::abs(length - expected) > 1e-6) {
        field = sectionField;
        problem =
            fmt::format("the notes last {} beats; the section is {} bars of {}", length, bars->second, beatsPerBar);
        return false;
      }
      for (const NoteSequence::Note& note : parsed) {
        const bool kitSound = !note.drum.empty();
        // The first test catches both mismatches, a named sound on a pitched instrument and a
        // pitch on a kit. The second catches a name the kit lacks.
        if (kitSound != (played.kind == InstrumentKind::Kit) || (kitSound && !played.kit.count(note.drum))) {
          field = sectionField;
          problem = kitSound ? fmt::format("\"{}\" plays no kit sound \"{}\"", part.instrument, note.drum)
                             : fmt::format("the kit \"{}\" plays kit sounds by name, not pitches", part.instrument);
          return false;
        }
      }
      for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] != section) continue;
        const double start = sectionStarts[i] * secondsPerBeat;
        for (const NoteSequence::Note& note : parsed) {
          if (!part.arpeggio.empty() && note.drum.empty()) {
            Arpeggiate(part, note, secondsPerBeat, start, static_cast<int>(p), played.transpose, notes);
            continue;
          }
          // A kit sound has no pitches, so a single -1 makes the loop below place it once.
          const std::vector<int> pitches = note.drum.empty() ? note.pitches : std::vector<int>{-1};
          for (const int pitch : pitches) {
            MusicNote placed;
            placed.start = start + note.beat * secondsPerBeat;
            placed.gate = note.length * secondsPerBeat;
            // The -1 marker skips transposition and clamping, which would turn it into a real
            // pitch.
            placed.pitch = pitch < 0 ? -1 : std::clamp(pitch + played.transpose, 0, 127);
            placed.drum = note.drum;
            placed.velocity = note.velocity;
            placed.part = static_cast<int>(p);
            notes.push_back(std::move(placed));
          }
        }
      }
    }
  }
  // Notes were added part by part and by section name, not by time. The stable sort keeps notes
  // that start together in part order, so the result is the same on every load.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const MusicNote& a, const MusicNote& b) { return a.start < b.start; });
  // Taken from the form rather than the last note, so closing rests count: 64 beats at tempo 100
  // last 64 * 0.6 = 38.4 s.
  pieceSeconds = beats * secondsPerBeat;
  return true;
}

MusicRenderInput MusicScore::RenderInput() const {
  MusicRenderInput input;
  // Copies just the MusicDefinition part of the score. Its instruments still hold references to
  // the recipes, which is why the sounds themselves are copied into kits below.
  input.definition = *this;
  input.notes = notes;
  input.pieceSeconds = pieceSeconds;
  for (const auto& [name, instrument] : instruments)
    for (const auto& [drum, recipe] : instrument.kit)
      if (const SoundRecipe* sound = recipe.Get()) input.kits[name][drum] = *sound;
  return input;
}

// Blocks until the whole piece is rendered; the null pointer means no progress is reported.
void MusicScore::Synthesise() {
  const MusicRenderInput input = RenderInput();
  SetSamples(MusicDefinition::channels, sampleRate, MusicSynth::Render(input, nullptr));
}

}  // namespace engine
