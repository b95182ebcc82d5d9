/*
 * Plays one clip at a time by sampling its keys onto a target transform. CrossFade selects the
 * clip and records the target's pose; each Update then advances the clock, has Apply write the
 * blended pose and has FireEvents send the calls that fell due. playing_ is an index into the
 * public clips list, with -1 for idle, so reordering that list during playback changes which clip
 * it means.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/runtime/Time.h"

namespace tw {

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically);
  t.Method("Play", &Animation::Play).Method("CrossFade", &Animation::CrossFade).Method("Stop", &Animation::Stop);
}

// With duplicate names the first clip wins.
int Animation::Find(const std::string& name) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Transform* Animation::TargetOf(const AnimationClipData& c) const {
  return c.target.empty() ? &transform() : transform().Find(c.target);
}

// A zero fade makes the blend 1 from the start, so the first key shows at once.
bool Animation::Play(std::string name) { return CrossFade(std::move(name), 0.0f); }

bool Animation::CrossFade(std::string name, float fadeLength) {
  int index = Find(name);
  if (index < 0) {
    Log::Warning("Animation on '" + gameObject().Path() + "' has no clip '" + name + "'");
    return false;
  }
  // The target is resolved before any state changes, so a failed call leaves the current clip
  // playing.
  Transform* t = TargetOf(clips[index]);
  if (!t) {
    Log::Warning("Animation clip '" + name + "' on '" + gameObject().Path() + "': no child '" + clips[index].target +
                 "'");
    return false;
  }
  playing_ = index;
  time_ = 0.0f;
  fade_ = std::max(0.0f, fadeLength);
  fadeTime_ = 0.0f;
  // The pose has to be saved before Apply overwrites it, as it is the start of the blend.
  fromPosition_ = t->localPosition();
  fromRotation_ = t->localRotation();
  Apply();
  return true;
}

// The target stays in the pose it has reached.
void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string name) const { return playing_ >= 0 && clips[playing_].name == name; }

void Animation::Start() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Sample(const AnimationClipData& c, float t, Vector3& position, Vector3& euler, bool& hasPos,
                       bool& hasRot) const {
  auto sample = [&](const std::vector<Vector3>& keys, Vector3& out) {
    if (keys.empty()) return false;
    if (keys.size() == 1) {
      out = keys[0];
      return true;
    }
    // Three keys over 2 seconds at t = 1.5 give u = 1.5, so the result is halfway between keys 1
    // and 2. At t = 2, u is 2 and the cap on i keeps keys[i + 1] inside the list. Euler keys blend
    // as plain numbers: 350 to 10 passes through 180.
    float u = std::clamp(t / std::max(c.duration, 1e-4f), 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    size_t i = std::min(static_cast<size_t>(u), keys.size() - 2);
    out = Vector3::Lerp(keys[i], keys[i + 1], u - static_cast<float>(i));
    return true;
  };
  hasPos = sample(c.positions, position);
  hasRot = sample(c.rotations, euler);
}

void Animation::Update() {
  if (playing_ < 0) return;
  const float before = time_;
  time_ += Time::DeltaTime();
  fadeTime_ += Time::DeltaTime();
  // Copies: a called method may play another clip, stop this one or change the clips.
  const AnimationClipData clip = clips[playing_];
  // Apply may end the clip here, yet events up to the end still fire, since FireEvents works from
  // the copy.
  Apply();
  FireEvents(clip, before, time_);
}

void Animation::FireEvents(const AnimationClipData& c, float from, float to) {
  if (c.events.empty() || to <= from) return;
  const float duration = std::max(c.duration, 1e-4f);
  // How many times playback has passed `at` by time t: once for a clip played through, once per
  // cycle for a looping one.
  auto passes = [&](float t, float at) {
    if (t < at) return 0.0f;
    // For a 2 second loop with an event at 0.5, a frame from 2.4 to 2.6 raises the count from 1 to
    // 2, so the event fires.
    return c.loop ? std::floor((t - at) / duration) + 1.0f : 1.0f;
  };
  // A called method may destroy this object, so the reference is checked again before each
  // message.
  Ref<GameObject> self(&gameObject());
  for (const AnimationEventData& e : c.events) {
    if (e.time < 0.0f || e.time > duration) continue;
    // A long frame over several loops still calls once: the frame saw the moment once.
    if (passes(to, e.time) > passes(from, e.time) && self) self->SendMessage(e.function);
  }
}

void Animation::Apply() {
  const AnimationClipData& c = clips[playing_];
  Transform* t = TargetOf(c);
  if (!t) {
    playing_ = -1;
    return;
  }
  float duration = std::max(c.duration, 1e-4f);
  bool finished = !c.loop && time_ >= duration;
  // time_ keeps growing in a loop and is folded only here: 5 seconds into a 2 second clip samples
  // at 1.
  float at = c.loop ? std::fmod(time_, duration) : std::min(time_, duration);
  Vector3 position, euler;
  bool hasPos = false, hasRot = false;
  Sample(c, at, position, euler, hasPos, hasRot);
  // During a cross-fade the pose blends from where the target was when the fade began.
  float blend = fade_ > 0.0f ? std::clamp(fadeTime_ / fade_, 0.0f, 1.0f) : 1.0f;
  if (hasPos) t->SetLocalPosition(Vector3::Lerp(fromPosition_, position, blend));
  if (hasRot) t->SetLocalRotation(Quaternion::Slerp(fromRotation_, Quaternion::Euler(euler), blend));
  // A clip shorter than its fade holds its last pose until the fade completes, so the blend is not
  // cut off halfway.
  if (finished && blend >= 1.0f) playing_ = -1;
}

TW_REGISTER_COMPONENT(Animation);

}  // namespace tw
