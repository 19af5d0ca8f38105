/*
 * Runs texts through the formatter with a small map behind its lookup, comparing both the result
 * and the list of names the lookup did not know.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/text/SmartFormat.h"

namespace {

using engine::SmartFormat;

TEST(SmartFormatTest, FillsKnownNamesAndKeepsEverythingElseAsWritten) {
  const std::map<std::string, std::string, std::less<>> values = {{"name", "Ada"}, {"km.left", "3"}, {"v", "{x}"}};
  // A null result is how the lookup says a name is unknown.
  const SmartFormat::Lookup lookup = [&](std::string_view name) -> const std::string* {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
  };
  struct Case {
    const char* text;
    const char* formatted;
    std::vector<std::string> unknown;
  };
  // {missing} is both kept and reported, while malformed forms such as { name} are kept without a
  // report.
  const Case cases[] = {
      {"Hello {name}!", "Hello Ada!", {}},
      {"{name}{name} {km.left} km", "AdaAda 3 km", {}},
      {"{{name}} and {{ }}", "{name} and { }", {}},
      {"{missing} {name}", "{missing} Ada", {"missing"}},
      {"{ name} {} {name", "{ name} {} {name", {}},
      {"{v}", "{x}", {}},  // a value is never formatted again
      {"", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unknown;
    EXPECT_EQ(SmartFormat::Format(c.text, lookup, &unknown), c.formatted) << c.text;
    EXPECT_EQ(unknown, c.unknown) << c.text;
  }
  // Names come in order of first appearance, with the repeated b listed once.
  EXPECT_EQ(SmartFormat::Placeholders("{b} {a} {{c}} {b}"), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
