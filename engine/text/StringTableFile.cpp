/*
 * Turns the text of a strings file into a locale and its tables in one pass, stopping at the first
 * problem. Run cuts the text into lines; ParseLine checks the bytes of each and hands it to
 * ParseHeader or ParseEntry, and a header decides where the entries after it go. A failure goes
 * through Fail, which fills the caller's error string and sends false back up to Run. The checks
 * that need the whole file come last, and the tables get their locale code only then, because
 * [locale] may follow them.
 */
#include "engine/text/StringTableFile.h"

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

bool IsKey(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsKeyCharacter(c)) return false;
  return true;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlphanumeric(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// A language code with optional subtags: "en", "pt-BR", "zh-Hant".
bool IsLocaleCode(std::string_view code) {
  // The language part takes 2 to 8 letters, and each subtag a hyphen and 1 to 8 letters or digits.
  // For "pt-BR", i stops at 2, then at 5, the end.
  size_t i = 0;
  while (i < code.size() && IsAsciiLetter(code[i])) ++i;
  if (i < 2 || i > 8) return false;
  while (i < code.size()) {
    if (code[i] != '-') return false;
    const size_t start = ++i;
    while (i < code.size() && IsAsciiAlphanumeric(code[i])) ++i;
    // i == start means an empty subtag, as in "en-" or "en--US".
    if (i == start || i - start > 8) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Whether text is well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past
// U+10FFFF, which the glyph atlas could only draw as garbage.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text fails here, before the loop below could read
    // past it.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
      // 0xE9.
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and so fails as overlong.
    static constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The first control character other than a tab, or -1.
int FindControlCharacter(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte of 0x80 or more would be negative without this cast and
    // pass for a control character.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return byte;
  }
  return -1;
}

// Writes text to out with its escapes resolved. On failure, problem says why and out holds only
// what came before the bad escape.
bool Unescape(std::string_view text, std::string& out, std::string& problem) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 == text.size()) {
      problem = "a backslash ends the text (write \\\\ for a backslash)";
      return false;
    }
    // Moving i past the escaped character keeps the second backslash of a pair from starting an
    // escape of its own.
    const char next = text[++i];
    switch (next) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: problem = fmt::format("unknown escape \"\\{}\" (\\n, \\t and \\\\ are known)", next); return false;
    }
  }
  return true;
}

// The state of a single parse. Run moves the finished file out, so a parser serves one text only.
class Parser {
 public:
  // Keeps a view of display and a reference to error, so both must outlive the parser.
  Parser(std::string_view display, std::string& error) : display(display), error(error) {}

  std::optional<StringTableFile> Run(std::string_view text) {
    // substr clamps to the length, so a text shorter than the mark simply compares unequal.
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    int lineNumber = 0;
    size_t start = 0;
    // With <=, an empty text or one that ends in a newline yields a last empty line, which
    // ParseLine accepts.
    while (start <= text.size()) {
      const size_t end = text.find('\n', start);
      std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      // Allows CRLF line ends; a '\r' left in place would be refused as a control character.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNumber;
      if (!ParseLine(line, lineNumber)) return std::nullopt;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    if (localeLine == 0) {
      Fail(0, "no [locale] section (it names the file's code and name)");
      return std::nullopt;
    }
    if (file.locale.code.empty() || file.locale.name.empty()) {
      Fail(localeLine, file.locale.code.empty() ? "[locale] has no code" : "[locale] has no name");
      return std::nullopt;
    }
    for (StringTable& table : file.tables) table.SetLocaleCode(file.locale.code);
    return std::move(file);
  }

 private:
  struct Section {
    int line = 0;
    std::map<std::string, int, std::less<>> keyLines;
  };

  // Returns false so that a caller can report and give up in one statement. A line of 0 leaves the
  // number out of the message.
  bool Fail(int line, std::string_view what) {
    error = line > 0 ? fmt::format("{}:{}: {}", display, line, what) : fmt::format("{}: {}", display, what);
    return false;
  }

  bool ParseLine(std::string_view line, int number) {
    // Both byte checks come before the comment test, so a bad byte inside a comment fails the file
    // too.
    if (!IsValidUtf8(line)) return Fail(number, "not valid UTF-8");
    if (const int control = FindControlCharacter(line); control >= 0) {
      return Fail(number, fmt::format("control character 0x{:02X}", control));
    }
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') return true;
    if (content.front() == '[') return ParseHeader(content, number);
    return ParseEntry(content, number);
  }

  bool ParseHeader(std::string_view content, int number) {
    // Blanks inside the brackets are dropped, so "[ Texts ]" opens Texts. A lone "[" has no
    // closing bracket and "[]" gives an empty name; both fail below.
    const std::string_view name = content.back() == ']' ? Trim(content.substr(1, content.size() - 2)) : "";
    if (content.back() != ']' || !IsKey(name)) {
      return Fail(number, fmt::format("bad section header {} (expected [locale] or [TableName])", content));
    }
    if (name == StringTableFile::LOCALE_SECTION) {
      if (localeLine != 0) return Fail(number, fmt::format("[locale] appears twice (first on line {})", localeLine));
      localeLine = number;
      current = nullptr;
      inLocale = true;
      return true;
    }
    const auto [found, added] = sections.try_emplace(std::string(name));
    if (!added) {
      return Fail(number, fmt::format("table [{}] appears twice (first on line {})", name, found->second.line));
    }
    found->second.line = number;
    file.tables.emplace_back(std::string(name), std::string());
    current = &found->second;
    // The next emplace_back may move the tables, but the header that causes it sets this pointer
    // anew. The section is a map node and stays put.
    currentTable = &file.tables.back();
    inLocale = false;
    return true;
  }

  bool ParseEntry(std::string_view content, int number) {
    // The first '=' splits the line, so the text may hold more: "A = b = c" gives the key "A" and
    // the text "b = c".
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) return Fail(number, "expected \"key = text\"");
    const std::string_view key = Trim(content.substr(0, equals));
    if (key.empty()) return Fail(number, "no key before '='");
    if (!IsKey(key)) {
      return Fail(number, fmt::format("bad key \"{}\" (letters, digits, '_', '.' and '-' only)", key));
    }
    std::string text;
    std::string problem;
    // Trimming comes before unescaping, so a tab or line break written as an escape at either end
    // of the text survives.
    if (!Unescape(Trim(content.substr(equals + 1)), text, problem)) {
      return Fail(number, fmt::format("\"{}\": {}", key, problem));
    }
    if (text.empty()) return Fail(number, fmt::format("\"{}\" has no text", key));
    if (inLocale) return LocaleField(key, std::move(text), number);
    if (!current) return Fail(number, fmt::format("\"{}\" comes before any [section]", key));
    // Keeps the line of each key for the duplicate message. Only new keys get past this, so the
    // Add below does not meet one already in the table.
    const auto [found, added] = current->keyLines.try_emplace(std::string(key), number);
    if (!added) {
      return Fail(number, fmt::format("duplicate key \"{}\" in [{}] (first on line {})", key, currentTable->Name(),
                                      found->second));
    }
    currentTable->Add(std::string(key), std::move(text));
    return true;
  }

  bool LocaleField(std::string_view key, std::string text, int number) {
    std::string* field = key == "code" ? &file.locale.code : key == "name" ? &file.locale.name : nullptr;
    if (!field) return Fail(number, fmt::format("unknown [locale] field \"{}\" (code and name are known)", key));
    // An empty field means not yet given. That works because ParseEntry refuses empty texts before
    // they get here.
    if (!field->empty()) return Fail(number, fmt::format("[locale] gives its {} twice", key));
    if (field == &file.locale.code && !IsLocaleCode(text)) {
      return Fail(number, fmt::format("bad locale code \"{}\" (a language code such as en or pt-BR)", text));
    }
    *field = std::move(text);
    return true;
  }

  std::string_view display;
  std::string& error;
  StringTableFile file;
  // The line of the [locale] header, or 0 until one is met; lines count from 1.
  int localeLine = 0;
  // Sends entries to LocaleField instead of a table. Before the first header it is false and
  // current is null, which ParseEntry reports.
  bool inLocale = false;
  // Keyed by table name; tables live in file.tables, which only grows at the back while a section is open.
  std::map<std::string, Section, std::less<>> sections;
  Section* current = nullptr;
  StringTable* currentTable = nullptr;
};

}  // namespace

std::optional<StringTableFile> StringTableFile::Parse(std::string_view text, std::string_view display,
                                                      std::string& error) {
  return Parser(display, error).Run(text);
}

}  // namespace engine
