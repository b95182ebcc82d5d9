// Automation commands on the user interface: `click` (a Button), `press` and `release` (a held
// EventTrigger) and `text` (what a Text or InputField shows).

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

using Server = AutomationServer;

Json ClickCommand(Engine& engine, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  const TypeInfo* buttonType = TypeRegistry::Get().Find("Button");
  Component* button = buttonType ? g->GetComponent(*buttonType) : nullptr;
  if (!button) throw AutomationError("'" + g->Path() + "' has no Button");
  if (!g->activeInHierarchy()) throw AutomationError("'" + g->Path() + "' is inactive");
  const FieldInfo* interactable = button->type().FindField("interactable");
  if (!button->enabled() || (interactable && !interactable->get(*button).get<bool>())) {
    throw AutomationError("'" + g->Path() + "' is not interactable");
  }
  const MethodInfo* press = button->type().FindMethod("Press", 0);
  if (!press) throw AutomationError("Button has no Press method");
  engine.Guard(button, "Press", [&] { press->invoke(*button, {}); });
  return Json(true);
}

// A held control (EventTrigger): `press` is the pointer going down on it, `release` going up.
Json HoldCommand(Engine& engine, const Json& r, const char* methodName) {
  GameObject* g = Server::ObjectById(r);
  const TypeInfo* triggerType = TypeRegistry::Get().Find("EventTrigger");
  Component* trigger = triggerType ? g->GetComponent(*triggerType) : nullptr;
  if (!trigger) throw AutomationError("'" + g->Path() + "' has no EventTrigger");
  const MethodInfo* method = trigger->type().FindMethod(methodName, 0);
  if (!method) throw AutomationError(std::string("EventTrigger has no ") + methodName + " method");
  Json done(false);
  engine.Guard(trigger, methodName, [&] { done = method->invoke(*trigger, {}); });
  if (done != Json(true)) {
    throw AutomationError("'" + g->Path() + "' " +
                          (std::string(methodName) == "Press" ? "is inactive or not interactable" : "is not held"));
  }
  return Json(true);
}

Json TextCommand(Engine&, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  for (const char* typeName : {"Text", "InputField"}) {
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    Component* c = type ? g->GetComponent(*type) : nullptr;
    const FieldInfo* f = c ? c->type().FindField("text") : nullptr;
    if (f) return f->get(*c);
  }
  throw AutomationError("'" + g->Path() + "' shows no text");
}

}  // namespace

TW_AUTOMATION_COMMAND("click", ClickCommand);
TW_AUTOMATION_COMMAND("press", [](Engine& engine, const Json& r) { return HoldCommand(engine, r, "Press"); });
TW_AUTOMATION_COMMAND("release", [](Engine& engine, const Json& r) { return HoldCommand(engine, r, "Release"); });
TW_AUTOMATION_COMMAND("text", TextCommand);

}  // namespace tw
