#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One named value of an analytics event. The constructors pick the JSON type, so a call site reads
// {"distance", 87.6f} or {"propeller_tier", 2}; a double does not compile, on purpose: floats are 32-bit here.
struct AnalyticsParameter {
  using Value = std::variant<std::string, std::int64_t, float, bool>;

  AnalyticsParameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  AnalyticsParameter(std::string name, std::string_view value) : name(std::move(name)), value(std::string(value)) {}
  AnalyticsParameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
  AnalyticsParameter(std::string name, int value) : name(std::move(name)), value(std::int64_t{value}) {}
  AnalyticsParameter(std::string name, std::int64_t value) : name(std::move(name)), value(value) {}
  AnalyticsParameter(std::string name, float value) : name(std::move(name)), value(value) {}
  AnalyticsParameter(std::string name, bool value) : name(std::move(name)), value(value) {}
  AnalyticsParameter(std::string name, double value) = delete;

  std::string name;
  Value value;
};

}  // namespace engine
