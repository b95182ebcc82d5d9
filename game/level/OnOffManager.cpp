/*
 * Holds the switches and flags of a tool panel. Start resets the flags and reads the level number,
 * while the methods registered by name let scene events show or hide the joint point object and
 * change the rotation flag.
 */
#include "game/level/OnOffManager.h"

#include "platform/runtime/Time.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(OnOffManager);

void OnOffManager::Reflect(TypeBuilder<OnOffManager>& t) {
  t.Field("On", &OnOffManager::On)
      .Field("Off", &OnOffManager::Off)
      .Field("FirstOffObjects", &OnOffManager::FirstOffObjects);
  t.Field("JointPointPartical", &OnOffManager::JointPointPartical)
      .Field("AnimateButton", &OnOffManager::AnimateButton)
      .Field("UnAnimateButton", &OnOffManager::UnAnimateButton)
      .Field("jointButton", &OnOffManager::jointButton)
      .Field("UnjointButton", &OnOffManager::UnjointButton);
  t.Field("rotationSpeed", &OnOffManager::rotationSpeed)
      .Field("IsUp", &OnOffManager::IsUp)
      .Field("IsRotating", &OnOffManager::IsRotating)
      .Field("IsUpRotating", &OnOffManager::IsUpRotating)
      .Field("IsFirstTime", &OnOffManager::IsFirstTime)
      .Field("isChecking", &OnOffManager::isChecking)
      .Field("levelno", &OnOffManager::levelno);
  // Names are case-sensitive: `animateButton` is this method, `AnimateButton` the object field
  // above.
  t.Method("animateButton", &OnOffManager::animateButton)
      .Method("UNanimateButton", &OnOffManager::UNanimateButton)
      .Method("AnimationButtonDown", &OnOffManager::AnimationButtonDown)
      .Method("AnimationButtonUp", &OnOffManager::AnimationButtonUp)
      .Method("AnimateButtonFunction", &OnOffManager::AnimateButtonFunction);
}

void OnOffManager::Start() {
  // The time scale is global, so a level opened from a paused game, at scale 0, would otherwise
  // stay frozen.
  Time::SetTimeScale(1.0f);
  // Overrides whatever the scene data set for these two flags.
  IsFirstTime = true;
  isChecking = true;
  levelno = engine().prefs().GetInt(PrefsKeys::kLevelNo, 0);
}

void OnOffManager::Update() {
  // The tool work is keyed to farm level numbers; no boat level sets one.
  if (levelno == 0) return;
}

// Animating hides the joint point object; UNanimateButton shows it again.
void OnOffManager::animateButton() {
  if (GameObject* p = JointPointPartical.Get()) p->SetActive(false);
}

void OnOffManager::UNanimateButton() {
  if (GameObject* p = JointPointPartical.Get()) p->SetActive(true);
}

}  // namespace tw
