/*
 * Registers the audio enums, components and file types by name, so that data can refer to them as
 * text. Nothing is kept here: each call passes its entry to TypeRegistry.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
  // The strings are the spellings used in data and need not match the enumerators: the three
  // noises are plain "white", "pink" and "brown". Renaming a string affects the files that use it,
  // while renaming an enumerator does not.
  TypeRegistry::RegisterEnum<Waveform>("Waveform", {{"sine", Waveform::Sine},
                                                    {"triangle", Waveform::Triangle},
                                                    {"saw", Waveform::Saw},
                                                    {"square", Waveform::Square},
                                                    {"white", Waveform::WhiteNoise},
                                                    {"pink", Waveform::PinkNoise},
                                                    {"brown", Waveform::BrownNoise}});
  TypeRegistry::RegisterEnum<FilterType>("FilterType", {{"none", FilterType::None},
                                                        {"lowpass", FilterType::LowPass},
                                                        {"highpass", FilterType::HighPass},
                                                        {"bandpass", FilterType::BandPass}});
  TypeRegistry::RegisterEnum<InstrumentKind>("InstrumentKind", {{"synth", InstrumentKind::Synth},
                                                                {"pluck", InstrumentKind::Pluck},
                                                                {"fm", InstrumentKind::Fm},
                                                                {"kit", InstrumentKind::Kit}});
  TypeRegistry::Register<AudioSource>("AudioSource");
  TypeRegistry::Register<AudioListener>("AudioListener");
  TypeRegistry::Register<AudioMixer>("AudioMixer");
  // Ties the key "mixer" in a file to the type registered under the name "AudioMixer". The link is
  // by text, so the compiler will not notice if the two names drift apart; the same holds for
  // "sound" and "music" below.
  TypeRegistry::RegisterFileKind("mixer", "AudioMixer");
  TypeRegistry::Register<SoundRecipe>("SoundRecipe");
  TypeRegistry::RegisterFileKind("sound", "SoundRecipe");
  TypeRegistry::Register<MusicScore>("MusicScore");
  TypeRegistry::RegisterFileKind("music", "MusicScore");
}

}  // namespace engine
