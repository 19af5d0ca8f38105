#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/text/LocalVariable.h"

namespace engine {

class Localization;

// A reference to one entry of a string table, kept translated. Subscribers of the string-changed notification
// get the text in the selected locale when they subscribe, whenever the reference or a variable changes and
// whenever the locale changes. A reference with no entry delivers nothing, so a widget keeps its authored text.
//
// When the reference holds variables, its entry is a smart-format entry: "{name}" placeholders take the value
// of the variable of that name (see SmartFormat).
//
// Authored in content as a record: {"table": "Texts", "entry": "SHED.EXIT", "variables": [{"name": "n", "value":
// ""}]}. Copies take the reference and its variables, never the subscribers. Main thread only.
class LocalizedString {
 public:
  using Handler = std::function<void(const std::string&)>;
  using Token = Event<const std::string&>::Token;

  LocalizedString() = default;
  LocalizedString(std::string table, std::string entry);
  LocalizedString(const LocalizedString& other);
  // Keeps this reference's subscribers and delivers the new text to them.
  LocalizedString& operator=(const LocalizedString& other);
  ~LocalizedString();

  const std::string& Table() const { return table; }
  const std::string& Entry() const { return entry; }
  bool IsEmpty() const { return entry.empty(); }
  // Points at another entry; subscribers get its text at once.
  void SetReference(std::string newTable, std::string newEntry);

  const std::vector<LocalVariable>& Variables() const { return variables; }
  // Adds a variable, or sets it when one of that name exists.
  void SetVariable(std::string_view name, std::string value);
  // Gives the variables, in their own order, the values in order; returns how many were set (the smaller
  // count). Subscribers get one new text.
  size_t SetVariableValues(const std::vector<std::string>& values);
  void ClearVariables();

  // Calls handler with the current text at once (unless the reference is empty), then on every change.
  Token SubscribeStringChanged(Handler handler);
  bool UnsubscribeStringChanged(Token token);
  size_t SubscriberCount() const { return stringChanged.SubscriberCount(); }

  // The text as of now, in the selected locale of the current localization service.
  std::string GetLocalizedString() const;

  static void Reflect(TypeBuilder<LocalizedString>& type);

 private:
  friend class Localization;

  Localization& Service() const;
  // Delivers the current text to every subscriber, if there are any and the reference is set.
  void Refresh();
  void Detach();

  std::string table;
  std::string entry;
  std::vector<LocalVariable> variables;

  Event<const std::string&> stringChanged;
  // The service this reference follows while it has subscribers; cleared by the service when it goes away.
  Localization* service = nullptr;
};

}  // namespace engine
