#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Every type content can name: components and data assets by their authored names, enumerations by value
// names, layers by name, and file kinds. Each library registers its own types from a registration function
// of its own (engine::RegisterRenderTypes(), game::RegisterContentTypes()) before content is loaded; there is
// no central list. Registering the same type under the same name again is harmless.
class TypeRegistry {
 public:
  // T is a component or a DataAsset with a default constructor and, if it has authored fields, a
  // static void Reflect(TypeBuilder<T>&) that declares them in order.
  template <class T>
  static const TypeInfo& Register(std::string name) {
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    static_assert(isComponent || std::is_base_of_v<DataAsset, T>,
                  "TypeRegistry::Register takes a component or a DataAsset; plain records need no registration");
    static_assert(std::is_default_constructible_v<T>,
                  "registered types are created by content: give T a default constructor");
    if (const TypeInfo* existing = Find(typeid(T))) {
      if (existing->Name() != name)
        throw std::logic_error("type registered twice, as \"" + existing->Name() + "\" and \"" + name + "\"");
      return *existing;
    }
    auto info = std::make_unique<TypeInfo>(std::move(name), isComponent ? TypeKind::Component : TypeKind::DataAsset,
                                           std::type_index(typeid(T)));
    if constexpr (Reflectable<T>) {
      TypeBuilder<T> builder(*info);
      T::Reflect(builder);
    }
    info->SetFactory(
        []() -> std::unique_ptr<Object> {
          auto made = std::make_unique<T>();
          if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::DeclarePasses<T>(*made);
          return made;
        },
        [](Object& object) -> void* { return static_cast<T*>(&object); }, std::is_base_of_v<Behaviour, T>);
    return Add(std::move(info));
  }

  template <class E>
  static void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "RegisterEnum takes an enumeration");
    std::vector<std::pair<std::string, int64_t>> named;
    for (const auto& [text, value] : values) named.emplace_back(text, static_cast<int64_t>(value));
    AddEnum(typeid(E), EnumInfo(std::move(name), std::move(named)));
  }

  // Lets content write "layer": "Bicycle" for the layer number.
  static void RegisterLayer(std::string name, int layer);
  // A file {"<key>": {fields}} loads as a data asset of the registered type (e.g. "model" → "ModelRecipe").
  static void RegisterFileKind(std::string key, std::string dataAssetType);

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Find() {
    return Find(typeid(T));
  }
  // The registered type of object's dynamic type, or null (an unregistered type, or a subclass of one).
  static const TypeInfo* Of(const Object& object);
  static const EnumInfo* FindEnum(std::type_index type);
  static std::optional<int> FindLayer(std::string_view name);
  static const std::string* LayerName(int layer);
  // The data asset type of a file kind, or null.
  static const std::string* FileKindType(std::string_view key);
  static std::vector<std::string> FileKinds();
  static std::vector<const TypeInfo*> Types();

 private:
  static const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  static void AddEnum(std::type_index type, EnumInfo info);
};

}  // namespace engine
