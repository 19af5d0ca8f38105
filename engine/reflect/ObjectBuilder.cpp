/*
 * Turns the JSON nodes of one content file into objects and components, recursing through Build,
 * BuildInstance, AddComponents and AddChildren. All of them report through the shared context,
 * whose location has to name the node being read; a failure throws, so the code after a check can
 * rely on it. Component fields are not read on the way but queue in pending as pointers into the
 * JSON, which must therefore outlive ReadFields. BuildRoot has to run for every root first and
 * ReadFields after it; FindObject and FindAsset then answer references by path.
 */
#include "engine/reflect/ObjectBuilder.h"

#include <fmt/format.h>

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Rotation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/BasicValueTypes.h"
#include "engine/reflect/Cloner.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/ObjectPath.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Quotes and joins the keys for a message: {"type", "enabled"} becomes "type", "enabled" with the
// quotes kept.
std::string KeyList(std::initializer_list<const char*> keys) {
  std::string list;
  for (const char* key : keys) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", key);
  return list;
}

// Stops at the first key outside the allowed list, so a misspelt key is an error instead of a
// silently ignored setting. The node must already be known to be an object.
void CheckKeys(const Json& node, std::initializer_list<const char*> allowed, const char* what, ReadContext& context) {
  for (const auto& [key, value] : node.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || key == name;
    if (known) continue;
    // Adds the offending key to the location, which is why the message itself does not name it.
    const auto scope = context.Field(key);
    context.Fail(fmt::format("unknown key ({} takes {})", what, KeyList(allowed)));
  }
}

// The pointer refers into node and lasts as long as it does. A key that is present with a JSON
// null still gives a non-null pointer, so the caller's type check rejects it rather than treating
// it as absent.
const Json* Member(const Json& node, const char* key) {
  const auto found = node.find(key);
  return found == node.end() ? nullptr : &*found;
}

// Takes exactly three elements; what words the error for any other shape. A bad element is
// reported under its own index, as in "position[1]".
Vector3 ReadVector3(const Json& value, ReadContext& context, const char* what) {
  if (!value.is_array() || value.size() != 3) context.Expected(what, value);
  Vector3 result(0.0f);
  for (size_t i = 0; i < 3; ++i) {
    const auto scope = context.Index(i);
    result[static_cast<int>(i)] = ReadFloat(value[i], context);
  }
  return result;
}

}  // namespace

ObjectBuilder::ObjectBuilder(ContentLoader& loader, ReadContext& context) : loader(loader), context(context) {}

// The empty parent path makes the root's own path "/Name", and depth counts from 1. Roots are
// remembered in file order for FindObject; two with the same name are accepted here and fail only
// when a reference names them.
SceneObject& ObjectBuilder::BuildRoot(const Json& node, SceneObject& container) {
  SceneObject& root = Build(node, container, "", 1);
  roots.push_back(&root);
  return root;
}

// Counts before comparing, so object number 100000 still passes and number 100001 fails.
void ObjectBuilder::CountObject() {
  if (++objectCount > MAX_OBJECTS) context.Fail(fmt::format("more than {} objects in one file", MAX_OBJECTS));
}

// An empty result means that the key is absent and was not required. It cannot be mistaken for a
// given name, because an empty string in the file is rejected.
std::string ObjectBuilder::ReadName(const Json& node, bool required) {
  const Json* name = Member(node, "name");
  if (!name) {
    if (required) context.Fail("an object needs a \"name\"");
    return {};
  }
  const auto scope = context.Field("name");
  // The type test has to come first: get_ref throws the JSON library's own exception on a
  // non-string, without the file and location.
  if (!name->is_string() || name->get_ref<const std::string&>().empty()) context.Expected("a non-empty string", *name);
  const std::string& text = name->get_ref<const std::string&>();
  // Paths are names joined by '/', so a name may not hold one.
  if (text.find('/') != std::string::npos) context.Fail("an object name cannot contain \"/\"");
  // A reference ending in "[...]" names a component, so a name may not end that way.
  if (text.back() == ']') context.Fail("an object name cannot end with \"]\"");
  return text;
}

// Checks the node, creates its object under parent, then queues its components and recurses into
// its children. Until SetLocation runs, problems are told at the parent's children[i]; from there
// on they carry this object's path.
SceneObject& ObjectBuilder::Build(const Json& node, SceneObject& parent, const std::string& parentPath, int depth) {
  if (!node.is_object()) context.Expected("an object node (an object with a \"name\")", node);
  // A root is level 1, so level 100 is still accepted and 101 fails. This bounds the recursion
  // through AddChildren.
  if (depth > MAX_DEPTH) context.Fail(fmt::format("objects nest deeper than {} levels", MAX_DEPTH));
  // Has to be decided before the name is read, because an instance may leave its name out and
  // takes a different set of keys.
  if (node.contains("instance")) return BuildInstance(node, parent, parentPath, depth);
  const std::string name = ReadName(node, true);
  const std::string path = parentPath + "/" + name;
  context.SetLocation(path);
  CheckKeys(node, {"name", "tag", "layer", "active", "transform", "components", "children"}, "an object", context);
  CountObject();
  // Read ahead of the other settings because CreateObject takes the active state as an argument.
  bool active = true;
  if (const Json* flag = Member(node, "active")) {
    const auto scope = context.Field("active");
    if (!flag->is_boolean()) context.Expected("true or false", *flag);
    active = flag->get<bool>();
  }
  SceneObject& object = parent.GetScene().CreateObject(name, &parent, active);
  ReadCommonKeys(node, object);
  if (const Json* components = Member(node, "components")) AddComponents(*components, object, path);
  if (const Json* children = Member(node, "children")) AddChildren(*children, object, path, depth);
  return object;
}

// Clones the named prefab under parent, then applies the node on top: name, active, common keys,
// overrides, added components, added children. Overrides come before the additions, so their paths
// and component indices refer to what the prefab brought, not to what this node adds.
SceneObject& ObjectBuilder::BuildInstance(const Json& node, SceneObject& parent, const std::string& parentPath,
                                          int depth) {
  CheckKeys(node, {"instance", "name", "tag", "layer", "active", "transform", "overrides", "components", "children"},
            "a prefab instance", context);
  const Json& source = node["instance"];
  const Prefab* prefab = nullptr;
  {
    // The block ends the "instance" scope, so that later failures do not carry that key in their
    // location.
    const auto scope = context.Field("instance");
    if (!source.is_string()) context.Expected("the path of a prefab", source);
    prefab = &loader.RequirePrefab(source.get_ref<const std::string&>(), context);
  }
  // Without a name of its own the copy takes the name of the template's root, and the path used in
  // messages and references follows from it.
  std::string name = ReadName(node, false);
  if (name.empty()) name = prefab->Root().Name();
  const std::string path = parentPath + "/" + name;
  // A single original goes in, so the front of the returned roots is its copy.
  const Cloner::Result copy = Cloner::Clone({&prefab->Root()}, parent.GetScene(), &parent);
  SceneObject& root = *copy.roots.front();
  // The copy's objects count against this file's limit as well.
  for (size_t i = 0; i < copy.map.Size(); ++i) CountObject();
  root.SetName(name);
  context.SetLocation(path);
  if (const Json* flag = Member(node, "active")) {
    const auto scope = context.Field("active");
    if (!flag->is_boolean()) context.Expected("true or false", *flag);
    root.SetActive(flag->get<bool>());
  }
  ReadCommonKeys(node, root);
  if (const Json* overrides = Member(node, "overrides")) ApplyOverrides(*overrides, root, path);
  context.SetLocation(path);
  if (const Json* components = Member(node, "components")) AddComponents(*components, root, path);
  if (const Json* children = Member(node, "children")) AddChildren(*children, root, path, depth);
  return root;
}

// Shared by plain nodes, instances and object overrides. An absent key leaves the object's value
// alone, which is how an instance keeps the prefab's tag, layer and transform. "active" is left to
// the callers, since Build needs it before the object exists.
void ObjectBuilder::ReadCommonKeys(const Json& node, SceneObject& object) {
  if (const Json* tag = Member(node, "tag")) {
    const auto scope = context.Field("tag");
    if (!tag->is_string()) context.Expected("a string", *tag);
    object.SetTag(tag->get<std::string>());
  }
  if (const Json* layer = Member(node, "layer")) {
    const auto scope = context.Field("layer");
    if (layer->is_string()) {
      const std::optional<int> number = TypeRegistry::FindLayer(layer->get_ref<const std::string&>());
      if (!number) context.Fail(fmt::format("unknown layer {}", DescribeJson(*layer)));
      object.SetLayer(*number);
    } else {
      // Numbers 0 and 31 are both valid; -1 and 32 fail.
      const int number = ReadInt(*layer, context);
      if (number < 0 || number > 31) context.Expected("a layer name or a number from 0 to 31", *layer);
      object.SetLayer(number);
    }
  }
  if (const Json* transform = Member(node, "transform")) {
    const auto scope = context.Field("transform");
    ReadTransform(*transform, object);
  }
}

// Each part is optional and set on its own, in local space: an override holding just "position"
// keeps the rotation and scale the object already had.
void ObjectBuilder::ReadTransform(const Json& value, SceneObject& object) {
  if (!value.is_object()) context.Expected("an object with \"position\", \"rotation\" and \"scale\"", value);
  CheckKeys(value, {"position", "rotation", "scale"}, "a transform", context);
  Transform& transform = object.GetTransform();
  if (const Json* position = Member(value, "position")) {
    const auto scope = context.Field("position");
    transform.SetLocalPosition(ReadVector3(*position, context, "an array of 3 numbers"));
  }
  if (const Json* rotation = Member(value, "rotation")) {
    const auto scope = context.Field("rotation");
    transform.SetLocalRotation(
        Rotation::Euler(ReadVector3(*rotation, context, "an array of 3 Euler angles in degrees")));
  }
  if (const Json* scale = Member(value, "scale")) {
    const auto scope = context.Field("scale");
    // A bare number takes the one-argument Vector3 constructor; anything else has to be an array
    // of three.
    if (scale->is_number()) {
      transform.SetLocalScale(Vector3(ReadFloat(*scale, context)));
    } else {
      transform.SetLocalScale(ReadVector3(*scale, context, "an array of 3 numbers or one number"));
    }
  }
}

// Counts the components of exactly the same type that come before this one: the second BoxCollider
// gets "BoxCollider#1". ObjectPath::Parse reads the same numbering. The component must already be
// attached, or the count would run over the whole list.
std::string ObjectBuilder::LabelFor(const SceneObject& object, const Component& component, const TypeInfo& type) {
  int index = 0;
  for (const auto& other : object.Components()) {
    if (other.get() == &component) break;
    if (TypeRegistry::Of(*other) == &type) ++index;
  }
  return index == 0 ? type.Name() : fmt::format("{}#{}", type.Name(), index);
}

// Creates and attaches each listed component at once but only queues its fields, as they may refer
// to objects that are not built yet.
void ObjectBuilder::AddComponents(const Json& list, SceneObject& object, const std::string& path) {
  const auto listScope = context.Field("components");
  if (!list.is_array()) context.Expected("an array of components", list);
  for (size_t i = 0; i < list.size(); ++i) {
    const auto scope = context.Index(i);
    const Json& entry = list[i];
    if (!entry.is_object()) context.Expected("a component ({\"type\": ..., \"fields\": {...}})", entry);
    CheckKeys(entry, {"type", "enabled", "fields"}, "a component", context);
    const Json* typeName = Member(entry, "type");
    if (!typeName) context.Fail("a component needs a \"type\"");
    const TypeInfo* type = nullptr;
    {
      const auto typeScope = context.Field("type");
      if (!typeName->is_string()) context.Expected("a component type name", *typeName);
      type = TypeRegistry::Find(typeName->get_ref<const std::string&>());
      // Find gives null for an unknown name, and the registry also holds types that are not
      // components; neither may reach CreateComponent.
      if (!type || type->Kind() != TypeKind::Component)
        context.Fail(fmt::format("unknown component type {}", DescribeJson(*typeName)));
    }
    std::unique_ptr<Component> made = type->CreateComponent();
    if (const Json* enabled = Member(entry, "enabled")) {
      const auto enabledScope = context.Field("enabled");
      // This check is what makes the cast to Behaviour below valid.
      if (!type->IsBehaviour()) context.Fail(fmt::format("{} is not a behaviour and cannot be disabled", type->Name()));
      if (!enabled->is_boolean()) context.Expected("true or false", *enabled);
      static_cast<Behaviour&>(*made).SetEnabled(enabled->get<bool>());
    }
    // Ownership moves to the object here; the reference is kept for the pending entry. The enabled
    // state is set before this, so the component joins the object with it.
    Component& attached = object.AttachComponent(std::move(made));
    // The label is worked out after attaching because LabelFor looks for the component in the
    // object's list.
    if (const Json* fields = Member(entry, "fields"))
      pending.push_back({type, &attached, fields, path, LabelFor(object, attached, *type)});
  }
}

void ObjectBuilder::AddChildren(const Json& list, SceneObject& object, const std::string& path, int depth) {
  if (!list.is_array()) {
    const auto scope = context.Field("children");
    context.Expected("an array of object nodes", list);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // Until the child knows its name, its problems are told as the parent's children[i].
    const auto scope = context.Field("children");
    const auto indexScope = context.Index(i);
    Build(list[i], object, path, depth + 1);
    // Build has moved the location to the child or deeper. Without this reset, a problem in the
    // next entry would be told under the previous child instead of as "/Bicycle.children[1]".
    context.SetLocation(path);
  }
}

// Each key names a target below the instance root: "" is the root itself, "[Type]" a component on
// it, "Child [Type]" one on a child. Without a type the value sets object keys; with one, the
// enabled state and fields of that component.
void ObjectBuilder::ApplyOverrides(const Json& overrides, SceneObject& root, const std::string& rootPath) {
  const auto scope = context.Field("overrides");
  if (!overrides.is_object()) context.Expected("an object of overrides by path inside the instance", overrides);
  for (const auto& [key, value] : overrides.items()) {
    const auto keyScope = context.Key(key);
    const std::optional<ObjectPath> target = ObjectPath::Parse(key);
    if (!target) context.Fail("expected a path inside the instance, optionally with \" [Type]\"");
    if (!target->object.empty() && target->object.front() == '/')
      context.Fail("override paths are relative to the instance root (\"Child/Grandchild [Type]\")");
    SceneObject& object = target->object.empty() ? root : Descend(root, rootPath, target->object, key, context);
    if (!value.is_object()) context.Expected("an object", value);
    if (target->componentType.empty()) {
      CheckKeys(value, {"active", "tag", "layer", "transform"}, "an object override", context);
      if (const Json* flag = Member(value, "active")) {
        const auto flagScope = context.Field("active");
        if (!flag->is_boolean()) context.Expected("true or false", *flag);
        object.SetActive(flag->get<bool>());
      }
      ReadCommonKeys(value, object);
      continue;
    }
    CheckKeys(value, {"enabled", "fields"}, "a component override", context);
    // The key names the type and FindComponent matches it exactly, so the predicate has nothing
    // left to refuse.
    Component& component = FindComponent(
        object, *target, [](Component&) { return true; }, target->componentType, context);
    const TypeInfo& type = *TypeRegistry::Of(component);
    if (const Json* enabled = Member(value, "enabled")) {
      const auto enabledScope = context.Field("enabled");
      if (!type.IsBehaviour()) context.Fail(fmt::format("{} is not a behaviour and cannot be disabled", type.Name()));
      if (!enabled->is_boolean()) context.Expected("true or false", *enabled);
      static_cast<Behaviour&>(component).SetEnabled(enabled->get<bool>());
    }
    if (const Json* fields = Member(value, "fields")) {
      // Turns the relative path into one from the file's root: "Wheel" under "/Car" is reported as
      // "/Car/Wheel".
      const std::string objectPath = target->object.empty() ? rootPath : rootPath + "/" + target->object;
      pending.push_back({&type, &component, fields, objectPath, LabelFor(object, component, type)});
    }
  }
}

// Reads the queued fields in the order they were queued, setting the location for each since the
// build has long moved on. Call it once, after the last BuildRoot: the queue is kept, so a second
// call would read every entry again.
void ObjectBuilder::ReadFields() {
  for (const Pending& item : pending) {
    context.SetLocation(item.objectPath, item.label);
    item.type->ReadFields(*item.fields, item.type->Address(*item.component), context);
  }
  context.SetLocation({});
}

// Walks one name per turn: "Rear wheel/Hub" looks for "Rear wheel", then for "Hub" below it. An
// empty relative path returns from itself. Messages quote wholePath as written, while atPath tells
// how far the walk got.
SceneObject& ObjectBuilder::Descend(SceneObject& from, const std::string& fromPath, std::string_view relative,
                                    std::string_view wholePath, ReadContext& readContext) {
  SceneObject* at = &from;
  std::string atPath = fromPath;
  while (!relative.empty()) {
    const size_t slash = relative.find('/');
    const std::string_view name = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
    SceneObject* next = nullptr;
    // Goes on after a match to find a second child of the same name; siblings may share a name as
    // long as no path has to choose between them.
    for (const auto& child : at->Children()) {
      if (child->Name() != name) continue;
      if (next)
        readContext.Fail(fmt::format("\"{}\" is ambiguous: {} has two children named \"{}\"", wholePath, atPath, name));
      next = child.get();
    }
    if (!next)
      readContext.Fail(fmt::format("no object \"{}\" ({} has no child named \"{}\")", wholePath, atPath, name));
    at = next;
    atPath.append("/").append(name);
  }
  return *at;
}

// For "/Bicycle/Rear wheel" the root name is "Bicycle" and "Rear wheel" is left for Descend;
// "/Bicycle" leaves nothing and gives the root. A root is found only once its BuildRoot has
// returned. Failures go to the context passed in, not to the builder's own.
SceneObject& ObjectBuilder::FindObject(std::string_view path, ReadContext& readContext) {
  if (path.empty() || path.front() != '/')
    readContext.Fail(fmt::format("object paths start at the root, as in \"/Root/Child\", not \"{}\"", path));
  const std::string_view rest = path.substr(1);
  const size_t slash = rest.find('/');
  const std::string_view rootName = rest.substr(0, slash);
  SceneObject* root = nullptr;
  for (SceneObject* candidate : roots) {
    if (candidate->Name() != rootName) continue;
    if (root) readContext.Fail(fmt::format("\"{}\" is ambiguous: two roots are named \"{}\"", path, rootName));
    root = candidate;
  }
  if (!root) readContext.Fail(fmt::format("no object \"{}\" (no root is named \"{}\")", path, rootName));
  const std::string_view below = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  return Descend(*root, std::string("/").append(rootName), below, path, readContext);
}

// Asset paths are not relative to this file, so the loader resolves them.
Asset& ObjectBuilder::FindAsset(std::string_view path, ReadContext& readContext) {
  return loader.FindAsset(path, readContext);
}

}  // namespace engine
