#pragma once
// The legacy clip player: named clips (AnimationClipData) that move a local position and rotation
// between keys. Play starts a clip from its beginning, CrossFade blends into it from the current
// pose over `fadeLength` seconds. Stepped in Update with the scaled frame time.

#include <string>
#include <vector>

#include "platform/animation/AnimationClipData.h"
#include "platform/runtime/Component.h"

namespace tw {

class Animation : public Component {
 public:
  std::vector<AnimationClipData> clips;
  std::string clip;                // default clip
  bool playAutomatically = false;  // play `clip` on Start

  static void Reflect(TypeBuilder<Animation>& t);

  // False (logged) when there is no clip of that name.
  bool Play(std::string name);
  bool CrossFade(std::string name, float fadeLength);
  void Stop();
  bool IsPlaying(std::string name) const;
  bool isPlaying() const { return playing_ >= 0; }

  void Start() override;
  void Update() override;

 private:
  int Find(const std::string& name) const;
  void Sample(const AnimationClipData& c, float t, Vector3& position, Vector3& euler, bool& hasPos, bool& hasRot) const;
  Transform* TargetOf(const AnimationClipData& c) const;
  // Writes the pose at the current time (and fade) to the clip's target.
  void Apply();
  // Calls the clip's events whose times playback passed between `from` and `to` (clip seconds).
  void FireEvents(const AnimationClipData& c, float from, float to);
  int playing_ = -1;
  float time_ = 0.0f;
  float fade_ = 0.0f;  // seconds of cross-fade, 0 = none
  float fadeTime_ = 0.0f;
  Vector3 fromPosition_;
  Quaternion fromRotation_;
};

}  // namespace tw
