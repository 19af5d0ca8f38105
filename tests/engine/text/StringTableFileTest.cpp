/*
 * Parses string table files held in memory, so no file on disk is involved. A good text must yield
 * its locale and its tables in file order, with the locale code copied to each table. Bad texts
 * must yield no result and one exact message, built from the file name passed in, the line number
 * and the problem.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/StringTableFile.h"

namespace {

using engine::StringTableFile;

TEST(StringTableFileTest, ReadsTheLocaleAndEveryTableWithEscapesAndBlanksTrimmed) {
  // This covers a byte order mark before a comment, mixed line endings, and a [locale] section
  // that comes after the first table.
  const std::string text =
      "\xEF\xBB\xBF# Czech\r\n"
      "[Texts]\n"
      "  GAMEPLAY.RESTART   =  Znovu  \n"
      "HINT.0 = Šlapej\\nrychleji, \\\\ a {name}\n"
      "\n"
      "[locale]\n"
      "code = cs\n"
      "name = Czech\n"
      "[Other]\n"
      "EQUALS = a = b\n";
  std::string error;
  const auto file = StringTableFile::Parse(text, "cs.strings", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->locale.code, "cs");
  EXPECT_EQ(file->locale.name, "Czech");
  ASSERT_EQ(file->tables.size(), 2u);
  const engine::StringTable& texts = file->tables[0];
  EXPECT_EQ(texts.Name(), "Texts");
  // Texts was read before the code was known, so the code has to reach tables that come earlier in
  // the file too.
  EXPECT_EQ(texts.LocaleCode(), "cs");
  EXPECT_EQ(texts.Size(), 2u);
  EXPECT_EQ(*texts.Find("GAMEPLAY.RESTART"), "Znovu");
  EXPECT_EQ(*texts.Find("HINT.0"), "Šlapej\nrychleji, \\ a {name}");
  EXPECT_EQ(file->tables[1].LocaleCode(), "cs");
  // Only the first '=' splits key from text; later ones belong to the text.
  EXPECT_EQ(*file->tables[1].Find("EQUALS"), "a = b");
}

TEST(StringTableFileTest, ABadFileIsRefusedWithItsNameLineAndProblem) {
  const std::string locale = "[locale]\ncode = en\nname = English\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {locale + "[Texts]\nA = one\nB = two\nA = three\n",
       "en.strings:7: duplicate key \"A\" in [Texts] (first on line 5)"},
      {locale + "[Texts]\nA one\n", "en.strings:5: expected \"key = text\""},
      {locale + "[Texts]\n = one\n", "en.strings:5: no key before '='"},
      {locale + "[Texts]\nA B = one\n", "en.strings:5: bad key \"A B\" (letters, digits, '_', '.' and '-' only)"},
      {locale + "[Texts]\nA =   \n", "en.strings:5: \"A\" has no text"},
      {locale + "[Texts]\nA = x\\q\n", "en.strings:5: \"A\": unknown escape \"\\q\" (\\n, \\t and \\\\ are known)"},
      {locale + "[Texts]\nA = x\\\n", "en.strings:5: \"A\": a backslash ends the text (write \\\\ for a backslash)"},
      {locale + "[Texts]\nA = \xC3\x28\n", "en.strings:5: not valid UTF-8"},
      {locale + "[Texts]\nA = \xED\xA0\x80\n", "en.strings:5: not valid UTF-8"},
      {locale + "[Texts]\nA = a\x01"
                "b\n",
       "en.strings:5: control character 0x01"},
      {locale + "[Texts\n", "en.strings:4: bad section header [Texts (expected [locale] or [TableName])"},
      {locale + "[Texts]\nA = 1\n[Texts]\n", "en.strings:6: table [Texts] appears twice (first on line 4)"},
      {locale + "[locale]\n", "en.strings:4: [locale] appears twice (first on line 1)"},
      {"A = one\n" + locale, "en.strings:1: \"A\" comes before any [section]"},
      {"[locale]\ncode = en\ncolour = blue\n",
       "en.strings:3: unknown [locale] field \"colour\" (code and name are known)"},
      {"[locale]\ncode = en\ncode = de\n", "en.strings:3: [locale] gives its code twice"},
      {"[locale]\ncode = english!\n",
       "en.strings:2: bad locale code \"english!\" (a language code such as en or pt-BR)"},
      {"[locale]\nname = English\n", "en.strings:1: [locale] has no code"},
      {"[locale]\ncode = en\n", "en.strings:1: [locale] has no name"},
      {"[Texts]\nA = one\n", "en.strings: no [locale] section (it names the file's code and name)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(StringTableFile::Parse(c.text, "en.strings", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
