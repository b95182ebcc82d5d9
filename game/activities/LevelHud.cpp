/*
 * Searches the current engine afresh on each call, giving null when there is none; FindComponent
 * needs a cross-cast because LevelHud is not itself a Component.
 */
#include "game/activities/LevelHud.h"

#include "platform/runtime/Engine.h"

namespace tw {

LevelHud* LevelHud::Find() { return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<LevelHud>() : nullptr; }

Component* LevelHud::FindComponent() { return dynamic_cast<Component*>(Find()); }

}  // namespace tw
