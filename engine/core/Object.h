#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Base of everything a Ref<T> can point at (scene objects and components). It carries a liveness token that
// expires when the object is freed, so weak handles read as absent instead of dangling.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process; never reused.
  uint64_t InstanceId() const { return instanceId; }
  std::weak_ptr<const char> LifeToken() const { return life; }

 private:
  std::shared_ptr<const char> life;
  uint64_t instanceId;
};

}  // namespace engine
