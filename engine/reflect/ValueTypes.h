#pragma once
// The field types built from other types: enums, references, lists, fixed arrays, maps and records. Each has
// a non-template base that holds the JSON logic (ValueTypes.cpp) and a thin template that knows the C++
// type. ValueTypeOf<T>() in TypeBuilder.h picks the right one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ValueType.h"

namespace engine {

class Object;
class TypeInfo;

// Enumerations are authored by value name (see TypeRegistry::RegisterEnum).
class EnumValueTypeBase : public ValueType {
 public:
  explicit EnumValueTypeBase(std::type_index type) : type(type) {}
  std::string Name() const override;
  void Read(const Json& value, void* target, ReadContext& context) const override;
  void Write(const void* source, Json& out, WriteContext& context) const override;

 protected:
  virtual int64_t Get(const void* source) const = 0;
  virtual void Set(void* target, int64_t value) const = 0;

 private:
  std::type_index type;
};

template <class E>
class EnumValueType final : public EnumValueTypeBase {
 public:
  EnumValueType() : EnumValueTypeBase(typeid(E)) {}
  void Copy(void* target, const void* source, const CloneMap&) const override {
    *static_cast<E*>(target) = *static_cast<const E*>(source);
  }

 protected:
  int64_t Get(const void* source) const override { return static_cast<int64_t>(*static_cast<const E*>(source)); }
  void Set(void* target, int64_t value) const override { *static_cast<E*>(target) = static_cast<E>(value); }
};

// What a reference may point at, and so how it is authored: objects and components by their path inside the
// file ("/Bicycle/Rear wheel", "/Bicycle/Rear wheel [BikeWheel]"), assets by their content path.
enum class ReferenceTarget { SceneObject, Component, Asset };

class ReferenceValueTypeBase : public ValueType {
 public:
  ReferenceValueTypeBase(ReferenceTarget target, const std::type_info& type) : target(target), type(type) {}
  std::string Name() const override;
  void Read(const Json& value, void* targetField, ReadContext& context) const override;
  void Write(const void* source, Json& out, WriteContext& context) const override;
  void Copy(void* targetField, const void* source, const CloneMap& map) const override;
  bool HoldsReferences() const override { return target != ReferenceTarget::Asset; }

 protected:
  virtual Object* Get(const void* source) const = 0;
  virtual void Set(void* targetField, Object* object) const = 0;
  // For an object known to be of the field's type (a copy or original of the current target).
  virtual void SetSameType(void* targetField, Object* object) const = 0;
  virtual bool Accepts(Object& object) const = 0;

 private:
  std::string TargetName() const;
  ReferenceTarget target;
  const std::type_info& type;
};

template <class T>
class RefValueType final : public ReferenceValueTypeBase {
 public:
  explicit RefValueType(ReferenceTarget target) : ReferenceValueTypeBase(target, typeid(T)) {}

 protected:
  Object* Get(const void* source) const override {
    // Ref<const T> is allowed: the handle never writes through.
    return const_cast<std::remove_const_t<T>*>(static_cast<const Ref<T>*>(source)->Get());
  }
  void Set(void* targetField, Object* object) const override {
    *static_cast<Ref<T>*>(targetField) = Ref<T>(object ? dynamic_cast<T*>(object) : nullptr);
  }
  void SetSameType(void* targetField, Object* object) const override {
    using Target = std::remove_const_t<T>;
    *static_cast<Ref<T>*>(targetField) = Ref<T>(object ? static_cast<Target*>(object) : nullptr);
  }
  bool Accepts(Object& object) const override { return dynamic_cast<T*>(&object) != nullptr; }
};

// Lists (std::vector) and fixed arrays (std::array, exactly N entries in content).
class ListValueTypeBase : public ValueType {
 public:
  ListValueTypeBase(const ValueType& element, size_t fixedSize) : element(element), fixedSize(fixedSize) {}
  std::string Name() const override;
  void Read(const Json& value, void* target, ReadContext& context) const override;
  void Write(const void* source, Json& out, WriteContext& context) const override;
  bool HoldsReferences() const override { return element.HoldsReferences(); }

 protected:
  virtual size_t Size(const void* list) const = 0;
  virtual void Resize(void* list, size_t size) const = 0;
  virtual void* Element(void* list, size_t index) const = 0;
  const ValueType& element;
  size_t fixedSize;  // 0: a list of any length
};

template <class E>
class VectorValueType final : public ListValueTypeBase {
 public:
  explicit VectorValueType(const ValueType& element) : ListValueTypeBase(element, 0) {}
  void Copy(void* target, const void* source, const CloneMap& map) const override {
    auto& to = *static_cast<std::vector<E>*>(target);
    const auto& from = *static_cast<const std::vector<E>*>(source);
    if (!HoldsReferences()) {
      to = from;
      return;
    }
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) element.Copy(&to[i], &from[i], map);
  }

 protected:
  size_t Size(const void* list) const override { return static_cast<const std::vector<E>*>(list)->size(); }
  void Resize(void* list, size_t size) const override {
    auto& vector = *static_cast<std::vector<E>*>(list);
    vector.clear();
    vector.resize(size);
  }
  void* Element(void* list, size_t index) const override { return &(*static_cast<std::vector<E>*>(list))[index]; }
};

template <class E, size_t N>
class ArrayValueType final : public ListValueTypeBase {
 public:
  explicit ArrayValueType(const ValueType& element) : ListValueTypeBase(element, N) {}
  void Copy(void* target, const void* source, const CloneMap& map) const override {
    auto& to = *static_cast<std::array<E, N>*>(target);
    const auto& from = *static_cast<const std::array<E, N>*>(source);
    if (!HoldsReferences()) {
      to = from;
      return;
    }
    for (size_t i = 0; i < N; ++i) element.Copy(&to[i], &from[i], map);
  }

 protected:
  size_t Size(const void*) const override { return N; }
  void Resize(void*, size_t) const override {}
  void* Element(void* list, size_t index) const override { return &(*static_cast<std::array<E, N>*>(list))[index]; }
};

// Maps from string keys, authored as JSON objects.
class MapValueTypeBase : public ValueType {
 public:
  explicit MapValueTypeBase(const ValueType& element) : element(element) {}
  std::string Name() const override;
  void Read(const Json& value, void* target, ReadContext& context) const override;
  void Write(const void* source, Json& out, WriteContext& context) const override;
  bool HoldsReferences() const override { return element.HoldsReferences(); }

 protected:
  virtual void Clear(void* map) const = 0;
  virtual void* Emplace(void* map, const std::string& key) const = 0;
  virtual std::vector<std::pair<const std::string*, const void*>> Entries(const void* map) const = 0;
  const ValueType& element;
};

template <class E>
class MapValueType final : public MapValueTypeBase {
 public:
  explicit MapValueType(const ValueType& element) : MapValueTypeBase(element) {}
  void Copy(void* target, const void* source, const CloneMap& map) const override {
    auto& to = *static_cast<std::map<std::string, E>*>(target);
    const auto& from = *static_cast<const std::map<std::string, E>*>(source);
    if (!HoldsReferences()) {
      to = from;
      return;
    }
    to.clear();
    for (const auto& [key, value] : from) element.Copy(&to[key], &value, map);
  }

 protected:
  void Clear(void* map) const override { static_cast<std::map<std::string, E>*>(map)->clear(); }
  void* Emplace(void* map, const std::string& key) const override {
    return &(*static_cast<std::map<std::string, E>*>(map))[key];
  }
  std::vector<std::pair<const std::string*, const void*>> Entries(const void* map) const override {
    std::vector<std::pair<const std::string*, const void*>> entries;
    for (const auto& [key, value] : *static_cast<const std::map<std::string, E>*>(map))
      entries.emplace_back(&key, &value);
    return entries;
  }
};

// Plain records (a struct with a static Reflect), authored as a JSON object of their fields.
class RecordValueTypeBase : public ValueType {
 public:
  explicit RecordValueTypeBase(const TypeInfo& info) : info(info) {}
  std::string Name() const override;
  void Read(const Json& value, void* target, ReadContext& context) const override;
  void Write(const void* source, Json& out, WriteContext& context) const override;
  bool HoldsReferences() const override;

 protected:
  // Back to the record's defaults before its fields are read: a field left out reads as its default.
  virtual void Reset(void* record) const = 0;
  void CopyFields(void* target, const void* source, const CloneMap& map) const;
  const TypeInfo& info;
};

template <class R>
class RecordValueType final : public RecordValueTypeBase {
 public:
  explicit RecordValueType(const TypeInfo& info) : RecordValueTypeBase(info) {}
  void Copy(void* target, const void* source, const CloneMap& map) const override {
    if (!HoldsReferences()) {
      *static_cast<R*>(target) = *static_cast<const R*>(source);
      return;
    }
    CopyFields(target, source, map);
  }

 protected:
  void Reset(void* record) const override { *static_cast<R*>(record) = R{}; }
};

}  // namespace engine
