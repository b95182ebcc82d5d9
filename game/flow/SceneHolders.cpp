/*
 * Registers three data-only components with the engine, so scenes can carry them.
 */
#include "game/flow/SceneHolders.h"

namespace tw {

TW_REGISTER_COMPONENT(ChangeAnimatorSettingsInSplash);
TW_REGISTER_COMPONENT(MissingReferencesGameObjectsContainer);
TW_REGISTER_COMPONENT(MissingFontReferences);

}  // namespace tw
