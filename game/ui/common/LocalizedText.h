#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/text/LocalizedString.h"

namespace engine {
class Text;
}

namespace game {

// Keeps a text widget showing one entry of the string table in the selected language. A reference preset in
// content fills the widget on its own once the object wakes; code points it elsewhere with Init. Until a
// string arrives the widget keeps its authored text.
class LocalizedText : public engine::Behaviour {
 public:
  // The widget that shows the text; the Text on the same object when not set.
  engine::Ref<engine::Text> txt;
  engine::LocalizedString localizedString;

  static void Reflect(engine::TypeBuilder<LocalizedText>& type);
  std::string TypeName() const override { return "LocalizedText"; }

  // Points the reference at txtKey of the game's table; the text follows through ValueChanged.
  void Init(const std::string& txtKey);
  // Init, then gives the reference's variables, in their own order, the values in order.
  void InitSmart(const std::string& txtKey, const std::vector<std::string>& values);
  // The string-changed handler: shows value.
  void ValueChanged(const std::string& value);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::optional<engine::LocalizedString::Token> subscription;
};

}  // namespace game
