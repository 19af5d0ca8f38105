#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicDefinition.h"
#include "engine/audio/MusicNote.h"
#include "engine/audio/SoundDefinition.h"

namespace engine {

// What the music synthesiser needs, copied off the score so a worker can render it alone.
struct MusicRenderInput {
  MusicDefinition definition;
  std::vector<MusicNote> notes;
  double pieceSeconds = 0.0;
  // Per kit instrument, its sounds by name.
  std::map<std::string, std::map<std::string, SoundDefinition>> kits;
};

// A piece of music authored as note data, a file {"music": {...}} (MusicDefinition; the parts written in
// NoteSequence's notation). Loading reads every section of every part, checks it against the form (each
// section exactly its bars long, every note playable by its instrument) and lays the notes out in time; the
// stereo samples are rendered afterwards by our own synthesiser (ClipSynthesis, on the workers).
class MusicScore : public AudioClip, public MusicDefinition {
 public:
  static void Reflect(TypeBuilder<MusicScore>& type);
  void OnLoaded(LoadReport& report) override;

  const std::vector<MusicNote>& Notes() const { return notes; }
  // Seconds before the piece repeats.
  double PieceLength() const { return pieceSeconds; }
  MusicRenderInput RenderInput() const;
  // Renders the samples here and now.
  void Synthesise();

 private:
  bool Compose(std::string& field, std::string& problem);

  std::vector<MusicNote> notes;
  double pieceSeconds = 0.0;
};

}  // namespace engine
