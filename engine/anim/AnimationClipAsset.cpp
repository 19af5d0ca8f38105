/*
 * Checks an authored clip and turns it into the runtime clip that animators share. OnLoaded
 * validates tracks first, then builds the clip through Clip() and uses its resolved length to
 * check the events. The built clip is cached, so changing the public fields afterwards has no
 * effect on it until OnLoaded runs again.
 */
#include "engine/anim/AnimationClipAsset.h"

#include <algorithm>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Reports the first bad key and returns false, so that OnLoaded stops there. Equal times are
// refused as well as falling ones, which leaves a positive span between neighbouring keys.
template <class Key>
bool CheckKeys(const std::vector<Key>& keys, const std::string& field, LoadReport& report) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0.0f) {
      report.Fail(fmt::format("{}[{}].time", field, i), "a key time cannot be negative");
      return false;
    }
    if (i > 0 && keys[i].time <= keys[i - 1].time) {
      report.Fail(fmt::format("{}[{}].time", field, i),
                  fmt::format("keys must be in increasing time order ({} follows {})", keys[i].time, keys[i - 1].time));
      return false;
    }
  }
  return true;
}

}  // namespace

void AnimationClipAsset::Reflect(TypeBuilder<AnimationClipAsset>& type) {
  type.Field("length", &AnimationClipAsset::length, 0.0f)
      .Field("loop", &AnimationClipAsset::loop, false)
      .Field("tracks", &AnimationClipAsset::tracks)
      .Field("events", &AnimationClipAsset::events);
}

void AnimationClipAsset::OnLoaded(LoadReport& report) {
  if (length < 0.0f) return report.Fail("length", "a clip length cannot be negative");
  // Two tracks for one bone would both write to the same pose slot, so a repeated path is an
  // error.
  std::set<std::string> paths;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const BoneTrack& track = tracks[i];
    const std::string field = fmt::format("tracks[{}]", i);
    if (!paths.insert(track.path).second)
      return report.Fail(field + ".path", fmt::format("a second track for the bone \"{}\"", track.path));
    if (!CheckKeys(track.positionKeys, field + ".positionKeys", report) ||
        !CheckKeys(track.rotationKeys, field + ".rotationKeys", report) ||
        !CheckKeys(track.scaleKeys, field + ".scaleKeys", report))
      return;
  }
  // Drops a clip cached from earlier field values. Holders of the old pointer keep the old clip
  // alive and unchanged.
  clip.reset();
  const float end = Clip()->length;
  for (size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& event = events[i];
    const std::string field = fmt::format("events[{}]", i);
    if (event.name.empty()) return report.Fail(field + ".name", "an event needs a name");
    // With an authored length of 1, an event at 1.2 fails. With no length given, the end already
    // covers the latest event, so only a negative time can fail.
    if (event.time < 0.0f || event.time > end)
      return report.Fail(field + ".time",
                         fmt::format("{} is outside the clip, which runs from 0 to {}", event.time, end));
  }
}

const std::shared_ptr<const AnimationClip>& AnimationClipAsset::Clip() const {
  if (clip) return clip;
  auto built = std::make_shared<AnimationClip>();
  built->name = Path();
  built->loop = loop;
  built->tracks = tracks;
  built->events = events;
  // Delivery walks events in time order; authors may list them in any.
  std::stable_sort(built->events.begin(), built->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // LastKeyTime reads the last key of each channel, which is why OnLoaded checks the key order
  // before it calls this.
  built->length = length > 0.0f ? length : built->LastKeyTime();
  clip = std::move(built);
  return clip;
}

}  // namespace engine
