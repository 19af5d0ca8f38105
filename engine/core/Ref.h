#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component: reads as absent (null) once the target has been freed.
// It never owns its target.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}          // NOLINT: null converts implicitly, like a pointer
  Ref(T* target) : ptr(target) {  // NOLINT: a raw pointer converts implicitly, like a pointer
    if (target) life = static_cast<const Object*>(target)->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr(other.ptr), life(other.life) {}  // NOLINT

  T* Get() const { return life.expired() ? nullptr : ptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // True when the handle was set to something that has since been freed (as opposed to never set).
  bool WasDestroyed() const { return ptr != nullptr && life.expired(); }

  template <class U>
  Ref<U> Cast() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  void Reset() {
    ptr = nullptr;
    life.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr = nullptr;
  std::weak_ptr<const char> life;
};

}  // namespace engine
