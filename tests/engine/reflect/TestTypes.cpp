/*
 * Describes the reflection test types to the engine field by field and enters them in its type
 * registry. Each Reflect names members through the TypeBuilder; where it passes a default, the
 * value repeats the member's initializer in the header, so the two have to change together.
 * Probe's lifecycle methods write through Note into one static journal that the probes share,
 * which leaves the order of events to be read back.
 */
#include "tests/engine/reflect/TestTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace reflect_test {

void Waypoint::Reflect(engine::TypeBuilder<Waypoint>& type) {
  type.Field("label", &Waypoint::label)
      .Field("point", &Waypoint::point)
      .Field("marker", &Waypoint::marker)
      .Field("weight", &Waypoint::weight, 1);
}

void SO_TestSettings::Reflect(engine::TypeBuilder<SO_TestSettings>& type) {
  type.Field("speed", &SO_TestSettings::speed, 2.0f)
      .Field("fallback", &SO_TestSettings::fallback)
      .Field("spawn", &SO_TestSettings::spawn)
      .Field("counts", &SO_TestSettings::counts)
      .Field("names", &SO_TestSettings::names);
}

void Probe::Reflect(engine::TypeBuilder<Probe>& type) {
  type.Field("label", &Probe::label)
      .Field("other", &Probe::other)
      .Field("partner", &Probe::partner)
      .Field("partners", &Probe::partners);
}

// Built on the first call and kept until the process ends, so entries outlive the scene that wrote
// them. The reference is mutable, which lets a caller clear the journal.
std::vector<std::string>& Probe::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Probe::Note(const std::string& what) { Journal().push_back(what + " " + GetSceneObject().Path()); }

void Probe::Awake() {
  // A partner that is not set is written as "none" and is not dereferenced.
  const std::string partnerPath = partner ? partner->GetSceneObject().Path() : "none";
  Note("Awake(partner " + partnerPath + ")");
}
void Probe::OnEnable() { Note("OnEnable"); }
void Probe::Start() { Note("Start"); }
void Probe::Update() {
  // Repeated frames collapse into one entry: nothing is added while the last entry is already this
  // object's Update. The compared text has to keep Note's format, the event, a space and the path.
  if (Journal().empty() || Journal().back() != "Update " + GetSceneObject().Path()) Note("Update");
}
void Probe::OnDisable() { Note("OnDisable"); }
void Probe::OnDestroy() { Note("OnDestroy"); }

void LoudProbe::Reflect(engine::TypeBuilder<LoudProbe>& type) {
  type.Base<Probe>().Field("volume", &LoudProbe::volume, 1.0f);
}

void EveryField::Reflect(engine::TypeBuilder<EveryField>& type) {
  type.Field("flag", &EveryField::flag, false)
      .Field("count", &EveryField::count, 7)
      .Field("speed", &EveryField::speed, 1.5f)
      .Field("text", &EveryField::text, "hello")
      .Field("mood", &EveryField::mood, Mood::Calm)
      .Field("v2", &EveryField::v2)
      .Field("v3", &EveryField::v3)
      .Field("v4", &EveryField::v4)
      .Field("tint", &EveryField::tint)
      .Field("turn", &EveryField::turn)
      .Field("curve", &EveryField::curve)
      .Field("target", &EveryField::target)
      .Field("probe", &EveryField::probe)
      .Field("settings", &EveryField::settings)
      .Field("prefab", &EveryField::prefab)
      .Field("floats", &EveryField::floats)
      .Field("flags", &EveryField::flags)
      .Field("triple", &EveryField::triple)
      .Field("targets", &EveryField::targets)
      .Field("waypoints", &EveryField::waypoints)
      .Field("weights", &EveryField::weights)
      .Field("grid", &EveryField::grid);
}

// Waypoint is left out: it is neither a component nor an asset, and occurs just as an element of
// EveryField::waypoints.
void RegisterTestTypes() {
  // The values are 0 and 3, so a name's place in this list is not its value.
  engine::TypeRegistry::RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
  engine::TypeRegistry::Register<SO_TestSettings>("SO_TestSettings");
  engine::TypeRegistry::Register<Probe>("Probe");
  engine::TypeRegistry::Register<LoudProbe>("LoudProbe");
  engine::TypeRegistry::Register<EveryField>("EveryField");
  engine::TypeRegistry::Register<Marker>("Marker");
  engine::TypeRegistry::RegisterLayer("Bicycle", 8);
}

}  // namespace reflect_test
