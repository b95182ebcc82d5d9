/*
 * Resolves a call described in data to a live component and a method, then runs it under the
 * engine's guard. The object is found first, then the receiver and method by name and argument
 * count; a failed lookup is logged and returns false before anything is invoked.
 */
#include "platform/ui/PersistentCall.h"

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw {

namespace {
// The active component of that type in the loaded scenes, or nullptr.
Component* LoadedInstance(Engine& engine, const std::string& typeName) {
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) return nullptr;
  const std::vector<Component*> found = engine.FindObjectsOfType(*type);
  return found.empty() ? nullptr : found.front();
}
}  // namespace

bool PersistentCall::Invoke(Engine& engine) const {
  GameObject* object = target.Get();
  // Only a target that was not set falls back to a search by type. One that was set but is gone
  // fails below, so the call does not reach some other object.
  if (target.Unset() && !component.empty()) {
    // Written without a target: the service of that type, wherever it was loaded.
    if (Component* service = LoadedInstance(engine, component)) object = &service->gameObject();
    if (!object) {
      Log::Warning("Event call " + component + "." + method + ": no " + component + " in the loaded scenes");
      return false;
    }
  }
  if (!object) {
    Log::Warning("Event call " + component + "." + method + ": the target object is none or destroyed");
    return false;
  }
  // A null argument means no argument, so such a call matches only methods looked up with arity 0.
  int arity = argument.is_null() ? 0 : 1;
  Component* receiver = nullptr;
  const MethodInfo* m = nullptr;
  if (component.empty()) {
    // Without a component name the first component that has the method takes the call.
    for (const auto& c : object->components()) {
      // Components that are no longer alive are passed over, so a later one with the method can
      // take the call.
      if (!c->IsAlive()) continue;
      if ((m = c->type().FindMethod(method, arity))) {
        receiver = c.get();
        break;
      }
    }
  } else {
    const TypeInfo* type = TypeRegistry::Get().Find(component);
    if (!type) {
      Log::Error("Event call on '" + object->Path() + "': no component type named " + component);
      return false;
    }
    receiver = object->GetComponent(*type);
    m = receiver ? type->FindMethod(method, arity) : nullptr;
    // The named type is asked first, then the receiver's actual type, which can differ when the
    // name is that of a base type.
    if (receiver && !m) m = receiver->type().FindMethod(method, arity);
  }
  if (!receiver || !m) {
    Log::Error("Event call on '" + object->Path() + "': no " + (component.empty() ? "component" : component) +
               " with a method " + method + " taking " + std::to_string(arity) + " argument(s)");
    return false;
  }
  // Set only after the method returns, so a call that raised inside the guard reports false.
  bool ok = false;
  std::vector<Json> args;
  if (arity == 1) args.push_back(argument);
  engine.Guard(receiver, m->name.c_str(), [&] {
    m->invoke(*receiver, args);
    ok = true;
  });
  return ok;
}

}  // namespace tw
