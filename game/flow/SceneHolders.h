#pragma once
// Components with no behaviour that scenes carry: a splash-screen marker and two lists of objects
// filled in the scene.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class ChangeAnimatorSettingsInSplash : public Component {};

class MissingReferencesGameObjectsContainer : public Component {
 public:
  std::vector<Ref<GameObject>> missingReferencesGameObjects;
  static void Reflect(TypeBuilder<MissingReferencesGameObjectsContainer>& t) {
    t.Field("missingReferencesGameObjects", &MissingReferencesGameObjectsContainer::missingReferencesGameObjects);
  }
};

class MissingFontReferences : public Component {
 public:
  std::vector<Ref<GameObject>> missingReferencesGameObjects;
  static void Reflect(TypeBuilder<MissingFontReferences>& t) {
    t.Field("missingReferencesGameObjects", &MissingFontReferences::missingReferencesGameObjects);
  }
};

}  // namespace tw
