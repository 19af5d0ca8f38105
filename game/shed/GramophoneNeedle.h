#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the gramophone's needle: the gramophone moves the object that carries it.
class GramophoneNeedle : public engine::Component {
 public:
  std::string TypeName() const override { return "GramophoneNeedle"; }
};

}  // namespace game
