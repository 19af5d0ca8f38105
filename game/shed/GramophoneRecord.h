#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the gramophone's record: the gramophone moves the object that carries it.
class GramophoneRecord : public engine::Component {
 public:
  std::string TypeName() const override { return "GramophoneRecord"; }
};

}  // namespace game
