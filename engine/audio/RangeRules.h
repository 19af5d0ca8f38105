#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// The range checks of the synthesis recipes: each authored number against the values it may take.
class RangeRules {
 public:
  struct Rule {
    const char* field;
    float value;
    float low;
    float high;
  };

  // The first value outside its range (NaN included), as its field and a message; true when all are inside.
  static bool Check(std::initializer_list<Rule> rules, std::string& field, std::string& problem);
};

}  // namespace engine
