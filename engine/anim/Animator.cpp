/*
 * Plays a controller's state machine on a hierarchy of transforms. SetController compiles the
 * controller into index-based tables, and Restart puts the parameters and playback at their
 * starting values. Update then spends the frame's time on states and fades, writes the blended
 * pose to the bones, and finally delivers the clip events that were crossed. Compiled states and
 * pending events hold raw pointers into the controller's clips, so the shared controller pointer
 * has to outlive them. The setters change parameters alone; their effect on the state shows at the
 * next Update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// A clip shorter than this plays as a held pose: it cannot loop, and it ends at once.
constexpr float MIN_STATE_LENGTH = 1e-4f;
// Zero-length transitions may chain; more than this in one update is a cycle in the controller.
constexpr int MAX_TRANSITIONS_PER_UPDATE = 8;
// Bounds the event scan of one huge step over a short looping clip.
constexpr int MAX_LOOPS_PER_UPDATE = 1000;

// A missing clip and a negative length both count as 0, so callers need no null check.
float ClipLength(const AnimationClip* clip) { return clip ? std::max(clip->length, 0.0f) : 0.0f; }

// The clip time of a normalized state time.
float ClipTime(const AnimationClip& clip, bool loop, float normalizedTime) {
  const float length = ClipLength(&clip);
  if (length <= 0.0f) return 0.0f;
  if (loop) {
    // Normalized time goes on growing over the loops: 2.25 becomes 0.25, a quarter into the third
    // loop. A whole number maps to the start of the clip, not its end.
    const float fraction = normalizedTime - std::floor(normalizedTime);
    return fraction * length;
  }
  return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

// Keeps a running weighted average without knowing the total weight in advance. A sample of 0 at
// weight 0.75 followed by 8 at 0.25 moves the value by a quarter of the difference, to 2. The
// first sample is taken as it is, since the value held before it means nothing.
void Accumulate(Vector3& value, float& weight, const Vector3& sample, float sampleWeight) {
  weight += sampleWeight;
  value = weight == sampleWeight ? sample : value + (sample - value) * (sampleWeight / weight);
}

void Accumulate(Quaternion& value, float& weight, const Quaternion& sample, float sampleWeight) {
  weight += sampleWeight;
  value = weight == sampleWeight ? sample : Rotation::Slerp(value, sample, sampleWeight / weight);
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::Reflect(TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controllerAsset)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable, false);
}

// Takes the raw pointer out of the system's roster, which would otherwise dangle after a
// destruction without OnDisable.
Animator::~Animator() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

// Compiling replaces the tables that the playback indices refer to, so Restart has to follow at
// once. It also drops pending events, which may point into clips of the previous controller. The
// new bone list has no objects yet, hence the rebind on the next update.
void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
  controller = std::move(newController);
  Compile();
  Restart();
  bound = false;
}

// Resolves names to indices in dependency order: parameters first, then the states that blend by
// them, then the transitions that refer to both. Without a controller defaultState stays -1, which
// makes Update return at once.
void Animator::Compile() {
  warned.clear();
  states.clear();
  transitions.clear();
  parameters.clear();
  bones.clear();
  defaultState = -1;
  if (!controller) return;

  for (const AnimatorParameter& source : controller->parameters) {
    Parameter parameter;
    parameter.name = source.name;
    parameter.type = source.type;
    parameter.defaultValue = source.defaultValue;
    parameters.push_back(std::move(parameter));
  }

  // Bones are shared by path over all clips of the controller. If two clips both animate
  // "arm/hand", their tracks get the same index and so meet in one pose slot, which is what lets
  // them blend.
  std::map<std::string, int, std::less<>> boneIndex;
  auto bind = [&](const std::shared_ptr<const AnimationClip>& clip) {
    BoundClip result;
    result.clip = clip.get();
    if (!clip) return result;
    for (const BoneTrack& track : clip->tracks) {
      auto [it, added] = boneIndex.emplace(track.path, static_cast<int>(bones.size()));
      if (added) bones.push_back(Bone{track.path, {}, {}});
      result.boneOfTrack.push_back(it->second);
    }
    return result;
  };

  // Faults of the controller itself name the controller: every object that uses it shares them.
  const std::string owner = "Animator controller '" + controller->name + "'";
  for (const AnimatorState& source : controller->states) {
    State state;
    state.name = source.name;
    state.clips[0] = bind(source.clip);
    state.clips[1] = bind(source.blendClip);
    // A negative speed becomes 0, so playback never runs backwards.
    state.speed = std::max(source.speed, 0.0f);
    state.blendMinimum = source.blendMinimum;
    state.blendMaximum = source.blendMaximum;
    // A setting on the state wins over the clip's own; a state without a clip does not loop by
    // default.
    state.loop = source.loop.value_or(source.clip ? source.clip->loop : false);
    if (source.blendClip) {
      for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == source.blendParameter && parameters[i].type == AnimatorParameterType::Float)
          state.blendParameter = static_cast<int>(i);
      // The state is kept with a parameter index of -1. BlendWeight then returns 0 and the first
      // clip plays alone.
      if (state.blendParameter < 0)
        WarnOnce("cb:" + source.blendParameter, owner + " has no float parameter '" + source.blendParameter +
                                                    "' to blend the state '" + source.name + "' by");
    }
    states.push_back(std::move(state));
  }

  if (!states.empty()) {
    // An empty name selects the first state.
    defaultState = controller->defaultState.empty() ? 0 : FindStateIndex(controller->defaultState);
    if (defaultState < 0) {
      WarnOnce("cs:" + controller->defaultState, owner + " has no state '" + controller->defaultState +
                                                     "' to start in; starting in '" + states.front().name + "'");
      defaultState = 0;
    }
  }

  for (const AnimatorTransition& source : controller->transitions) {
    Transition transition;
    const bool fromAny = source.from == AnimatorTransition::ANY_STATE;
    // From here on -1 in from means "any state", so a named source that is not found has to be
    // rejected below or it would be taken for one.
    transition.from = fromAny ? -1 : FindStateIndex(source.from);
    transition.to = FindStateIndex(source.to);
    if ((!fromAny && transition.from < 0) || transition.to < 0) {
      const std::string& missing = transition.to < 0 ? source.to : source.from;
      WarnOnce("cs:" + missing, fmt::format("{} has no state '{}'; the transition '{}' -> '{}' is skipped", owner,
                                            missing, source.from, source.to));
      continue;
    }
    for (const AnimatorCondition& sourceCondition : source.conditions) {
      Condition condition;
      condition.mode = sourceCondition.mode;
      condition.threshold = sourceCondition.threshold;
      for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == sourceCondition.parameter) condition.parameter = static_cast<int>(i);
      // The condition stays in the list with index -1, which ConditionsHold treats as not met.
      // Dropping it would let the transition fire without it.
      if (condition.parameter < 0)
        WarnOnce("cp:" + sourceCondition.parameter, owner + " has no parameter '" + sourceCondition.parameter +
                                                        "'; a transition to '" + source.to + "' waits on it");
      transition.conditions.push_back(condition);
    }
    transition.hasExitTime = source.hasExitTime;
    transition.exitTime = source.exitTime;
    transition.duration = std::max(source.duration, 0.0f);
    transition.offset = source.offset;
    transition.canTransitionToSelf = source.canTransitionToSelf;
    // The size before the push_back below is the index this transition is about to get.
    if (!fromAny)
      states[static_cast<size_t>(transition.from)].transitions.push_back(static_cast<int>(transitions.size()));
    transitions.push_back(std::move(transition));
  }
  // One slot per bone, since SampleState and WritePose index the poses by bone.
  currentPose.assign(bones.size(), Channels{});
  nextPose.assign(bones.size(), Channels{});
}

std::string Animator::Owner() const {
  return "Animator on '" + (IsAttached() ? GetSceneObject().Path() : std::string("(not attached)")) + "'";
}

int Animator::FindStateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The prefix in the key separates kinds of fault, so a state and a parameter of the same name can
// each warn once. Compile clears the set, so a new controller warns afresh.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  if (warned.insert(key).second) Log::Warning(text);
}

// The first parameter with the name decides: if its type is not the wanted one the result is null,
// and later entries are not tried. The getters turn null into false or 0, and the setters then do
// nothing.
const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType wanted,
                                                   bool warn) const {
  for (const Parameter& parameter : parameters) {
    if (parameter.name != name) continue;
    if (parameter.type == wanted) return &parameter;
    if (warn)
      WarnOnce("t:" + std::string(name), Owner() + ": parameter '" + std::string(name) + "' is a " +
                                             AnimatorParameterTypeName(parameter.type) + ", not a " +
                                             AnimatorParameterTypeName(wanted));
    return nullptr;
  }
  if (warn) WarnOnce("p:" + std::string(name), Owner() + " has no parameter '" + std::string(name) + "'");
  return nullptr;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType wanted, bool warn) {
  // The cast is sound because this overload is called on a non-const animator, which owns the
  // parameters.
  return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, wanted, warn));
}

// Both the number and the flag are set from the one default value, so a default of 1 starts a bool
// as true. Integers are rounded because they are stored as floats.
void Animator::Restart() {
  for (Parameter& parameter : parameters) {
    parameter.number =
        parameter.type == AnimatorParameterType::Int ? std::round(parameter.defaultValue) : parameter.defaultValue;
    parameter.flag = parameter.defaultValue != 0.0f;
  }
  // The final true marks a playback that has not advanced yet, so that events exactly at its
  // starting time are delivered too.
  current = Playback{defaultState, 0.0f, true};
  next = Playback{};
  transitioning = false;
  fadeElapsed = 0.0f;
  fadeDuration = 0.0f;
  pendingEvents.clear();
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = FindStateIndex(stateName);
  if (index < 0) {
    WarnOnce("s:" + std::string(stateName), Owner() + " has no state '" + std::string(stateName) + "'");
    return;
  }
  // Jumps without a fade and abandons a running one. Parameters and events already pending are
  // kept, and the pose changes at the next Update. An unknown name leaves playback as it was.
  current = Playback{index, normalizedTime, true};
  next = Playback{};
  transitioning = false;
}

void Animator::SetTrigger(std::string_view name) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger, true)) parameter->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger, true)) parameter->flag = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger, true);
  return parameter && parameter->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Float, true)) parameter->number = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Float, true);
  return parameter ? parameter->number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Bool, true)) parameter->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Bool, true);
  return parameter && parameter->flag;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Int, true))
    parameter->number = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* parameter = FindParameter(name, AnimatorParameterType::Int, true);
  return parameter ? static_cast<int>(parameter->number) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
  for (const Parameter& parameter : parameters)
    if (parameter.name == name) return true;
  return false;
}

bool Animator::HasState(std::string_view name) const { return FindStateIndex(name) >= 0; }

std::string_view Animator::CurrentStateName() const {
  return current.state >= 0 ? std::string_view(states[static_cast<size_t>(current.state)].name) : std::string_view();
}

std::string_view Animator::NextStateName() const {
  return transitioning ? std::string_view(states[static_cast<size_t>(next.state)].name) : std::string_view();
}

float Animator::TransitionWeight() const {
  if (!transitioning) return 0.0f;
  // fadeElapsed of 0.1 in a fade of 0.4 gives 0.25, the share of the next state.
  return fadeDuration > 0.0f ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

// Looks the bones up by path below this object. A bone that is not found keeps a null object,
// which WritePose skips, so the rest of the skeleton still moves.
void Animator::Rebind() {
  Transform& root = GetTransform();
  for (Bone& bone : bones) {
    Transform* found = bone.path.empty() ? &root : root.Find(bone.path);
    bone.object = found ? &found->GetSceneObject() : nullptr;
    if (!found)
      WarnOnce("bone:" + bone.path, Owner() + " finds no bone '" + bone.path + "' below it; its keys are skipped");
  }
  bound = true;
}

void Animator::OnEnable() {
  // The asset is applied when it differs from the last one applied, so enabling again does not
  // recompile. A controller given through SetController therefore stays in place while the asset
  // is unchanged.
  if (const AnimatorControllerAsset* asset = controllerAsset.Get(); asset && appliedAsset != asset) {
    appliedAsset = asset;
    SetController(asset->Controller());
  }
  // With keepStateOnDisable set, state, parameters and a running fade carry on where they stopped.
  if (!keepStateOnDisable) Restart();
  // Bones are found on the first update: a loader may still be adding the children.
  bound = false;
  if (AnimationSystem* system = AnimationSystem::Find()) system->Add(*this);
}

void Animator::OnDisable() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

// Divides the step at transition points so that the result depends little on the frame rate. With
// a step of 0.1 s, an exit point 0.04 s away and a fade of 0.05 s, the old state advances 0.04,
// both states advance 0.05, and the new state gets the remaining 0.01.
void Animator::Update(float deltaSeconds) {
  if (!IsActiveAndEnabled() || current.state < 0) return;
  if (!bound) Rebind();

  float remaining = std::max(deltaSeconds, 0.0f);
  int transitionsTaken = 0;
  while (true) {
    // No transition is looked for during a fade, so a fade runs to its end unless Play or Restart
    // cuts it. Once the limit is reached the search is skipped and the rest of the step goes to
    // the current state, which ends the loop.
    if (!transitioning && transitionsTaken < MAX_TRANSITIONS_PER_UPDATE) {
      float delay = 0.0f;
      const int found = FindTransition(remaining, delay);
      if (found >= 0) {
        delay = std::min(delay, remaining);
        Advance(current, delay);
        remaining -= delay;
        BeginTransition(found);
        ++transitionsTaken;
        continue;
      }
    }
    if (transitioning) {
      const float left = fadeDuration - fadeElapsed;
      // A fade that ends exactly with the step completes now, and the next turn can still take a
      // transition that is due at once.
      if (remaining >= left) {
        Advance(current, left);
        Advance(next, left);
        remaining -= left;
        CompleteTransition();
        continue;
      }
      Advance(current, remaining);
      Advance(next, remaining);
      fadeElapsed += remaining;
      break;
    }
    Advance(current, remaining);
    break;
  }

  // The pose is written before the events go out, so handlers see the bones where this step put
  // them. Delivery comes last because a handler may free this animator.
  WritePose();
  DeliverEvents();
}

// Share of the second clip. With a range of 2 to 6 a value of 3 gives 0.25. A range given in
// descending order works too, since both differences change sign: from 6 to 2, the value 3 gives
// 0.75.
float Animator::BlendWeight(const State& state) const {
  if (!state.clips[1].clip || state.blendParameter < 0) return 0.0f;
  const float value = parameters[static_cast<size_t>(state.blendParameter)].number;
  const float span = state.blendMaximum - state.blendMinimum;
  // An empty range acts as a switch at its single value instead of dividing by zero.
  if (span == 0.0f) return value >= state.blendMaximum ? 1.0f : 0.0f;
  return std::clamp((value - state.blendMinimum) / span, 0.0f, 1.0f);
}

float Animator::StateLength(const State& state) const {
  const float blend = BlendWeight(state);
  // The length is blended like the pose, so both clips stay at the same normalized time: lengths
  // of 1 s and 2 s at a blend of 0.25 give 1.25 s. The lower bound keeps the divisions by this
  // length finite.
  const float length = ClipLength(state.clips[0].clip) * (1.0f - blend) + ClipLength(state.clips[1].clip) * blend;
  return std::max(length, MIN_STATE_LENGTH);
}

// All conditions have to hold, and an empty list does. Triggers are read here but not consumed,
// because the transition may still lose to another one.
bool Animator::ConditionsHold(const Transition& transition) const {
  for (const Condition& condition : transition.conditions) {
    if (condition.parameter < 0) return false;
    const Parameter& parameter = parameters[static_cast<size_t>(condition.parameter)];
    const bool isFlag =
        parameter.type == AnimatorParameterType::Bool || parameter.type == AnimatorParameterType::Trigger;
    const bool truth = isFlag ? parameter.flag : parameter.number != 0.0f;
    bool holds = false;
    switch (condition.mode) {
      case AnimatorConditionMode::If: holds = truth; break;
      case AnimatorConditionMode::IfNot: holds = !truth; break;
      case AnimatorConditionMode::Greater: holds = parameter.number > condition.threshold; break;
      case AnimatorConditionMode::Less: holds = parameter.number < condition.threshold; break;
      case AnimatorConditionMode::Equals: holds = parameter.number == condition.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = parameter.number != condition.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Finds how long the current state must still play before the transition may start; false means it
// is never reached. Without an exit time the delay is 0.
bool Animator::ExitDelay(const Transition& transition, float& delaySeconds) const {
  delaySeconds = 0.0f;
  if (!transition.hasExitTime) return true;
  const State& state = states[static_cast<size_t>(current.state)];
  const bool loop = state.loop && StateLength(state) > MIN_STATE_LENGTH;
  const float rate = state.speed / StateLength(state);
  const float now = current.normalizedTime;
  const float exit = transition.exitTime;
  float point = exit;
  // An exit time below 1 recurs in each loop. With exit 0.75 and now 1.5, ceil(0.75) + 0.75 gives
  // 1.75; at 0.5 loops per second the delay is 0.5 s. An exit time of 1 or more counts loops since
  // the start and is met once.
  if (loop && exit < 1.0f) {
    // The next loop's exit point at or after now.
    point = std::ceil(now - exit) + exit;
  } else if (now >= exit) {
    return true;
  }
  if (point <= now) return true;
  // A state at speed 0 never gets to a point that still lies ahead.
  if (rate <= 0.0f) return false;
  delaySeconds = (point - now) / rate;
  return true;
}

// Picks the transition that is due soonest within the remaining time. On equal delays the one
// considered first wins, which puts those from any state before the state's own, each in
// controller order. Returns -1 with a delay of 0 when none is due.
int Animator::FindTransition(float remainingSeconds, float& delaySeconds) const {
  int best = -1;
  float bestDelay = 0.0f;
  auto consider = [&](int index) {
    const Transition& transition = transitions[static_cast<size_t>(index)];
    // Without this, a lasting condition on a transition from any state would restart its target
    // again and again. A transition that names the state as its own source is not held back.
    if (transition.from < 0 && transition.to == current.state && !transition.canTransitionToSelf) return;
    if (!ConditionsHold(transition)) return;
    float delay = 0.0f;
    if (!ExitDelay(transition, delay) || delay > remainingSeconds) return;
    if (best < 0 || delay < bestDelay) {
      best = index;
      bestDelay = delay;
    }
  };
  for (size_t i = 0; i < transitions.size(); ++i)
    if (transitions[i].from < 0) consider(static_cast<int>(i));
  for (const int index : states[static_cast<size_t>(current.state)].transitions) consider(index);
  delaySeconds = bestDelay;
  return best;
}

void Animator::BeginTransition(int transitionIndex) {
  const Transition& transition = transitions[static_cast<size_t>(transitionIndex)];
  // Triggers are used up by the transition they started. The indices are valid here because
  // ConditionsHold refuses a condition without a parameter.
  for (const Condition& condition : transition.conditions) {
    Parameter& parameter = parameters[static_cast<size_t>(condition.parameter)];
    if (parameter.type == AnimatorParameterType::Trigger) parameter.flag = false;
  }
  next = Playback{transition.to, transition.offset, true};
  // Without a duration the target becomes current at once and transitioning stays false, so Update
  // can look for the next transition in the same step.
  if (transition.duration <= 0.0f) {
    current = next;
    next = Playback{};
    return;
  }
  transitioning = true;
  fadeElapsed = 0.0f;
  fadeDuration = transition.duration;
  // Bones that only one side animates fade from (or to) where they stand now.
  for (Bone& bone : bones) {
    // The transforms still hold the last written pose here, because WritePose runs after the step
    // loop.
    Channels& start = bone.fadeStart;
    if (const SceneObject* object = bone.object.Get()) {
      const Transform& transform = object->GetTransform();
      start.position = transform.LocalPosition();
      start.rotation = transform.LocalRotation();
      start.scale = transform.LocalScale();
    }
  }
}

void Animator::CompleteTransition() {
  // The target keeps the time it gained during the fade, so it does not jump back to its offset.
  current = next;
  next = Playback{};
  transitioning = false;
  fadeElapsed = 0.0f;
  fadeDuration = 0.0f;
}

void Animator::Advance(Playback& playback, float seconds) {
  const State& state = states[static_cast<size_t>(playback.state)];
  const float from = playback.normalizedTime;
  const float to = from + seconds * state.speed / StateLength(state);
  const float blend = BlendWeight(state);
  const bool loop = state.loop && StateLength(state) > MIN_STATE_LENGTH;
  // A clip with no share in the blend delivers no events; with a share strictly between 0 and 1,
  // both clips do.
  if (state.clips[0].clip && blend < 1.0f) CollectEvents(*state.clips[0].clip, loop, from, to, playback.atStart);
  if (state.clips[1].clip && blend > 0.0f) CollectEvents(*state.clips[1].clip, loop, from, to, playback.atStart);
  playback.normalizedTime = to;
  playback.atStart = false;
}

// Queues pointers to the events between two normalized times. The interval excludes its start and
// includes its end, so an event on the border of two steps is delivered by the first one alone;
// includeStart adds the start for a fresh playback.
void Animator::CollectEvents(const AnimationClip& clip, bool loop, float fromNormalized, float toNormalized,
                             bool includeStart) {
  if (clip.events.empty()) return;
  const float length = ClipLength(&clip);
  auto crossed = [&](float time, float from, float to) {
    return (from < time || (includeStart && from == time)) && time <= to;
  };
  if (!loop || length <= 0.0f) {
    // After the end both times clamp to the length, the interval is empty, and an event at the
    // very end is not repeated. In a clip of length 0, events are crossed on the first advance
    // alone.
    const float from = std::clamp(fromNormalized, 0.0f, 1.0f) * length;
    const float to = std::clamp(toNormalized, 0.0f, 1.0f) * length;
    for (const AnimationEvent& event : clip.events)
      if (crossed(std::min(event.time, length), from, to)) pendingEvents.push_back(&event);
    return;
  }
  const float from = fromNormalized * length;
  const float to = toNormalized * length;
  const float firstLoop = std::floor(fromNormalized);
  const float lastLoop = std::min(std::floor(toNormalized), firstLoop + static_cast<float>(MAX_LOOPS_PER_UPDATE));
  // Repeats the event list shifted by one length per loop. For a length of 2, going from 0.9 to
  // 1.1 covers 1.8 to 2.2: an event at 1.9 is met in loop 0 and one at 0.1, shifted to 2.1, in
  // loop 1.
  for (float loopIndex = firstLoop; loopIndex <= lastLoop; loopIndex += 1.0f)
    for (const AnimationEvent& event : clip.events)
      if (crossed(loopIndex * length + std::min(event.time, length), from, to)) pendingEvents.push_back(&event);
}

void Animator::SampleState(const Playback& playback, std::vector<Channels>& pose) const {
  // A weight of 0 marks a channel that no clip has touched, and WritePose relies on that to leave
  // it alone.
  for (Channels& channels : pose) channels = Channels{};
  const State& state = states[static_cast<size_t>(playback.state)];
  const float blend = BlendWeight(state);
  const bool loop = state.loop && StateLength(state) > MIN_STATE_LENGTH;
  // The weights add up to 1, but a bone animated by one of the two clips receives just that clip's
  // share. Accumulate divides by the weight gathered, so such a bone takes the clip's full value
  // and does not shrink towards zero.
  const float clipWeights[2] = {1.0f - blend, blend};
  for (int slot = 0; slot < 2; ++slot) {
    const BoundClip& bound = state.clips[slot];
    const float weight = clipWeights[slot];
    if (!bound.clip || weight <= 0.0f) continue;
    const float time = ClipTime(*bound.clip, loop, playback.normalizedTime);
    for (size_t i = 0; i < bound.clip->tracks.size(); ++i) {
      const int bone = bound.boneOfTrack[i];
      if (bone < 0) continue;
      const BoneTrack& track = bound.clip->tracks[i];
      Channels& channels = pose[static_cast<size_t>(bone)];
      if (!track.positionKeys.empty())
        Accumulate(channels.position, channels.positionWeight, AnimationClip::Sample(track.positionKeys, time), weight);
      if (!track.rotationKeys.empty())
        Accumulate(channels.rotation, channels.rotationWeight, AnimationClip::Sample(track.rotationKeys, time), weight);
      if (!track.scaleKeys.empty())
        Accumulate(channels.scale, channels.scaleWeight, AnimationClip::Sample(track.scaleKeys, time), weight);
    }
  }
}

// Writes the sampled channels to the bones that were found. Outside a fade, a channel without keys
// keeps whatever value its transform has, so other code can drive it.
void Animator::WritePose() {
  SampleState(current, currentPose);
  const float fade = TransitionWeight();
  if (transitioning) SampleState(next, nextPose);
  for (size_t i = 0; i < bones.size(); ++i) {
    SceneObject* object = bones[i].object.Get();
    if (!object) continue;
    Transform& transform = object->GetTransform();
    const Channels& from = currentPose[i];
    if (!transitioning) {
      if (from.positionWeight > 0.0f) transform.SetLocalPosition(from.position);
      if (from.rotationWeight > 0.0f) transform.SetLocalRotation(from.rotation);
      if (from.scaleWeight > 0.0f) transform.SetLocalScale(from.scale);
      continue;
    }
    const Channels& to = nextPose[i];
    const Channels& start = bones[i].fadeStart;
    if (from.positionWeight > 0.0f || to.positionWeight > 0.0f) {
      // A side without keys for this channel is replaced by the value saved when the fade began.
      // If the old state gives 2, the new one nothing and the saved value is 4, half way through
      // the fade the result is 3.
      const Vector3 a = from.positionWeight > 0.0f ? from.position : start.position;
      const Vector3 b = to.positionWeight > 0.0f ? to.position : start.position;
      transform.SetLocalPosition(a + (b - a) * fade);
    }
    if (from.rotationWeight > 0.0f || to.rotationWeight > 0.0f) {
      const Quaternion a = from.rotationWeight > 0.0f ? from.rotation : start.rotation;
      const Quaternion b = to.rotationWeight > 0.0f ? to.rotation : start.rotation;
      transform.SetLocalRotation(Rotation::Slerp(a, b, fade));
    }
    if (from.scaleWeight > 0.0f || to.scaleWeight > 0.0f) {
      const Vector3 a = from.scaleWeight > 0.0f ? from.scale : start.scale;
      const Vector3 b = to.scaleWeight > 0.0f ? to.scale : start.scale;
      transform.SetLocalScale(a + (b - a) * fade);
    }
  }
}

void Animator::DeliverEvents() {
  if (pendingEvents.empty()) return;
  // Handlers may play states or step this animator again: deliver a copy of the list, and stop if one of
  // them frees the animator.
  std::vector<const AnimationEvent*> due;
  // After the swap the member list is empty, so events queued by a nested Update are delivered
  // there and do not mix with this list.
  due.swap(pendingEvents);
  const Ref<Animator> self(this);
  // The events live in the controller's clips. A handler that sets another controller would
  // otherwise release them while the rest are still to be delivered.
  const std::shared_ptr<const AnimatorController> keep = controller;
  for (const AnimationEvent* event : due) {
    if (!self) return;
    onAnimationEvent.Invoke(*event);
  }
}

}  // namespace engine
