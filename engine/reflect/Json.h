#pragma once
// The JSON value type of content files. Headers only need the declaration; sources that read or write values
// include <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::json;
}  // namespace engine
