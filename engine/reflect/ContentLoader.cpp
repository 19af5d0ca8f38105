/*
 * Loads a batch of content files by giving each one an Entry and moving all entries through the
 * phases together, so a phase can rely on what the one before it left in the store. Every phase
 * runs inside Timed, which turns an exception into a Failed state, and later phases pick entries
 * by state, so a failed file drops out while the others go on. Prefabs are the exception to the
 * plain order: RequirePrefab re-enters Timed and BuildPrefab in the middle of another build.
 * Entries are referred to by pointer and by index, so the vector must keep its size and order once
 * Parse begins.
 */
#include "engine/reflect/ContentLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentStore.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/LoadReport.h"
#include "engine/reflect/ObjectBuilder.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/ReferenceResolver.h"
#include "engine/reflect/SceneAsset.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Data assets reference other assets only: they have no objects around them.
class AssetOnlyResolver final : public ReferenceResolver {
 public:
  explicit AssetOnlyResolver(ContentLoader& loader) : loader(loader) {}
  SceneObject& FindObject(std::string_view, ReadContext& context) override {
    // Fail has to throw here, as there is no object to return; the checks throughout this loader
    // count on the same thing and go straight on to use what they checked.
    context.Fail("a data asset cannot reference scene objects");
  }
  Asset& FindAsset(std::string_view path, ReadContext& context) override { return loader.FindAsset(path, context); }

 private:
  ContentLoader& loader;
};

std::string KindKeys() {
  std::string keys = "\"asset\", \"prefab\", \"scene\"";
  for (const std::string& kind : TypeRegistry::FileKinds()) keys += fmt::format(", \"{}\"", kind);
  return keys;
}

// nlohmann's text starts with its own prefix; messages start at the line and column. Besides syntax errors
// the parser also throws for numbers too large for any type ("number overflow").
std::string SyntaxMessage(const nlohmann::json::exception& error) {
  std::string text = error.what();
  const size_t at = text.find("parse error at ");
  if (at != std::string::npos) text = text.substr(at + 15);
  const size_t bracket = text.find("] ");
  // Texts without that phrase still begin with the bracket: "[json.exception.out_of_range.406]
  // number overflow" becomes "number overflow".
  if (text.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) text = text.substr(bracket + 2);
  return "invalid JSON: " + text;
}

}  // namespace

ContentLoader::ContentLoader(ContentStore& store) : store(store) {}
ContentLoader::~ContentLoader() = default;

std::string ContentLoader::AssetPath(std::string_view filePath) {
  std::string path(filePath);
  // Only a lower-case ".json" is cut, and a path that is nothing but ".json" stays whole, so the
  // result is empty only for an empty path.
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
  return path;
}

std::string ContentLoader::Key(std::string_view assetPath) {
  std::string key(assetPath);
  // The lambda takes unsigned char because tolower is undefined for negative values, which plain
  // char can hold for bytes outside ASCII.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

// Runs one phase of one file, adding its time to the entry and turning exceptions into a failure
// of that entry. Content errors do not travel past this call, so a caller that depends on the
// outcome must look at entry.state afterwards, as RequirePrefab does.
template <class Work>
void ContentLoader::Timed(Entry& entry, Work&& work) {
  timers.push_back({&entry, std::chrono::steady_clock::now(), 0.0});
  // Time spent in a nested file is that file's, not this one's.
  auto stop = [this] {
    // Each way out of Timed calls this exactly once; a missed pop would charge the time of later
    // files to the wrong entry.
    const Timing timing = timers.back();
    timers.pop_back();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - timing.start).count();
    // If a prefab takes 10 ms and 4 ms of that went into one nested prefab, the nested one gets 4
    // and the outer one 6. The file around both then counts the full 10 as nested.
    timing.entry->seconds += total - timing.nested;
    if (!timers.empty()) timers.back().nested += total;
  };
  try {
    work();
  } catch (const ContentError& error) {
    stop();
    Fail(entry, error);
    return;
  } catch (const std::exception& error) {
    // A reader that let a library exception through is a bug of ours, but the file still fails with a
    // message instead of taking the game down.
    stop();
    Fail(entry, ContentError(fmt::format("{}: cannot be loaded: {}", entry.file.display, error.what())));
    return;
  }
  stop();
}

void ContentLoader::Fail(Entry& entry, const ContentError& error) {
  // The state changes even when no message is added, which is how Load still notices a file that
  // failed because of another.
  entry.state = State::Failed;
  if (!error.CausedByOtherFile()) errors.push_back(error.what());
}

LoadResult ContentLoader::Load(std::vector<ContentFile> files) {
  const auto start = std::chrono::steady_clock::now();
  // Sorting makes messages and the store's order independent of how the files were listed. It also
  // settles which of two clashing files is blamed: "Foo.json" sorts before "foo.json", so the
  // second one gets the message.
  std::sort(files.begin(), files.end(), [](const ContentFile& a, const ContentFile& b) { return a.path < b.path; });
  entries.clear();
  entries.reserve(files.size());
  for (ContentFile& file : files) {
    Entry entry;
    entry.file = std::move(file);
    entries.push_back(std::move(entry));
  }
  // From here on entries must not grow or be reordered: timers hold pointers to its elements,
  // byKey and buildStack hold indices, and each body points into its entry's own json.
  for (Entry& entry : entries) Timed(entry, [&] { Parse(entry); });
  for (Entry& entry : entries)
    if (entry.state == State::Pending && entry.kind == Kind::DataAsset) Timed(entry, [&] { ReadDataFields(entry); });
  // A prefab that an earlier one needed is already Done or Failed when its turn comes, so the
  // Pending test keeps it from being built twice.
  for (Entry& entry : entries)
    if (entry.state == State::Pending && entry.kind == Kind::Prefab) Timed(entry, [&] { BuildPrefab(entry); });
  for (Entry& entry : entries)
    if (entry.state == State::Pending && entry.kind == Kind::Scene) Timed(entry, [&] { BuildScene(entry); });
  // This phase looks for Done, not Pending, since reading the fields has already finished these
  // entries; a problem found here turns them from Done to Failed.
  for (Entry& entry : entries)
    if (entry.state == State::Done && entry.kind == Kind::DataAsset) Timed(entry, [&] { FinishDataAsset(entry); });

  LoadResult result;
  result.errors = std::move(errors);
  // An empty error list is not enough, because files that failed through another file add no
  // message; the loop below also asks for every entry to be Done.
  result.ok = result.errors.empty();
  for (const Entry& entry : entries) {
    result.ok = result.ok && entry.state == State::Done;
    result.files.push_back({entry.file.display, entry.seconds});
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// Checks the outer shape of a file, picks its kind and registers an empty asset. The state stays
// Pending on success, which is what the later phases look for.
void ContentLoader::Parse(Entry& entry) {
  ReadContext context(entry.file.display, nullptr);
  try {
    entry.json = nlohmann::json::parse(entry.file.text);
  } catch (const nlohmann::json::exception& error) {
    context.Fail(SyntaxMessage(error));
  }
  // The text is no longer needed; large files should not be held twice.
  std::string().swap(entry.file.text);
  const nlohmann::json& json = entry.json;
  if (!json.is_object()) context.Expected(fmt::format("an object with one of the keys {}", KindKeys()), json);

  std::unique_ptr<Asset> asset;
  if (json.contains("asset")) {
    for (const auto& [key, value] : json.items()) {
      if (key == "asset" || key == "fields") continue;
      const auto scope = context.Field(key);
      context.Fail("unknown key (a data asset file holds \"asset\" and \"fields\")");
    }
    const nlohmann::json& typeName = json["asset"];
    const auto scope = context.Field("asset");
    if (!typeName.is_string()) context.Expected("the name of a data asset type", typeName);
    entry.type = TypeRegistry::Find(typeName.get_ref<const std::string&>());
    if (!entry.type || entry.type->Kind() != TypeKind::DataAsset)
      context.Fail(fmt::format("unknown data asset type {}", DescribeJson(typeName)));
    const auto fields = json.find("fields");
    // "fields" may be left out: the null body makes ReadDataFields skip reading, and the asset
    // keeps the values it was created with.
    entry.body = fields == json.end() ? nullptr : &*fields;
    entry.kind = Kind::DataAsset;
    asset = entry.type->CreateDataAsset();
  } else {
    // An unknown key is named first, since a typo is more useful to point at than a wrong count.
    // An empty object, or one with both "prefab" and "scene", passes through the loop and gets the
    // general message.
    if (json.size() != 1) {
      for (const auto& [key, value] : json.items()) {
        if (key == "prefab" || key == "scene" || TypeRegistry::FileKindType(key)) continue;
        const auto scope = context.Field(key);
        context.Fail(fmt::format("unknown key (a content file holds one of {})", KindKeys()));
      }
      context.Fail(fmt::format("a content file holds exactly one of {}", KindKeys()));
    }
    // Exactly one member is left at this point, so begin() is valid and both key and body can
    // refer into entry.json.
    const std::string& key = json.begin().key();
    entry.body = &json.begin().value();
    if (key == "prefab") {
      entry.kind = Kind::Prefab;
      asset = std::make_unique<Prefab>();
    } else if (key == "scene") {
      entry.kind = Kind::Scene;
      asset = std::make_unique<SceneAsset>();
    } else if (const std::string* typeName = TypeRegistry::FileKindType(key)) {
      entry.type = TypeRegistry::Find(*typeName);
      if (!entry.type || entry.type->Kind() != TypeKind::DataAsset)
        context.Fail(fmt::format("the file kind \"{}\" names the unregistered data asset type \"{}\"", key, *typeName));
      entry.kind = Kind::DataAsset;
      asset = entry.type->CreateDataAsset();
    } else {
      const auto scope = context.Field(key);
      context.Fail(fmt::format("unknown key (a content file holds one of {})", KindKeys()));
    }
  }

  // Registration comes last, so a file that failed any check above cannot be found by path. The
  // duplicate test must run before the maps are written, or the second file would replace and free
  // the first one's asset while store.order still pointed to it.
  const std::string assetPath = AssetPath(entry.file.path);
  const std::string key = Key(assetPath);
  if (const auto taken = byKey.find(key); taken != byKey.end())
    context.Fail(
        fmt::format("has the same asset path as {} (asset paths ignore case)", entries[taken->second].file.display));
  asset->path = assetPath;
  entry.asset = asset.get();
  // The raw pointer has to be taken before the next line moves the owner into the map; the asset
  // itself stays where it is.
  store.order.push_back(asset.get());
  store.assets[key] = std::move(asset);
  byKey[key] = static_cast<size_t>(&entry - entries.data());
}

void ContentLoader::ReadDataFields(Entry& entry) {
  // Referenced assets may still be without their fields at this point. Reading can bind to them,
  // but anything that looks at their contents belongs in OnLoaded.
  AssetOnlyResolver resolver(*this);
  ReadContext context(entry.file.display, &resolver);
  if (entry.body) entry.type->ReadFields(*entry.body, entry.type->Address(*entry.asset), context);
  entry.state = State::Done;
}

void ContentLoader::FinishDataAsset(Entry& entry) {
  LoadReport report;
  static_cast<DataAsset*>(entry.asset)->OnLoaded(report);
  if (!report.Failed()) return;
  ReadContext context(entry.file.display, nullptr);
  // With no field path the problem concerns the whole asset. Otherwise the path goes between file
  // and message, as in "content/data/Car.json: speed: must be positive".
  if (report.FieldPath().empty()) context.Fail(report.Message());
  throw ContentError(fmt::format("{}: {}: {}", entry.file.display, report.FieldPath(), report.Message()));
}

void ContentLoader::BuildPrefab(Entry& entry) {
  // Building marks the prefab as in progress, so a request for it from inside its own tree is
  // recognised as a loop. If the build throws, Timed replaces the mark with Failed.
  entry.state = State::Building;
  buildStack.push_back(static_cast<size_t>(&entry - entries.data()));
  // A destructor does the pop so that it also happens when the build throws; a leftover index
  // would show up in the chain of a later loop message.
  struct PopOnExit {
    std::vector<size_t>& stack;
    ~PopOnExit() { stack.pop_back(); }
  } pop{buildStack};
  // Context and builder need each other, so the context starts without a resolver and gets the
  // builder once that exists.
  ReadContext context(entry.file.display, nullptr);
  ObjectBuilder builder(*this, context);
  context.SetResolver(&builder);
  SceneObject& root = builder.BuildRoot(*entry.body, *store.container);
  // Fields are read only after the whole tree is built, so they can refer to objects that come
  // later in the file.
  builder.ReadFields();
  static_cast<Prefab*>(entry.asset)->root = &root;
  entry.state = State::Done;
}

void ContentLoader::BuildScene(Entry& entry) {
  entry.state = State::Building;
  ReadContext context(entry.file.display, nullptr);
  const nlohmann::json& body = *entry.body;
  const auto sceneScope = context.Field("scene");
  if (!body.is_object()) context.Expected("an object with \"name\", \"buildIndex\" and \"objects\"", body);
  for (const auto& [key, value] : body.items()) {
    if (key == "name" || key == "buildIndex" || key == "objects") continue;
    const auto scope = context.Field(key);
    context.Fail("unknown key (a scene takes \"name\", \"buildIndex\", \"objects\")");
  }
  auto* scene = static_cast<SceneAsset*>(entry.asset);
  {
    const auto found = body.find("name");
    if (found == body.end()) context.Fail("a scene needs a \"name\"");
    const auto scope = context.Field("name");
    if (!found->is_string() || found->get_ref<const std::string&>().empty())
      context.Expected("a non-empty string", *found);
    scene->sceneName = found->get<std::string>();
    // Names are compared exactly, unlike asset paths: "Town" and "town" are two scenes.
    if (const auto taken = sceneNames.find(scene->sceneName); taken != sceneNames.end())
      context.Fail(fmt::format("the scene name \"{}\" is also used by {}", scene->sceneName, taken->second));
  }
  {
    const auto found = body.find("buildIndex");
    if (found == body.end()) context.Fail("a scene needs a \"buildIndex\"");
    const auto scope = context.Field("buildIndex");
    // The order of the tests matters: converting a value that is not a number would throw a
    // library exception. 2.0 is refused as it is not stored as an integer, and the upper limit
    // keeps the conversion to int below in range.
    if (!found->is_number_integer() || found->get<int64_t>() < 0 || found->get<int64_t>() > 1000)
      context.Expected("a whole number from 0 to 1000", *found);
    scene->buildIndex = found->get<int>();
    if (const auto taken = sceneIndices.find(scene->buildIndex); taken != sceneIndices.end())
      context.Fail(fmt::format("the build index {} is also used by {}", scene->buildIndex, taken->second));
  }
  const auto objects = body.find("objects");
  if (objects == body.end()) context.Fail("a scene needs \"objects\" (an array of root objects)");
  if (!objects->is_array()) {
    const auto scope = context.Field("objects");
    context.Expected("an array of object nodes", *objects);
  }
  // One builder serves all roots, and their fields are read after the loop, so an object under the
  // first root can refer to one under the last.
  ObjectBuilder builder(*this, context);
  context.SetResolver(&builder);
  for (size_t i = 0; i < objects->size(); ++i) {
    context.SetLocation({});
    const auto scope = context.Field("scene");
    const auto objectsScope = context.Field("objects");
    const auto indexScope = context.Index(i);
    scene->roots.push_back(&builder.BuildRoot((*objects)[i], *store.container));
  }
  builder.ReadFields();
  // Name and index are claimed only once the scene is complete, so a scene that failed does not
  // cause a second message about a clash.
  sceneNames[scene->sceneName] = entry.file.display;
  sceneIndices[scene->buildIndex] = entry.file.display;
  entry.state = State::Done;
}

// Finds an asset of any kind without looking at its state, so the result may be unfinished; a
// caller that needs a built prefab uses RequirePrefab.
Asset& ContentLoader::FindAsset(std::string_view path, ReadContext& context) {
  const auto found = store.assets.find(Key(path));
  if (found == store.assets.end()) context.Fail(fmt::format("no asset \"{}\"", path));
  return *found->second;
}

std::string ContentLoader::BuildChain(const Entry& last) const {
  std::string chain;
  // The chain starts at the outermost prefab being built. If A holds B and B holds A, the stack is
  // A, B and the last entry is A, giving "A → B → A".
  for (const size_t index : buildStack) chain += entries[index].asset->Path() + " → ";
  return chain + last.asset->Path();
}

// Returns a finished prefab, building it first if its turn has not come. This recursion is what
// orders nested prefabs.
const Prefab& ContentLoader::RequirePrefab(std::string_view path, ReadContext& context) {
  const auto found = byKey.find(Key(path));
  if (found == byKey.end()) context.Fail(fmt::format("no asset \"{}\"", path));
  Entry& entry = entries[found->second];
  if (entry.kind != Kind::Prefab)
    context.Fail(fmt::format("\"{}\" is a {}, expected a prefab", entry.asset->Path(), entry.asset->KindName()));
  switch (entry.state) {
    case State::Done: return *static_cast<Prefab*>(entry.asset);
    case State::Building:
      context.Fail(fmt::format("the prefab \"{}\" contains itself ({})", entry.asset->Path(), BuildChain(entry)));
    // The flag keeps this error out of the list, because the broken prefab has reported its own
    // cause.
    case State::Failed: throw ContentError(context.File() + ": uses a prefab that failed to load", true);
    case State::Pending: break;
  }
  Timed(entry, [&] { BuildPrefab(entry); });
  // Timed has swallowed any exception from the nested build, so the state is the only sign that it
  // failed.
  if (entry.state != State::Done) throw ContentError(context.File() + ": uses a prefab that failed to load", true);
  return *static_cast<Prefab*>(entry.asset);
}

}  // namespace engine
