/*
 * Reads one section of a part's text into a flat list of notes placed by beat. Parse sets up a
 * Parser whose Sequence moves the cursor at through the text, calling itself for groups, Chord for
 * brackets and Single for other words; the last two finish in Suffix. Bar lines are only collected
 * on the way, and CheckBars tests them once the text is read and the groups are unrolled. A
 * failing step stores its message in problem and returns false, which the callers pass on. After a
 * failure notes may hold part of the section, while totalBeats is untouched.
 */
#include "engine/audio/NoteSequence.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {
namespace {

// Measured in bars, not beats. Lengths such as 1/3 have no exact binary form, so their sums may
// miss a whole bar by a rounding error.
constexpr double BAR_TOLERANCE = 1e-6;

// Good for one run: the cursor, the carried length and the bar lines are not reset. It keeps only
// a view, so the text must outlive it.
class Parser {
 public:
  Parser(std::string_view text, int beatsPerBar) : text(text), beatsPerBar(beatsPerBar) {}

  bool Run(std::vector<NoteSequence::Note>& notes, double& totalBeats, std::string& error) {
    double beat = 0.0;
    if (!Sequence(notes, beat, false) || !CheckBars()) {
      error = problem;
      return false;
    }
    totalBeats = beat;
    return true;
  }

 private:
  void SkipSpaces() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }

  // The next space-delimited word, stopping before brackets.
  std::string_view Word() {
    // Returns an empty word, without moving, when the cursor stands on a bracket, a space or the
    // end; callers must handle that or they would loop. A | does not stop it, so C4| is one word
    // and is refused.
    const size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '(' &&
           text[at] != ')' && text[at] != '[' && text[at] != ']')
      ++at;
    return text.substr(start, at - start);
  }

  // Returns false so that a caller can report and give up in one return statement.
  bool Fail(std::string_view token, const std::string& what) {
    problem = fmt::format("at \"{}\" (character {}): {}", token, at - token.size() + 1, what);
    return false;
  }

  // ":length" and "@velocity" after a note, chord or rest.
  bool Suffix(std::string_view token, std::string_view suffix, NoteSequence::Note& note) {
    std::string_view rest = suffix;
    if (!rest.empty() && rest.front() == ':') {
      rest.remove_prefix(1);
      const size_t velocityAt = rest.find('@');
      const std::string length(rest.substr(0, velocityAt));
      rest = velocityAt == std::string_view::npos ? std::string_view() : rest.substr(velocityAt);
      const std::optional<double> beats = Length(length);
      if (!beats) return Fail(token, "a length is a number of beats greater than 0, such as 2, 0.5 or 1/3");
      // Carries over to the following tokens, rests and chords included, and out of a group: after
      // (k:1 h:1/2)x2 a plain s lasts half a beat. Velocity does not carry over.
      lastLength = *beats;
    }
    note.length = lastLength;
    if (!rest.empty() && rest.front() == '@') {
      const std::string text(rest.substr(1));
      char* end = nullptr;
      const double velocity = std::strtod(text.c_str(), &end);
      // An empty text needs its own test, because strtod then stops at the terminator just as it
      // does after a full number. The negated range test also refuses NaN.
      if (text.empty() || *end != '\0' || !(velocity >= 0.0 && velocity <= 1.0))
        return Fail(token, "a velocity is a number from 0 to 1");
      note.velocity = static_cast<float>(velocity);
      rest = {};
    }
    if (!rest.empty()) return Fail(token, "expected :length or @velocity after the note");
    return true;
  }

  // Reads a plain number or a fraction: 1/3 becomes 1.0 / 3.0. Without a slash, substr up to npos
  // takes the whole text. Zero, negative, NaN and infinite results give nothing, as does more than
  // 1024 beats.
  static std::optional<double> Length(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string above = text.substr(0, slash);
    char* end = nullptr;
    const double numerator = std::strtod(above.c_str(), &end);
    if (above.empty() || *end != '\0') return std::nullopt;
    double value = numerator;
    if (slash != std::string::npos) {
      const std::string below = text.substr(slash + 1);
      const double denominator = std::strtod(below.c_str(), &end);
      if (below.empty() || *end != '\0' || !(denominator > 0.0)) return std::nullopt;
      value = numerator / denominator;
    }
    if (!(value > 0.0) || value > 1024.0) return std::nullopt;
    return value;
  }

  // A pitch or a drum name, then its suffix.
  bool Single(std::string_view token, NoteSequence::Note& note) {
    size_t nameEnd = token.find_first_of(":@");
    const std::string_view name = token.substr(0, nameEnd);
    const std::string_view suffix = nameEnd == std::string_view::npos ? std::string_view() : token.substr(nameEnd);
    // Tested before the kit names, since r would pass as one. The note keeps neither pitch nor
    // drum, which is how Sequence knows a rest.
    if (name == "r") return Suffix(token, suffix, note);
    if (const std::optional<int> pitch = NoteSequence::PitchOf(name)) {
      note.pitches.push_back(*pitch);
    } else if (!name.empty() && std::islower(static_cast<unsigned char>(name.front()))) {
      for (const char c : name)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
          return Fail(token, "a kit sound's name is lower-case letters and digits");
      note.drum = std::string(name);
    } else {
      return Fail(token,
                  "expected a pitch such as C4 or F#3, a kit sound's name, r, a chord [..], a group (..)xN or |");
    }
    return Suffix(token, suffix, note);
  }

  bool Chord(NoteSequence::Note& note) {
    const size_t open = at++;
    while (true) {
      SkipSpaces();
      if (at >= text.size()) return Fail(text.substr(open, 1), "the chord is not closed with ]");
      if (text[at] == ']') break;
      // At a bracket such as ( this word is empty; PitchOf refuses it, which ends the loop.
      const std::string_view word = Word();
      const std::optional<int> pitch = NoteSequence::PitchOf(word);
      if (!pitch)
        return Fail(word.empty() ? text.substr(at, 1) : word, "a chord holds pitches only, such as [C4 E4 G4]");
      note.pitches.push_back(*pitch);
    }
    ++at;
    if (note.pitches.empty()) return Fail(text.substr(open, at - open), "an empty chord");
    // The suffix must touch the bracket. With a space in between, the word is empty and the chord
    // takes the last length.
    const std::string_view suffix = Word();
    return Suffix(text.substr(open, at - open), suffix, note);
  }

  // Inside a group it returns with the cursor still on the closing bracket, which the calling
  // level steps over. beat is shared with that level and moves on with each note.
  bool Sequence(std::vector<NoteSequence::Note>& notes, double& beat, bool inGroup) {
    while (true) {
      SkipSpaces();
      if (at >= text.size()) {
        if (inGroup) return Fail(text.substr(text.size()), "a group is not closed with )");
        return true;
      }
      const char c = text[at];
      if (c == ')') {
        if (!inGroup) return Fail(text.substr(at, 1), "a ) without its (");
        return true;
      }
      if (c == '|') {
        ++at;
        // The cursor is already past the bar line, so it equals its position counted from 1.
        barLines.push_back({beat, at});
        continue;
      }
      if (c == '(') {
        const size_t open = at++;
        const size_t firstNote = notes.size();
        const size_t firstBar = barLines.size();
        const double groupStart = beat;
        if (!Sequence(notes, beat, true)) return false;
        ++at;
        const std::string_view count = Word();
        char* end = nullptr;
        const std::string digits(count.size() > 1 && count.front() == 'x' ? count.substr(1) : std::string_view());
        // A number too large for long comes back as its largest value, so the MAX_REPEAT test
        // catches it too.
        const long times = digits.empty() ? 0 : std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || times < 1 || times > NoteSequence::MAX_REPEAT)
          return Fail(text.substr(open, at - open),
                      fmt::format("a group ends with )xN, N from 1 to {}", NoteSequence::MAX_REPEAT));
        const double span = beat - groupStart;
        const size_t noteCount = notes.size() - firstNote;
        const size_t barCount = barLines.size() - firstBar;
        // Tested before any copy is made, so nested groups cannot fill memory first: 400 notes
        // played 256 times would be 102400 and are refused. Bar lines count as well, since a group
        // of bar lines alone would also grow.
        if (firstNote + (noteCount + barCount) * static_cast<size_t>(times) > NoteSequence::MAX_NOTES)
          return Fail(text.substr(open, at - open),
                      fmt::format("more than {} notes in the section", NoteSequence::MAX_NOTES));
        // Starts at 1 because the first pass is already in the list. For a group at beat 4 with a
        // span of 2, a note at beat 5 gets copies at 7, 9 and so on.
        for (long repeat = 1; repeat < times; ++repeat) {
          for (size_t i = 0; i < noteCount; ++i) {
            // Copied out by index first, because push_back may move the vector's storage.
            NoteSequence::Note copy = notes[firstNote + i];
            copy.beat += span * static_cast<double>(repeat);
            notes.push_back(std::move(copy));
          }
          for (size_t i = 0; i < barCount; ++i) {
            BarLine copy = barLines[firstBar + i];
            copy.beat += span * static_cast<double>(repeat);
            barLines.push_back(copy);
          }
        }
        beat = groupStart + span * static_cast<double>(times);
        continue;
      }
      NoteSequence::Note note;
      note.beat = beat;
      if (c == '[') {
        if (!Chord(note)) return false;
      } else {
        const std::string_view token = Word();
        // Only ] can leave the word empty here; spaces, the end and the other brackets were
        // handled above.
        if (token.empty()) return Fail(text.substr(at, 1), "a ] without its [");
        if (!Single(token, note)) return false;
      }
      beat += note.length;
      // A rest has moved the beat on but is not stored.
      if (!note.pitches.empty() || !note.drum.empty()) notes.push_back(std::move(note));
    }
  }

  // Counts bars from beat 0 of the section, so beatsPerBar must not be 0. With 4 beats to a bar, a
  // line at beat 7 is 1.75 bars, a quarter off, and is reported as 3 beats in. A repeated bar line
  // reports its one place in the text.
  bool CheckBars() {
    for (const BarLine& bar : barLines) {
      const double bars = bar.beat / static_cast<double>(beatsPerBar);
      if (std::fabs(bars - std::round(bars)) > BAR_TOLERANCE) {
        problem = fmt::format("the bar line at character {} falls {} beats into a bar of {}", bar.character,
                              std::fmod(bar.beat, static_cast<double>(beatsPerBar)), beatsPerBar);
        return false;
      }
    }
    return true;
  }

  struct BarLine {
    double beat;
    size_t character;
  };
  std::string_view text;
  int beatsPerBar;
  size_t at = 0;
  double lastLength = 1.0;
  std::vector<BarLine> barLines;
  std::string problem;
};

}  // namespace

bool NoteSequence::Parse(std::string_view text, int beatsPerBar, std::vector<Note>& notes, double& totalBeats,
                         std::string& error) {
  Parser parser(text, beatsPerBar);
  return parser.Run(notes, totalBeats, error);
}

std::optional<int> NoteSequence::PitchOf(std::string_view name) {
  // Semitones above the C of the same octave, so A4 is 12 * 5 + 9 = 69.
  static constexpr int OFFSETS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name.front() < 'A' || name.front() > 'G') return std::nullopt;
  int pitch = OFFSETS[name.front() - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++pitch;
    ++at;
  } else if (name[at] == 'b') {
    --pitch;
    ++at;
  }
  bool negative = false;
  if (at < name.size() && name[at] == '-') {
    negative = true;
    ++at;
  }
  // Exactly one digit must remain. The length is tested first, so for C# nothing is read past the
  // end.
  if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return std::nullopt;
  const int octave = (name[at] - '0') * (negative ? -1 : 1);
  // A sharp or flat may cross the octave: B#3 gives 60 and Cb4 gives 59. The range runs from C-1 =
  // 0 to G9 = 127.
  const int midi = 12 * (octave + 1) + pitch;
  if (midi < 0 || midi > 127) return std::nullopt;
  return midi;
}

}  // namespace engine
