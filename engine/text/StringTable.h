#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The entries of one named table ("Texts") in one locale: key -> text.
class StringTable {
 public:
  StringTable() = default;
  StringTable(std::string name, std::string localeCode);

  const std::string& Name() const { return name; }
  const std::string& LocaleCode() const { return localeCode; }
  void SetLocaleCode(std::string code) { localeCode = std::move(code); }

  // False when the key is already there (the first text stays).
  bool Add(std::string key, std::string text);
  // Null when absent.
  const std::string* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t Size() const { return entries.size(); }
  // In key order.
  std::vector<std::string> Keys() const;
  const std::map<std::string, std::string, std::less<>>& Entries() const { return entries; }

 private:
  std::string name;
  std::string localeCode;
  std::map<std::string, std::string, std::less<>> entries;
};

}  // namespace engine
