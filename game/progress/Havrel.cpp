/*
 * Passes the news that the bicycle has stopped on to the Varnok it refers to; with none set,
 * nothing happens.
 */
#include "game/progress/Havrel.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/progress/Varnok.h"

namespace game {

void Havrel::Reflect(engine::TypeBuilder<Havrel>& type) { type.Field("varnok", &Havrel::varnok); }

void Havrel::OnBicycleStopped() {
  if (Varnok* character = varnok.Get()) character->BicycleStopped();
}

}  // namespace game
