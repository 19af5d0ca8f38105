#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/reflect/ContentFile.h"
#include "engine/text/Locale.h"
#include "engine/text/StringTable.h"

namespace engine {

class LocalizedString;

// The localization service: the string tables of every locale (one StringTableFile per locale, loaded from
// content/text/), the available locales, the selected one and the references that follow it.
//
//   engine::Localization localization;                    // lives for the run; the newest live one is Current()
//   localization.LoadDirectory(content / "text");         // refuses bad files, see LoadFiles
//   localization.SetSelectedLocale("cs");                 // every live LocalizedString re-translates
//   localization.GetString("Texts", "GAMEPLAY.RESTART");
//
// A key the selected locale lacks shows the English text, with one warning per table, key and locale; one that
// English lacks too shows the key itself, with one error. With nothing loaded at all (tests that bring no
// tables), every key shows itself and nothing is logged. Main thread only.
class Localization {
 public:
  static constexpr const char* FALLBACK_LOCALE_CODE = "en";

  Localization();
  ~Localization();
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // The most recently created live service; without one, an empty service kept for the whole run.
  static Localization& Current();

  // Every *.strings file in directory (not below it), in name order. Replaces what was loaded.
  LoadResult LoadDirectory(const std::filesystem::path& directory);
  // All or nothing: when any file is bad, or two files claim one locale code or name, or no file is English,
  // what was loaded before stays and the result holds one message per problem. On success the selection stays
  // when its locale is still offered, and is the default otherwise; live references re-translate.
  LoadResult LoadFiles(std::vector<ContentFile> files);
  void Clear();
  bool IsLoaded() const { return !locales.empty(); }

  // In code order.
  const std::vector<Locale>& AvailableLocales() const { return locales; }
  const Locale* FindLocale(std::string_view code) const;
  // Null only when nothing is loaded.
  const Locale* SelectedLocale() const;
  // False, with a warning, when no loaded locale has that code. Selecting another locale re-translates every
  // live reference, then raises onSelectedLocaleChanged.
  bool SetSelectedLocale(std::string_view code);
  Event<const Locale&> onSelectedLocaleChanged;

  // The language the system asks for, from LC_ALL, LC_MESSAGES or LANG, the first one set ("cs_CZ.UTF-8"),
  // empty for the C and POSIX locales.
  static std::string SystemLanguage();
  // The web build passes the browser's language, tests their own; the constructor reads SystemLanguage().
  void SetSystemLanguage(std::string language) { systemLanguage = std::move(language); }
  // The locale a fresh start selects: the one offered for the system language ("cs_CZ" matches "cs"), else
  // English. Null only when nothing is loaded.
  const Locale* DefaultLocale() const;

  // The text of key in table, in the selected locale, with the fallbacks described above.
  std::string GetString(std::string_view table, std::string_view key);
  std::string GetString(std::string_view table, std::string_view key, std::string_view localeCode);
  // Null when the locale has no such table.
  const StringTable* FindTable(std::string_view table, std::string_view localeCode) const;

  // Logs text once per id until the next load, for problems that every frame would otherwise repeat.
  void WarnOnce(const std::string& id, std::string_view text);

 private:
  friend class LocalizedString;

  // The service Current() falls back on, which is never listed as live.
  struct Unlisted {};
  explicit Localization(Unlisted);

  void Attach(LocalizedString& reference);
  void Detach(LocalizedString& reference);
  void RefreshReferences();

  std::vector<Locale> locales;
  // Locale code -> table name -> table.
  std::map<std::string, std::map<std::string, StringTable, std::less<>>, std::less<>> tables;
  std::string selectedCode;
  std::string systemLanguage;
  std::set<std::string, std::less<>> warned;

  // Live references with subscribers. Entries removed while refreshing are cleared and compacted afterwards.
  std::vector<LocalizedString*> references;
  int refreshDepth = 0;
};

}  // namespace engine
