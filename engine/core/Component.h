#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;

// Something attached to one scene object. Plain components hold data and behaviour without lifecycle
// callbacks; Behaviour adds those.
class Component : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner; }
  // False between construction and attachment (loaders set fields first); registries of components skip those.
  bool IsAttached() const { return owner != nullptr; }
  Transform& GetTransform() const;
  // The type's name for messages and content (the reflection layer gives registered types their authored
  // names).
  virtual std::string TypeName() const;

  // Defined in SceneObject.h, which every user of components includes.
  template <class T>
  T* GetComponent() const;

  // Order in which components of all types were created; ties of execution order are broken by it.
  uint64_t CreationSequence() const { return creationSequence; }
  // Marked by Destroy(component); freed at the end of the frame.
  bool IsRemoved() const { return removePending; }

 protected:
  Component();

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner = nullptr;
  uint64_t creationSequence;
  bool removePending = false;
};

}  // namespace engine
