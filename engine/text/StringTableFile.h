#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Locale.h"
#include "engine/text/StringTable.h"

namespace engine {

// One locale's strings as written in its file (content/text/<code>.strings):
//
//   # A comment.
//   [locale]
//   code = cs
//   name = Czech
//
//   [Texts]
//   GAMEPLAY.RESTART = Znovu
//   HINT.0 = First line\nsecond line
//
// Each line is blank, a comment, a section header or "key = text". Keys are ASCII letters, digits, '_', '.' and
// '-'. The text is the rest of the line without surrounding blanks, never empty; "\n" is a line break, "\t" a
// tab and "\\" a backslash. The [locale] section holds exactly the code and the name; every other section is a
// table, and each section and each key of a table appears once. Files are UTF-8 (a leading byte-order mark is
// skipped); no control characters but tabs.
class StringTableFile {
 public:
  static constexpr const char* EXTENSION = ".strings";
  static constexpr const char* LOCALE_SECTION = "locale";

  // Null on the first problem, with error set to "<display>:<line>: <what>" (no line when the problem is the
  // file as a whole).
  static std::optional<StringTableFile> Parse(std::string_view text, std::string_view display, std::string& error);

  Locale locale;
  // In the order the file opens them.
  std::vector<StringTable> tables;
};

}  // namespace engine
