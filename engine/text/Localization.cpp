/*
 * Loads string tables, picks a locale and pushes new text to the references that follow it. A load
 * gathers files, parses and checks them in local variables, and replaces the members once no error
 * is left. Any change of tables or selection sets the state first, then refreshes the references,
 * then raises the event where the locale changed. References and service point at each other, so
 * Attach, Detach and both destructors must keep the two sides in step.
 */
#include "engine/text/Localization.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/text/LocalizedString.h"
#include "engine/text/StringTableFile.h"

namespace engine {
namespace {

// A function-local list exists before the first service registers, even one with static storage.
// It is complete before that service's constructor ends, so it is also destroyed after it.
std::vector<Localization*>& LiveServices() {
  static std::vector<Localization*> live;
  return live;
}

// "cs_CZ.UTF-8@euro" -> "cs-CZ": the language and region, written as locale codes are.
std::string LanguageTag(std::string_view language) {
  // With neither character present the search gives npos, and substr keeps the whole string.
  language = language.substr(0, language.find_first_of(".@"));
  std::string tag(language);
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Folds ASCII letters by hand, so the result does not depend on the C library's current
           // locale.
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

Localization::Localization() : systemLanguage(SystemLanguage()) { LiveServices().push_back(this); }

// Leaves itself out of the live list and reads no system language, so creating the fallback cannot
// change what Current() picks.
Localization::Localization(Unlisted) {}

Localization::~Localization() {
  auto& live = LiveServices();
  // Removes by address rather than popping the back, because services may be destroyed in any
  // order.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // References that outlive the service fall back on Current() from now on.
  for (LocalizedString* reference : references)
    if (reference) reference->service = nullptr;
}

Localization& Localization::Current() {
  const auto& live = LiveServices();
  if (!live.empty()) return *live.back();
  // Never deleted, so references destroyed late at program exit can still reach it.
  static Localization* const empty = new Localization(Unlisted{});
  return *empty;
}

LoadResult Localization::LoadDirectory(const std::filesystem::path& directory) {
  LoadResult result;
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    result.errors.push_back(fmt::format("{}: no such string table folder", ContentFile::DisplayName(directory)));
    return result;
  }
  std::vector<std::filesystem::path> paths;
  // The error_code overloads report failure through error instead of throwing. A failed open or
  // step ends the loop, and the check after it tells that apart from a normal end.
  for (auto it = std::filesystem::directory_iterator(directory, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && it->path().extension() == StringTableFile::EXTENSION) paths.push_back(it->path());
  }
  if (error) {
    result.errors.push_back(
        fmt::format("{}: cannot be listed: {}", ContentFile::DisplayName(directory), error.message()));
    return result;
  }
  // Directory order is unspecified; sorting makes the messages, including which file counts as the
  // duplicate, the same on every machine.
  std::sort(paths.begin(), paths.end());
  std::vector<ContentFile> files;
  for (const std::filesystem::path& path : paths) {
    ContentFile file;
    file.path = path.filename().generic_string();
    file.display = ContentFile::DisplayName(path);
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // This tests the input stream, which fails when the file cannot be opened. An empty file sets
    // the fail bit on text instead, so it passes here and the parser decides about it.
    if (!stream) {
      result.errors.push_back(fmt::format("{}: cannot be read", file.display));
      continue;
    }
    file.text = text.str();
    files.push_back(std::move(file));
  }
  // Waiting until the loop is done lets one attempt list every file that failed to open, while
  // still keeping the loaded tables untouched.
  if (!result.errors.empty()) return result;
  if (files.empty()) {
    result.errors.push_back(fmt::format("{}: holds no string table files (*{})", ContentFile::DisplayName(directory),
                                        StringTableFile::EXTENSION));
    return result;
  }
  return LoadFiles(std::move(files));
}

LoadResult Localization::LoadFiles(std::vector<ContentFile> files) {
  LoadResult result;
  std::vector<StringTableFile> parsed;
  // Runs parallel to parsed: sources[i] is the file that parsed[i] came from. The pointers stay
  // valid because files is not changed in this method.
  std::vector<const ContentFile*> sources;
  for (const ContentFile& file : files) {
    std::string error;
    std::optional<StringTableFile> table = StringTableFile::Parse(file.text, file.display, error);
    if (!table) {
      result.errors.push_back(std::move(error));
      continue;
    }
    // Two files of one locale would leave it to file order which text wins.
    for (size_t i = 0; i < parsed.size(); ++i) {
      if (parsed[i].locale.code == table->locale.code) {
        result.errors.push_back(fmt::format("{}: locale code \"{}\" is already given by {}", file.display,
                                            table->locale.code, sources[i]->display));
      } else if (parsed[i].locale.name == table->locale.name) {
        result.errors.push_back(fmt::format("{}: locale name \"{}\" is already given by {}", file.display,
                                            table->locale.name, sources[i]->display));
      }
    }
    parsed.push_back(std::move(*table));
    sources.push_back(&file);
  }
  if (result.errors.empty() && files.empty()) result.errors.push_back("no string table files to load");
  // Runs only while there are no errors, so a file that failed to parse is not also reported as a
  // missing locale. It also means files is not empty when front() is read below.
  if (result.errors.empty() && std::none_of(parsed.begin(), parsed.end(), [](const StringTableFile& file) {
        return file.locale.code == FALLBACK_LOCALE_CODE;
      })) {
    result.errors.push_back(fmt::format("{}: no file gives the locale \"{}\", which every missing text falls back on",
                                        files.front().display, FALLBACK_LOCALE_CODE));
  }
  if (!result.errors.empty()) return result;

  // From here on nothing is refused. Pointers handed out earlier by FindLocale or FindTable dangle
  // after these calls, and clearing warned lets problems in the new tables be logged again.
  locales.clear();
  tables.clear();
  warned.clear();
  for (StringTableFile& file : parsed) {
    auto& byName = tables[file.locale.code];
    for (StringTable& table : file.tables) {
      // The name is copied out before the table is moved. If a file held two tables of one name,
      // emplace would keep the first.
      std::string name = table.Name();
      byName.emplace(std::move(name), std::move(table));
    }
    locales.push_back(file.locale);
  }
  std::sort(locales.begin(), locales.end(), [](const Locale& a, const Locale& b) { return a.code < b.code; });
  const std::string previous = selectedCode;
  // DefaultLocale() cannot be null here, since the English check above passed. Reloading without
  // "cs" while it was selected moves to the system language's locale or to English.
  selectedCode = FindLocale(previous) ? previous : DefaultLocale()->code;
  // Runs even when the selection stays, because the text behind the same keys may have changed.
  RefreshReferences();
  if (selectedCode != previous) onSelectedLocaleChanged.Invoke(*SelectedLocale());
  result.ok = true;
  return result;
}

// Raises no selection event. References with an entry now deliver their keys, as GetString does
// with nothing loaded, and the next load selects the default locale afresh.
void Localization::Clear() {
  locales.clear();
  tables.clear();
  warned.clear();
  selectedCode.clear();
  RefreshReferences();
}

// Matches the code exactly, including case. The result points into locales, so it holds until the
// next successful load or Clear.
const Locale* Localization::FindLocale(std::string_view code) const {
  for (const Locale& locale : locales)
    if (locale.code == code) return &locale;
  return nullptr;
}

const Locale* Localization::SelectedLocale() const { return FindLocale(selectedCode); }

bool Localization::SetSelectedLocale(std::string_view code) {
  const Locale* locale = FindLocale(code);
  if (!locale) {
    Log::Warning(
        fmt::format("Localization: no locale \"{}\" is loaded; the selection stays \"{}\"", code, selectedCode));
    return false;
  }
  if (locale->code == selectedCode) return true;
  // Must change before the refresh, since references read their text through selectedCode. The
  // event comes last, so its handlers find text already translated.
  selectedCode = locale->code;
  RefreshReferences();
  onSelectedLocaleChanged.Invoke(*locale);
  return true;
}

std::string Localization::SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset and the next one is tried.
    if (!value || !*value) continue;
    const std::string_view language(value);
    // Ends the search instead of moving on: LC_ALL=C with LANG=cs_CZ.UTF-8 gives an empty result.
    // The "C." prefix covers forms such as "C.UTF-8".
    if (language == "C" || language == "POSIX" || language.substr(0, 2) == "C.") return {};
    return std::string(language);
  }
  return {};
}

const Locale* Localization::DefaultLocale() const {
  const std::string tag = LanguageTag(systemLanguage);
  if (!tag.empty()) {
    // The full tag goes first, so "cs_CZ.UTF-8" prefers a "cs-CZ" locale and takes "cs" only when
    // that is not offered.
    for (const Locale& locale : locales)
      if (EqualsIgnoringCase(locale.code, tag)) return &locale;
    const std::string_view language = std::string_view(tag).substr(0, tag.find('-'));
    for (const Locale& locale : locales)
      if (EqualsIgnoringCase(locale.code, language)) return &locale;
  }
  if (const Locale* fallback = FindLocale(FALLBACK_LOCALE_CODE)) return fallback;
  return locales.empty() ? nullptr : &locales.front();
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
  return GetString(table, key, selectedCode);
}

std::string Localization::GetString(std::string_view table, std::string_view key, std::string_view localeCode) {
  if (!IsLoaded()) return std::string(key);
  if (const StringTable* found = FindTable(table, localeCode)) {
    if (const std::string* text = found->Find(key)) return *text;
  }
  // When localeCode is already the fallback, this repeats the failed lookup and ends in the error
  // branch.
  const StringTable* fallback = FindTable(table, FALLBACK_LOCALE_CODE);
  const std::string* text = fallback ? fallback->Find(key) : nullptr;
  // Line breaks keep the parts apart, so different table and key pairs do not run together into
  // one id. insert() reports true just the first time an id is seen, which limits the logging.
  const std::string id = fmt::format("{}\n{}\n{}", table, key, localeCode);
  if (text) {
    if (localeCode != FALLBACK_LOCALE_CODE && warned.insert(id).second) {
      Log::Warning(fmt::format("String table \"{}\" has no entry \"{}\" in locale \"{}\"; showing the {} text", table,
                               key, localeCode, FALLBACK_LOCALE_CODE));
    }
    return *text;
  }
  if (warned.insert(id).second) {
    Log::Error(fmt::format("String table \"{}\" has no entry \"{}\" in locale \"{}\" nor in \"{}\"; showing the key",
                           table, key, localeCode, FALLBACK_LOCALE_CODE));
  }
  return std::string(key);
}

// The maps' transparent comparison looks up string views without building strings. The returned
// pointer lasts until the tables are replaced or cleared.
const StringTable* Localization::FindTable(std::string_view table, std::string_view localeCode) const {
  const auto locale = tables.find(localeCode);
  if (locale == tables.end()) return nullptr;
  const auto found = locale->second.find(table);
  return found == locale->second.end() ? nullptr : &found->second;
}

// Shares its set with GetString's messages, so an id must not match that table, key and locale
// form unless it means the same problem.
void Localization::WarnOnce(const std::string& id, std::string_view text) {
  if (warned.insert(id).second) Log::Warning(text);
}

// The caller must check that the reference follows no service yet; a second call would list it
// twice.
void Localization::Attach(LocalizedString& reference) {
  reference.service = this;
  references.push_back(&reference);
}

void Localization::Detach(LocalizedString& reference) {
  reference.service = nullptr;
  const auto found = std::find(references.begin(), references.end(), &reference);
  if (found == references.end()) return;
  // A handler may drop a reference in the middle of a refresh. Erasing would shift later entries
  // under the running loop, so the slot is emptied and removed afterwards.
  if (refreshDepth > 0) {
    *found = nullptr;
  } else {
    references.erase(found);
  }
}

void Localization::RefreshReferences() {
  // A depth rather than a flag, because a handler may change the locale and start a nested
  // refresh. Only the outermost one compacts the list.
  ++refreshDepth;
  // References attached meanwhile already have the new text from their subscription.
  const size_t count = references.size();
  // Goes by index because a handler that attaches a reference can reallocate the vector. No slot
  // is erased during a refresh, so count stays within bounds.
  for (size_t i = 0; i < count; ++i)
    if (LocalizedString* reference = references[i]) reference->Refresh();
  if (--refreshDepth == 0) std::erase(references, nullptr);
}

}  // namespace engine
