#pragma once
// What a reflected class's header needs for its declaration
//   static void Reflect(engine::TypeBuilder<MyComponent>& type);
// The source that defines Reflect includes "engine/reflect/TypeBuilder.h".

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine
