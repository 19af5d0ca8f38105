/*
 * Turns a table, an entry and variables into text and delivers it to subscribers. Each setter
 * changes its fields first and then calls Refresh, which builds the text once for all subscribers.
 * The first subscription attaches the object to the current service, which calls Refresh when the
 * locale or tables change; losing the last subscriber or being destroyed detaches it.
 */
#include "engine/text/LocalizedString.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Localization.h"
#include "engine/text/SmartFormat.h"

namespace engine {

LocalizedString::LocalizedString(std::string table, std::string entry)
    : table(std::move(table)), entry(std::move(entry)) {}

// Leaves out the subscribers and the service link, because the service lists references by address
// and does not know the copy. With no move constructor declared, moving also copies.
LocalizedString::LocalizedString(const LocalizedString& other)
    : table(other.table), entry(other.entry), variables(other.variables) {}

LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
  // Self-assignment changes nothing, so subscribers are not called.
  if (this == &other) return *this;
  table = other.table;
  entry = other.entry;
  variables = other.variables;
  Refresh();
  return *this;
}

// The service holds a raw pointer to this object, which would dangle without the detach.
LocalizedString::~LocalizedString() { Detach(); }

void LocalizedString::SetReference(std::string newTable, std::string newEntry) {
  table = std::move(newTable);
  entry = std::move(newEntry);
  Refresh();
}

void LocalizedString::SetVariable(std::string_view name, std::string value) {
  const auto found = std::find_if(variables.begin(), variables.end(),
                                  [&](const LocalVariable& variable) { return variable.name == name; });
  if (found == variables.end()) {
    variables.push_back({std::string(name), std::move(value)});
  } else {
    found->value = std::move(value);
  }
  // Each call delivers a text, so setting several variables one by one shows the states in
  // between; SetVariableValues delivers once.
  Refresh();
}

size_t LocalizedString::SetVariableValues(const std::vector<std::string>& values) {
  // Extra values are ignored and variables beyond the last value keep theirs: three values for two
  // variables set two.
  const size_t count = std::min(values.size(), variables.size());
  for (size_t i = 0; i < count; ++i) variables[i].value = values[i];
  Refresh();
  return count;
}

void LocalizedString::ClearVariables() {
  // Without variables the entry is no longer formatted, so "{n}" and doubled braces reach
  // subscribers as written.
  variables.clear();
  Refresh();
}

LocalizedString::Token LocalizedString::SubscribeStringChanged(Handler handler) {
  const Token token = stringChanged.Subscribe(handler);
  if (!service) Localization::Current().Attach(*this);
  // Calls the new handler directly, so earlier subscribers do not get the same text again. An
  // empty reference is attached all the same and delivers once it is given an entry.
  if (!IsEmpty()) handler(GetLocalizedString());
  return token;
}

bool LocalizedString::UnsubscribeStringChanged(Token token) {
  const bool removed = stringChanged.Unsubscribe(token);
  // With nobody listening, the service need not refresh this reference. A later subscription
  // attaches it again, to whichever service is then current.
  if (stringChanged.SubscriberCount() == 0) Detach();
  return removed;
}

std::string LocalizedString::GetLocalizedString() const {
  if (IsEmpty()) return {};
  Localization& localization = Service();
  std::string text = localization.GetString(table, entry);
  if (variables.empty()) return text;
  std::vector<std::string> unknown;
  std::string formatted = SmartFormat::Format(
      text,
      [this](std::string_view name) -> const std::string* {
        // The first match wins if content lists a name twice. The pointer is valid during
        // formatting because variables does not change meanwhile.
        for (const LocalVariable& variable : variables)
          if (variable.name == name) return &variable.value;
        return nullptr;
      },
      &unknown);
  for (const std::string& name : unknown) {
    // The doubled braces print literal ones, giving an id that ends in "{name}" where GetString's
    // ids end in a locale code.
    localization.WarnOnce(fmt::format("{}\n{}\n{{{}}}", table, entry, name),
                          fmt::format("String table \"{}\" entry \"{}\" names \"{{{}}}\", which its reference has no "
                                      "variable for; it is shown as written",
                                      table, entry, name));
  }
  return formatted;
}

void LocalizedString::Reflect(TypeBuilder<LocalizedString>& type) {
  type.Field("table", &LocalizedString::table)
      .Field("entry", &LocalizedString::entry)
      .Field("variables", &LocalizedString::variables);
}

Localization& LocalizedString::Service() const { return service ? *service : Localization::Current(); }

void LocalizedString::Refresh() {
  if (IsEmpty() || stringChanged.SubscriberCount() == 0) return;
  stringChanged.Invoke(GetLocalizedString());
}

void LocalizedString::Detach() {
  // The service clears the pointer on this side too, so a second call does nothing.
  if (service) service->Detach(*this);
}

}  // namespace engine
