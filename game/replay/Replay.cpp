/*
 * Turns a recorded attempt into checksummed text and back. ToText writes the version line, the
 * JSON header, the frames and the end line. FromText checks from the outside in: the marker, the
 * end line and its checksum, the version, the header, then each frame, stopping at the first
 * failure with its reason. It fills a replay of its own and moves it out at the end. Header and
 * ReadHeader must change together, as must the frame loop of ToText and ReadFrame. Snapshot and
 * MakeStore carry the store's values into and out of a replay.
 */
#include "game/replay/Replay.h"

#include <fmt/format.h>

#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "game/replay/FloatBits.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

constexpr uint64_t FNV_BASIS = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;
// FromText finds the end line by a newline followed by this. No frame line can be mistaken for it,
// as those begin with hex digits and "n" is none, and the header begins with a brace.
constexpr const char* END = "end ";

uint64_t Fnv(std::string_view bytes) {
  uint64_t hash = FNV_BASIS;
  for (const char c : bytes) {
    // The cast keeps a byte of 0x80 or more from being sign-extended over the whole hash where
    // char is signed, so the checksum is the same on every platform.
    hash ^= static_cast<unsigned char>(c);
    hash *= FNV_PRIME;
  }
  return hash;
}

// The whole text has to be digits: "3f800000" is read, while "0x10" stops at the "x" and is
// refused, as are an empty text and a number too large for T.
template <class T>
bool ParseHex(std::string_view text, T& value) {
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return status == std::errc() && end == text.data() + text.size() && !text.empty();
}

// These names are part of the file format: changing one makes replays already written unreadable.
const char* OutcomeName(AttemptOutcome outcome) {
  switch (outcome) {
    case AttemptOutcome::Landed: return "landed";
    case AttemptOutcome::Crashed: return "crashed";
    case AttemptOutcome::TimedOut: return "timed out";
  }
  return "timed out";
}

// Compares against OutcomeName itself, so the two directions cannot drift apart. An unknown name
// leaves outcome as it was.
bool ParseOutcome(const std::string& name, AttemptOutcome& outcome) {
  for (const AttemptOutcome candidate : {AttemptOutcome::Landed, AttemptOutcome::Crashed, AttemptOutcome::TimedOut}) {
    if (name != OutcomeName(candidate)) continue;
    outcome = candidate;
    return true;
  }
  return false;
}

// ReadHeader compares against these same words; a new type needs a branch there too, or the header
// is refused.
const char* TypeName(Replay::StoredValue::Type type) {
  switch (type) {
    case Replay::StoredValue::Type::Int: return "int";
    case Replay::StoredValue::Type::Float: return "float";
    case Replay::StoredValue::Type::String: return "string";
  }
  return "int";
}

// Floats travel as their bits, so that a float comes back the very same value whatever prints it.
Json Header(const Replay& replay) {
  // The ordered JSON type keeps the keys in the order they are added, so equal replays give equal
  // text and an equal checksum.
  Json header;
  header["content"] = replay.contentIdentity;
  header["pilot"] = replay.pilot;
  header["seed"] = replay.seed;
  Json random = Json::array();
  for (const uint32_t word : replay.randomState.words) random.push_back(word);
  header["random"] = random;
  // Sixteen digits for a double, eight for a float: 1.5 as a double is written "3ff8000000000000",
  // 1.0 as a float "3f800000".
  header["startTime"] = fmt::format("{:016x}", DoubleBits(replay.startTime));
  header["startStep"] = replay.startStep;
  header["propeller"] = replay.propeller;
  header["chain"] = replay.chain;
  header["wings"] = replay.wings;
  header["attemptSeconds"] = fmt::format("{:08x}", FloatBits(replay.attemptSeconds));
  Json store = Json::array();
  for (const Replay::StoredValue& value : replay.store) {
    Json entry;
    entry["key"] = value.key;
    entry["type"] = TypeName(value.type);
    if (value.type == Replay::StoredValue::Type::Int) entry["value"] = value.intValue;
    if (value.type == Replay::StoredValue::Type::Float)
      entry["value"] = fmt::format("{:08x}", FloatBits(value.floatValue));
    if (value.type == Replay::StoredValue::Type::String) entry["value"] = value.stringValue;
    store.push_back(entry);
  }
  header["store"] = store;
  const AttemptResult& result = replay.result;
  Json outcome;
  outcome["attempt"] = result.attempt;
  outcome["outcome"] = OutcomeName(result.outcome);
  outcome["completed"] = result.completed;
  for (const auto& [name, value] : {std::pair{"distance", result.distance},
                                    {"flightTime", result.flightTime},
                                    {"maxHeight", result.maxHeight},
                                    {"painIndex", result.painIndex},
                                    {"gameSeconds", result.gameSeconds}})
    outcome[name] = fmt::format("{:08x}", FloatBits(value));
  outcome["trajectoryHash"] = fmt::format("{:016x}", result.trajectoryHash);
  header["result"] = outcome;
  return header;
}

// A plain JSON number is refused here; only the hex string that Header writes is taken.
bool ReadFloatBits(const Json& value, float& out) {
  uint32_t bits = 0;
  if (!value.is_string() || !ParseHex(value.get<std::string>(), bits)) return false;
  out = FloatFromBits(bits);
  return true;
}

// A missing key, a value of the wrong type and the checks thrown by hand all end in the one catch
// below, whose text names the cause. By then replay may be partly filled, so the caller must pass
// one it can throw away.
bool ReadHeader(const Json& header, Replay& replay, std::string& error) {
  try {
    replay.contentIdentity = header.at("content").get<std::string>();
    replay.pilot = header.at("pilot").get<std::string>();
    replay.seed = header.at("seed").get<int32_t>();
    const Json& random = header.at("random");
    // The count has to match before the loop, which indexes the fixed state words by the array's
    // own size.
    if (!random.is_array() || random.size() != replay.randomState.words.size()) throw std::out_of_range("random");
    for (size_t i = 0; i < random.size(); ++i) replay.randomState.words[i] = random[i].get<uint32_t>();
    uint64_t timeBits = 0;
    if (!ParseHex(header.at("startTime").get<std::string>(), timeBits)) throw std::out_of_range("startTime");
    replay.startTime = DoubleFromBits(timeBits);
    replay.startStep = header.at("startStep").get<uint64_t>();
    replay.propeller = header.at("propeller").get<std::string>();
    replay.chain = header.at("chain").get<std::string>();
    replay.wings = header.at("wings").get<std::string>();
    if (!ReadFloatBits(header.at("attemptSeconds"), replay.attemptSeconds)) throw std::out_of_range("attemptSeconds");
    replay.store.clear();
    for (const Json& entry : header.at("store")) {
      Replay::StoredValue value;
      value.key = entry.at("key").get<std::string>();
      const std::string type = entry.at("type").get<std::string>();
      if (type == "int") {
        value.type = Replay::StoredValue::Type::Int;
        value.intValue = entry.at("value").get<int>();
      } else if (type == "float") {
        value.type = Replay::StoredValue::Type::Float;
        if (!ReadFloatBits(entry.at("value"), value.floatValue)) throw std::out_of_range("store value");
      } else if (type == "string") {
        value.type = Replay::StoredValue::Type::String;
        value.stringValue = entry.at("value").get<std::string>();
      } else {
        throw std::out_of_range("store type");
      }
      replay.store.push_back(std::move(value));
    }
    const Json& outcome = header.at("result");
    AttemptResult& result = replay.result;
    result.attempt = outcome.at("attempt").get<int>();
    if (!ParseOutcome(outcome.at("outcome").get<std::string>(), result.outcome)) throw std::out_of_range("outcome");
    // The one optional key: a header without it reads as not completed.
    result.completed = outcome.value("completed", false);
    // The pairs hold pointers, so each value lands straight in its field. The names must be those
    // Header writes.
    for (const auto& [name, value] : {std::pair{"distance", &result.distance},
                                      {"flightTime", &result.flightTime},
                                      {"maxHeight", &result.maxHeight},
                                      {"painIndex", &result.painIndex},
                                      {"gameSeconds", &result.gameSeconds}})
      if (!ReadFloatBits(outcome.at(name), *value)) throw std::out_of_range(name);
    if (!ParseHex(outcome.at("trajectoryHash").get<std::string>(), result.trajectoryHash))
      throw std::out_of_range("trajectoryHash");
    // The result's seed is not written a second time; it is the replay's own.
    result.seed = replay.seed;
  } catch (const std::exception& failure) {
    error = fmt::format("its header is damaged ({})", failure.what());
    return false;
  }
  return true;
}

// "<frame seconds bits> <frame code> <step code> ...".
bool ReadFrame(std::string_view line, Replay::Frame& frame) {
  // For example "3d088889 09 09 08" is a frame of 1/30 s whose held flags are code 09, with two
  // steps, 09 and 08. A frame in which no physics step ran has just the one code after its length.
  const size_t space = line.find(' ');
  uint32_t bits = 0;
  if (space == std::string_view::npos || !ParseHex(line.substr(0, space), bits)) return false;
  frame.seconds = FloatFromBits(bits);
  frame.steps.clear();
  std::string_view codes = line.substr(space + 1);
  bool first = true;
  while (!codes.empty()) {
    const size_t next = codes.find(' ');
    uint32_t code = 0;
    ReplayControls controls;
    // Two spaces in a row give an empty code, which ParseHex refuses.
    if (!ParseHex(codes.substr(0, next), code) || !ReplayControls::Decode(code, controls)) return false;
    if (first) frame.controls = controls;
    else frame.steps.push_back(controls);
    first = false;
    codes = next == std::string_view::npos ? std::string_view() : codes.substr(next + 1);
  }
  // Still first means that no code followed the length, and a frame needs at least its own.
  return !first;
}

}  // namespace

std::vector<Replay::StoredValue> Replay::Snapshot(const engine::KeyValueStore& store) {
  std::vector<StoredValue> contents;
  for (const std::string& key : store.Keys()) {
    StoredValue value;
    value.key = key;
    // A key for which the store reports no type is taken as an int.
    switch (store.TypeOf(key).value_or(engine::StoreValueType::Int)) {
      case engine::StoreValueType::Int:
        value.type = StoredValue::Type::Int;
        value.intValue = store.GetInt(key);
        break;
      case engine::StoreValueType::Float:
        value.type = StoredValue::Type::Float;
        value.floatValue = store.GetFloat(key);
        break;
      case engine::StoreValueType::String:
        value.type = StoredValue::Type::String;
        value.stringValue = store.GetString(key);
        break;
    }
    contents.push_back(std::move(value));
  }
  return contents;
}

// Each value goes back through the setter of its own type, so that Snapshot of the new store finds
// the same types again.
std::shared_ptr<engine::KeyValueStore> Replay::MakeStore() const {
  auto made = std::make_shared<engine::KeyValueStore>();
  for (const StoredValue& value : store) {
    switch (value.type) {
      case StoredValue::Type::Int: made->SetInt(value.key, value.intValue); break;
      case StoredValue::Type::Float: made->SetFloat(value.key, value.floatValue); break;
      case StoredValue::Type::String: made->SetString(value.key, value.stringValue); break;
    }
  }
  return made;
}

uint64_t Replay::Checksum(std::string_view text) { return Fnv(text); }

// Counts physics steps alone; the controls a frame holds for itself are not among them.
size_t Replay::StepCount() const {
  size_t steps = 0;
  for (const Frame& frame : frames) steps += frame.steps.size();
  return steps;
}

std::string Replay::ToText() const {
  // dump() without an indent stays on one line and escapes newlines inside strings, which the
  // line-by-line reading relies on.
  std::string text = fmt::format("{} {}\n{}\n", MAGIC, VERSION, Header(*this).dump());
  for (const Frame& frame : frames) {
    text += fmt::format("{:08x} {:02x}", FloatBits(frame.seconds), frame.controls.Encode());
    for (const ReplayControls& step : frame.steps) text += fmt::format(" {:02x}", step.Encode());
    text += '\n';
  }
  // The checksum is worked out before the line is appended, so it covers the text up to and
  // including the newline before "end ".
  text += fmt::format("{}{:016x}\n", END, Fnv(text));
  return text;
}

bool Replay::FromText(std::string_view text, Replay& replay, std::string& error) {
  const std::string magic = fmt::format("{} ", MAGIC);
  if (text.substr(0, magic.size()) != magic) {
    error = "it is not a replay (no \"pedalwing-replay\" line at the top)";
    return false;
  }
  // The last line names the checksum of everything before it; a file cut short has none.
  const size_t endLine = text.rfind(std::string("\n") + END);
  // The final newline is required for the arithmetic below as well: it guarantees a character
  // after "end ", so the digit count cannot drop below zero.
  if (endLine == std::string_view::npos || text.back() != '\n') {
    error = "it is cut short (no end line)";
    return false;
  }
  // The newline before "end " stays in the body, as ToText had it in the checksum.
  const std::string_view body = text.substr(0, endLine + 1);
  uint64_t checksum = 0;
  // With endLine at 100 in a text of 122 characters, the digits start at 105 and number 122 - 100
  // - 2 - 4 = 16; the 2 stands for the newlines on either side of the end line.
  if (!ParseHex(text.substr(endLine + 1 + std::strlen(END), text.size() - endLine - 2 - std::strlen(END)), checksum) ||
      checksum != Fnv(body)) {
    error = "it is damaged (its checksum does not match)";
    return false;
  }
  size_t start = 0;
  // The body ends in a newline, so find succeeds whenever start is still inside it.
  const auto nextLine = [&](std::string_view& line) {
    if (start >= body.size()) return false;
    const size_t end = body.find('\n', start);
    line = body.substr(start, end - start);
    start = end + 1;
    return true;
  };
  std::string_view line;
  nextLine(line);
  int version = 0;
  const std::string_view versionText = line.substr(magic.size());
  const char* versionStop = versionText.data() + versionText.size();
  const auto [versionEnd, status] = std::from_chars(versionText.data(), versionStop, version);
  // The number must fill the rest of the line, so "1x" is damage and not version 1.
  if (status != std::errc() || versionEnd != versionStop) {
    error = "its version line is damaged";
    return false;
  }
  // Tested before the header, so that another format is reported as such and not as a damaged
  // header.
  if (version != VERSION) {
    error = fmt::format("it is a replay of format version {}; this program reads version {}", version, VERSION);
    return false;
  }
  Replay read;
  if (!nextLine(line)) {
    error = "it has no header";
    return false;
  }
  // With exceptions switched off, broken JSON comes back as a discarded value; a throw would leave
  // this function, as only ReadHeader catches.
  const Json header = Json::parse(line, nullptr, false);
  if (header.is_discarded() || !header.is_object()) {
    error = "its header is not a JSON object";
    return false;
  }
  if (!ReadHeader(header, read, error)) return false;
  size_t number = 2;
  while (nextLine(line)) {
    ++number;
    Replay::Frame frame;
    if (!ReadFrame(line, frame)) {
      error = fmt::format("line {} is not a frame", number);
      return false;
    }
    read.frames.push_back(std::move(frame));
  }
  replay = std::move(read);
  return true;
}

}  // namespace game
