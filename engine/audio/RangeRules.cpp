/*
 * Tests the rules in the order given and stops at the first failure; field and problem stay
 * untouched when all pass.
 */
#include "engine/audio/RangeRules.h"

#include <fmt/format.h>

namespace engine {

bool RangeRules::Check(std::initializer_list<Rule> rules, std::string& field, std::string& problem) {
  for (const Rule& rule : rules) {
    // Negated because any comparison with NaN is false.
    if (!(rule.value >= rule.low && rule.value <= rule.high)) {
      field = rule.field;
      problem = fmt::format("{} is outside [{}, {}]", rule.value, rule.low, rule.high);
      return false;
    }
  }
  return true;
}

}  // namespace engine
