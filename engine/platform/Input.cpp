/*
 * Forwards each query to one process-wide InputState pointer, or answers with an idle default when
 * that pointer is null. SetSource swaps the pointer, and ScopedInputSource uses that swap to
 * install a source for a block and put the earlier one back. The pointer has no lock, so swaps and
 * queries belong on one thread.
 */
#include "engine/platform/Input.h"

#include "engine/platform/InputState.h"

namespace engine {
namespace {
InputState* current = nullptr;
// Handed out by reference when there is nothing to report, so both need static lifetime; a
// temporary would dangle.
const std::vector<Touch> NO_TOUCHES;
const Touch NO_TOUCH{};
}  // namespace

bool Input::GetKey(Key key) { return current && current->GetKey(key); }
bool Input::GetKeyDown(Key key) { return current && current->GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return current && current->GetKeyUp(key); }
bool Input::AnyKeyDown() { return current && current->AnyKeyDown(); }

const std::vector<Touch>& Input::Touches() { return current ? current->Touches() : NO_TOUCHES; }
int Input::TouchCount() { return static_cast<int>(Touches().size()); }
// An index outside 0 to TouchCount() - 1 yields NO_TOUCH, whose id is 0 and phase Began like a
// real first touch, so compare the index with the count first.
const Touch& Input::GetTouch(int index) {
  const std::vector<Touch>& touches = Touches();
  if (index < 0 || index >= static_cast<int>(touches.size())) return NO_TOUCH;
  return touches[static_cast<size_t>(index)];
}

Vector2 Input::MousePosition() { return current ? current->MousePosition() : Vector2(0.0f); }
bool Input::GetMouseButton(int button) { return current && current->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return current && current->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return current && current->GetMouseButtonUp(button); }
Vector2 Input::ScrollDelta() { return current ? current->ScrollDelta() : Vector2(0.0f); }

bool Input::GetGamepadButton(GamepadButton button) { return current && current->GetGamepadButton(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return current && current->GetGamepadButtonDown(button); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return current && current->GetGamepadButtonUp(button); }
float Input::GetGamepadAxis(GamepadAxis axis) { return current ? current->GetGamepadAxis(axis) : 0.0f; }
int Input::GamepadCount() { return current ? current->GamepadCount() : 0; }

// The caller keeps source alive until it is swapped out.
InputState* Input::SetSource(InputState* source) {
  InputState* previous = current;
  current = source;
  return previous;
}
InputState* Input::Source() { return current; }

// Scopes must end in reverse order of creation, since each destructor reinstates the pointer its
// constructor found.
ScopedInputSource::ScopedInputSource(InputState& source) : previous(Input::SetSource(&source)) {}
ScopedInputSource::~ScopedInputSource() { Input::SetSource(previous); }

}  // namespace engine
