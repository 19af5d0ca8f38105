// String table files: any input either fails with a message naming the file or loads; what loads writes out and
// reads back the same, and the service serves exactly the texts the file holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/text/LocalizedString.h"
#include "engine/text/StringTableFile.h"

namespace {

// The message goes out first because abort ends the process, which is how the fuzzer learns that
// the input failed.
[[noreturn]] void Violated(const std::string& what) {
  std::fprintf(stderr, "fuzz property violated: %s\n", what.c_str());
  std::abort();
}

// Keeps a text on one line of the file. Each character is looked at once, so an added backslash is
// not escaped again: a line break becomes a backslash and an n, while a backslash already followed
// by an n becomes two backslashes and an n, and the two stay distinct.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Texts and the locale's fields are escaped, but table names and keys go out as they were parsed.
// They must therefore read back unescaped for the round trip to hold.
std::string Write(const engine::StringTableFile& file) {
  std::string out = "[locale]\ncode = " + Escape(file.locale.code) + "\nname = " + Escape(file.locale.name) + "\n";
  for (const engine::StringTable& table : file.tables) {
    out += "[" + table.Name() + "]\n";
    for (const auto& [key, text] : table.Entries()) out += key + " = " + Escape(text) + "\n";
  }
  return out;
}

// Tables are compared by position, so the same tables in another order count as different. The
// sizes are compared first, which keeps the index into the second file in range.
bool SameContent(const engine::StringTableFile& a, const engine::StringTableFile& b) {
  if (!(a.locale == b.locale) || a.tables.size() != b.tables.size()) return false;
  for (size_t i = 0; i < a.tables.size(); ++i) {
    if (a.tables[i].Name() != b.tables[i].Name() || a.tables[i].Entries() != b.tables[i].Entries()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string display = "text/input.strings";
  std::string error;
  const auto parsed = engine::StringTableFile::Parse(input, display, error);
  if (!parsed) {
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the path; an empty message fails too.
    if (error.rfind(display, 0) != 0) Violated("a refused file whose message does not name it: " + error);
    return 0;
  }
  for (const engine::StringTable& table : parsed->tables)
    for (const auto& [key, text] : table.Entries())
      if (key.empty() || text.empty()) Violated("an empty key or text in [" + table.Name() + "]");

  const std::string written = Write(*parsed);
  std::string again;
  const auto reread = engine::StringTableFile::Parse(written, display, again);
  if (!reread) Violated("a written file does not read back: " + again + "\n" + written);
  if (!SameContent(*parsed, *reread)) Violated("a written file reads back different:\n" + written);

  // Served by the service beside an English file (or as the English file itself).
  engine::Localization localization;
  std::vector<engine::ContentFile> files = {{"input.strings", display, input}};
  // An input in the fallback locale serves as the English file itself, and a second file with that
  // code would compete with it. Otherwise one is added, under another name if the input already
  // calls itself English.
  if (parsed->locale.code != engine::Localization::FALLBACK_LOCALE_CODE) {
    const std::string name = parsed->locale.name == "English" ? "English fallback" : "English";
    files.push_back(
        {"en.strings", "text/en.strings", "[locale]\ncode = en\nname = " + name + "\n[Texts]\nA = a {x}\n"});
  }
  const engine::LoadResult result = localization.LoadFiles(files);
  if (!result.ok) Violated("a valid file the service refuses: " + result.errors.front());
  if (!localization.SetSelectedLocale(parsed->locale.code)) Violated("its locale cannot be selected");
  engine::LocalizedString reference("Texts", "A");
  reference.SetVariable("x", "value");
  std::string shown;
  // The reference stays subscribed through the rest of the run. What it shows is not compared,
  // since the input may hold its own text for this key, with whatever braces it likes.
  reference.SubscribeStringChanged([&](const std::string& text) { shown = text; });
  for (const engine::StringTable& table : parsed->tables) {
    for (const auto& [key, text] : table.Entries()) {
      if (localization.GetString(table.Name(), key) != text) Violated("the service serves another text for " + key);
    }
  }
  // For an input in another locale this changes the language under a live subscriber, so that path
  // runs too.
  localization.SetSelectedLocale(engine::Localization::FALLBACK_LOCALE_CODE);
  return 0;
}
