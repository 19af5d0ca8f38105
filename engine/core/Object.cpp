/*
 * The atomic counter gives objects built concurrently distinct ids, starting at 1.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life(std::make_shared<const char>('\0')), instanceId(nextInstanceId++) {}

Object::~Object() = default;

}  // namespace engine
