#pragma once

namespace engine {

// What a synthesised layer or instrument starts from.
enum class Waveform { Sine, Triangle, Saw, Square, WhiteNoise, PinkNoise, BrownNoise };

// The state-variable filter's outputs; None leaves the sound as it is.
enum class FilterType { None, LowPass, HighPass, BandPass };

// How an instrument of a music score makes its notes: oscillators through a filter, a plucked string, two
// operators of frequency modulation (keys, bells), or a kit of synthesised drum sounds.
enum class InstrumentKind { Synth, Pluck, Fm, Kit };

}  // namespace engine
