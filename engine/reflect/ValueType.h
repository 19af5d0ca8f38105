#pragma once
#include <string>

#include "engine/reflect/Json.h"

namespace engine {

class ReadContext;
class WriteContext;
class CloneMap;

// How one C++ field type is read from content, written back and copied by a clone. One instance exists per
// type (see ValueTypeOf); field declarations point at it.
class ValueType {
 public:
  virtual ~ValueType() = default;

  // For inspection and messages: "float", "list of ChunkSequenceItem", "reference to BikeWheel".
  virtual std::string Name() const = 0;
  // Replaces the value at target; a bad value fails through the context (which names file, object and field).
  virtual void Read(const Json& value, void* target, ReadContext& context) const = 0;
  // Writes the value into out (an out parameter keeps the JSON library out of the templates' headers).
  virtual void Write(const void* source, Json& out, WriteContext& context) const = 0;
  // Copies source over target; references to objects inside the cloned tree are remapped through the map.
  virtual void Copy(void* target, const void* source, const CloneMap& map) const = 0;
  // False when a plain assignment copies the value (no references anywhere inside).
  virtual bool HoldsReferences() const { return false; }
};

}  // namespace engine
