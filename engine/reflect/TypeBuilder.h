#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/BasicValueTypes.h"
#include "engine/reflect/Curve.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

// A class that declares its fields: static void Reflect(TypeBuilder<T>& type).
template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
  T::Reflect(builder);
};

template <class T>
const ValueType& ValueTypeOf();

// Declares the authored fields of T, in order. Inside T:
//
//   static void Reflect(engine::TypeBuilder<BikeWheel>& type) {
//     type.Field("radius", &BikeWheel::radius, 0.35f)   // name, member, declared default
//         .Field("body", &BikeWheel::body);             // no default: the constructor's value is it
//   }
//
// Supported member types: bool, int, float, std::string, registered enums, Vector2/3/4 (Vector4 is also
// Color), Quaternion (authored as Euler degrees), Curve, Ref<SceneObject>, Ref<any component>, Ref<any asset>,
// std::vector and std::array of these, std::map<std::string, …> of these, and records (plain structs with
// their own Reflect).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(&info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    info->AddField(MakeField<M>(std::move(name), member, nullptr));
    return *this;
  }

  // The declared default is what an object created from content starts with; keep the member initialiser
  // equal to it so that objects made in code agree.
  template <class M, class D>
  TypeBuilder& Field(std::string name, M T::*member, D&& defaultValue) {
    auto stored = std::make_shared<const M>(static_cast<M>(std::forward<D>(defaultValue)));
    info->AddField(MakeField(std::move(name), member, std::move(stored)));
    return *this;
  }

  // The fields of a reflected base class, first (call it before T's own fields).
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() takes a base class of T");
    static_assert(Reflectable<B>, "the base class needs its own static Reflect(TypeBuilder<B>&)");
    TypeInfo baseInfo(info->Name(), info->Kind(), std::type_index(typeid(B)));
    TypeBuilder<B> baseBuilder(baseInfo);
    B::Reflect(baseBuilder);
    for (const FieldInfo& field : baseInfo.Fields()) {
      FieldInfo derived = field;
      derived.address = [inner = field.address](void* object) {
        return inner(static_cast<B*>(static_cast<T*>(object)));
      };
      info->AddField(std::move(derived));
    }
    return *this;
  }

 private:
  template <class M>
  static FieldInfo MakeField(std::string name, M T::*member, std::shared_ptr<const M> defaultValue) {
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<M>();
    field.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
    field.defaultValue = std::move(defaultValue);
    return field;
  }

  TypeInfo* info;
};

// The reflected face of a plain record, built the first time it is needed. Records need no registration.
template <class R>
const TypeInfo& RecordTypeInfo() {
  static const TypeInfo info = [] {
    TypeInfo built(ShortTypeName(typeid(R)), TypeKind::Record, std::type_index(typeid(R)));
    TypeBuilder<R> builder(built);
    R::Reflect(builder);
    return built;
  }();
  return info;
}

namespace reflect_detail {
template <class>
struct RefTarget {
  using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
  using type = T;
};
template <class>
inline constexpr bool ALWAYS_FALSE = false;
template <class>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using element = E;
};
template <class>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
  using element = E;
  static constexpr size_t size = N;
};
template <class>
struct IsStringMap : std::false_type {};
template <class E>
struct IsStringMap<std::map<std::string, E>> : std::true_type {
  using element = E;
};
}  // namespace reflect_detail

template <class M>
const ValueType& ValueTypeOf() {
  using namespace reflect_detail;
  if constexpr (std::is_same_v<M, bool>) {
    return BoolValueType();
  } else if constexpr (std::is_same_v<M, int>) {
    return IntValueType();
  } else if constexpr (std::is_same_v<M, float>) {
    return FloatValueType();
  } else if constexpr (std::is_same_v<M, std::string>) {
    return StringValueType();
  } else if constexpr (std::is_same_v<M, Vector2>) {
    return Vector2ValueType();
  } else if constexpr (std::is_same_v<M, Vector3>) {
    return Vector3ValueType();
  } else if constexpr (std::is_same_v<M, Vector4>) {
    return Vector4ValueType();
  } else if constexpr (std::is_same_v<M, Quaternion>) {
    return RotationValueType();
  } else if constexpr (std::is_same_v<M, Curve>) {
    return CurveValueType();
  } else if constexpr (std::is_enum_v<M>) {
    static const EnumValueType<M> type;
    return type;
  } else if constexpr (!std::is_void_v<typename RefTarget<M>::type>) {
    using Target = std::remove_const_t<typename RefTarget<M>::type>;
    static_assert(
        std::is_same_v<Target, SceneObject> || std::is_base_of_v<Component, Target> || std::is_base_of_v<Asset, Target>,
        "a reference field points at a SceneObject, a component or an asset");
    static const RefValueType<typename RefTarget<M>::type> type(
        std::is_same_v<Target, SceneObject>    ? ReferenceTarget::SceneObject
        : std::is_base_of_v<Component, Target> ? ReferenceTarget::Component
                                               : ReferenceTarget::Asset);
    return type;
  } else if constexpr (std::is_same_v<M, std::vector<bool>>) {
    return BoolListValueType();
  } else if constexpr (IsVector<M>::value) {
    static const VectorValueType<typename IsVector<M>::element> type(ValueTypeOf<typename IsVector<M>::element>());
    return type;
  } else if constexpr (IsArray<M>::value) {
    static const ArrayValueType<typename IsArray<M>::element, IsArray<M>::size> type(
        ValueTypeOf<typename IsArray<M>::element>());
    return type;
  } else if constexpr (IsStringMap<M>::value) {
    static const MapValueType<typename IsStringMap<M>::element> type(ValueTypeOf<typename IsStringMap<M>::element>());
    return type;
  } else if constexpr (Reflectable<M> && !std::is_base_of_v<Object, M>) {
    static_assert(std::is_default_constructible_v<M> && std::is_copy_assignable_v<M>,
                  "a record needs a default constructor and copy assignment");
    static const RecordValueType<M> type(RecordTypeInfo<M>());
    return type;
  } else {
    static_assert(ALWAYS_FALSE<M>, "this member type cannot be a reflected field (see TypeBuilder.h for the list)");
  }
}

}  // namespace engine
