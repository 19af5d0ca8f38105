#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"

namespace game {

// Base of the managers that exist once per scene (or once for the whole run). The first instance registers
// itself; a later one removes its own scene object. A destroyed instance counts as absent, so the next
// scene's instance can register.
template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The registered live instance, or null.
  static T* Instance() { return instance.Get(); }

 protected:
  // Called once by the subclass when its object is created. Returns whether this object is the instance.
  bool InitInstance(bool dontDestroyOnLoad) {
    T* self = static_cast<T*>(this);
    T* registered = instance.Get();
    if (!registered) {
      instance = engine::Ref<T>(self);
      if (dontDestroyOnLoad) engine::DontDestroyOnLoad(GetSceneObject());
      return true;
    }
    if (registered == self) return true;
    engine::Destroy(GetSceneObject());
    return false;
  }

 private:
  inline static engine::Ref<T> instance;
};

}  // namespace game
