/*
 * Checks the authored fields of a controller asset once they are loaded, and turns them into the
 * shared AnimatorController that Animators play. OnLoaded checks parameters, then states, then
 * transitions, because each later group refers to names from the earlier ones. Controller() builds
 * the runtime object on first request and caches it; a successful OnLoaded drops that cache so the
 * next request sees the new fields.
 */
#include "engine/anim/AnimatorControllerAsset.h"

#include <set>

#include <fmt/format.h>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Linear search that returns null for an unknown name. The pointer leads into the vector, so it is
// good only while the vector is unchanged.
const AnimatorParameter* FindParameter(const std::vector<AnimatorParameter>& parameters, const std::string& name) {
  for (const AnimatorParameter& parameter : parameters)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

// A trigger can only be tested with If, and a float only with Greater or Less: Equals on a float
// gives false, on an int true.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
  }
  // Reached only by a mode outside the listed enumerators, which then fits no type.
  return false;
}

}  // namespace

void AnimatorStateEntry::Reflect(TypeBuilder<AnimatorStateEntry>& type) {
  type.Field("name", &AnimatorStateEntry::name)
      .Field("clip", &AnimatorStateEntry::clip)
      .Field("speed", &AnimatorStateEntry::speed, 1.0f)
      .Field("loop", &AnimatorStateEntry::loop, StateLoop::Clip)
      .Field("blendClip", &AnimatorStateEntry::blendClip)
      .Field("blendParameter", &AnimatorStateEntry::blendParameter, "")
      .Field("blendMinimum", &AnimatorStateEntry::blendMinimum, 0.0f)
      .Field("blendMaximum", &AnimatorStateEntry::blendMaximum, 1.0f);
}

void AnimatorControllerAsset::Reflect(TypeBuilder<AnimatorControllerAsset>& type) {
  type.Field("parameters", &AnimatorControllerAsset::parameters)
      .Field("defaultState", &AnimatorControllerAsset::defaultState, "")
      .Field("states", &AnimatorControllerAsset::states)
      .Field("transitions", &AnimatorControllerAsset::transitions);
}

// The first problem found is reported and ends the check, so the cache reset at the end runs only
// when everything passed.
void AnimatorControllerAsset::OnLoaded(LoadReport& report) {
  std::set<std::string> names;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string field = fmt::format("parameters[{}].name", i);
    if (parameters[i].name.empty()) return report.Fail(field, "a parameter needs a name");
    if (!names.insert(parameters[i].name).second)
      return report.Fail(field, fmt::format("a second parameter named \"{}\"", parameters[i].name));
  }

  if (states.empty()) return report.Fail("states", "a controller needs at least one state");
  // The set is reused, so a parameter and a state may share a name. From here on it collects state
  // names, which the defaultState and transition checks below rely on.
  names.clear();
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorStateEntry& state = states[i];
    const std::string field = fmt::format("states[{}]", i);
    if (state.name.empty()) return report.Fail(field + ".name", "a state needs a name");
    if (state.name == AnimatorTransition::ANY_STATE)
      return report.Fail(field + ".name", "\"*\" stands for any state in transitions and cannot name one");
    if (!names.insert(state.name).second)
      return report.Fail(field + ".name", fmt::format("a second state named \"{}\"", state.name));
    if (!state.clip) return report.Fail(field + ".clip", "a state needs a clip");
    // A speed of 0 is accepted.
    if (state.speed < 0.0f) return report.Fail(field + ".speed", "a state cannot play backwards");
    // blendParameter is checked only when there is a second clip; without one, any text in it
    // passes.
    if (state.blendClip) {
      const AnimatorParameter* blend = FindParameter(parameters, state.blendParameter);
      if (!blend || blend->type != AnimatorParameterType::Float)
        return report.Fail(field + ".blendParameter",
                           fmt::format("a blend needs a float parameter; \"{}\" is none", state.blendParameter));
    }
  }
  // An empty defaultState passes and means the first state, which exists because an empty list was
  // refused above.
  if (!defaultState.empty() && !names.count(defaultState))
    return report.Fail("defaultState", fmt::format("there is no state \"{}\"", defaultState));

  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& transition = transitions[i];
    const std::string field = fmt::format("transitions[{}]", i);
    if (transition.from != AnimatorTransition::ANY_STATE && !names.count(transition.from))
      return report.Fail(field + ".from",
                         fmt::format("there is no state \"{}\" (\"*\" is any state)", transition.from));
    // "*" is refused here without a test of its own, since no state can carry that name.
    if (!names.count(transition.to))
      return report.Fail(field + ".to", fmt::format("there is no state \"{}\"", transition.to));
    // With no conditions and no exit time, nothing would hold the transition back: an empty list
    // counts as every condition holding.
    if (transition.conditions.empty() && !transition.hasExitTime)
      return report.Fail(field, "a transition needs a condition or an exit time");
    if (transition.hasExitTime && transition.exitTime < 0.0f)
      return report.Fail(field + ".exitTime", "an exit time cannot be negative");
    if (transition.duration < 0.0f) return report.Fail(field + ".duration", "a cross-fade cannot be negative");
    for (size_t c = 0; c < transition.conditions.size(); ++c) {
      const AnimatorCondition& condition = transition.conditions[c];
      const std::string conditionField = fmt::format("{}.conditions[{}]", field, c);
      const AnimatorParameter* parameter = FindParameter(parameters, condition.parameter);
      if (!parameter)
        return report.Fail(conditionField + ".parameter",
                           fmt::format("there is no parameter \"{}\"", condition.parameter));
      // The mode is judged against the declared parameter type, so Less on a bool parameter fails
      // the load. The threshold is not looked at.
      if (!ModeFits(condition.mode, parameter->type))
        return report.Fail(conditionField + ".mode",
                           fmt::format("this test does not fit the {} parameter \"{}\"",
                                       AnimatorParameterTypeName(parameter->type), condition.parameter));
    }
  }
  // This releases only the asset's own reference; whoever still shares the old controller keeps it
  // alive and unchanged.
  controller.reset();
}

// Returns a reference to the cached pointer itself, which a later successful OnLoaded empties.
// Copy the pointer to keep the controller beyond that.
const std::shared_ptr<const AnimatorController>& AnimatorControllerAsset::Controller() const {
  if (controller) return controller;
  auto built = std::make_shared<AnimatorController>();
  built->name = Path();
  built->parameters = parameters;
  built->defaultState = defaultState;
  built->transitions = transitions;
  for (const AnimatorStateEntry& entry : states) {
    AnimatorState state;
    state.name = entry.name;
    // If the reference yields no asset, the clip stays null and the state is still added, so state
    // order and count match the authored list.
    if (const AnimationClipAsset* clipAsset = entry.clip.Get()) state.clip = clipAsset->Clip();
    if (const AnimationClipAsset* blendAsset = entry.blendClip.Get()) state.blendClip = blendAsset->Clip();
    state.speed = entry.speed;
    // StateLoop::Clip leaves the optional unset, which defers to the clip's own flag. Loop stores
    // true and any other value stores false.
    if (entry.loop != StateLoop::Clip) state.loop = entry.loop == StateLoop::Loop;
    state.blendParameter = entry.blendParameter;
    state.blendMinimum = entry.blendMinimum;
    state.blendMaximum = entry.blendMaximum;
    built->states.push_back(std::move(state));
  }
  // Stored only once complete, because the cached pointer is to const and the states can no longer
  // be filled in through it.
  controller = std::move(built);
  return controller;
}

}  // namespace engine
