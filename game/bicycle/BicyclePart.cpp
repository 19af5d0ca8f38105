/*
 * Stores the owning bicycle that Bike() gives to derived parts.
 */
#include "game/bicycle/BicyclePart.h"

#include "game/bicycle/Bicycle.h"

namespace game {

void BicyclePart::SetBike(Bicycle* value) { bike = value; }

}  // namespace game
